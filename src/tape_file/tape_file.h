// The one reader and the one writer of announcement files ("<route>tp.csv") and of reading-override
// files ("<route>yomi.csv").
//
// Both are text in code page 932. Lines end in CR LF (CR alone and LF alone are read as line ends
// too). Fields are separated by commas:
//   - blanks (space, tab) before a field are skipped;
//   - a field that starts with a double quote runs to the next lone double quote; inside it a
//     comma is part of the text and a doubled quote "" stands for one "; whatever follows the
//     closing quote up to the next comma or line end is ignored; a quote left open ends at the
//     line end;
//   - an unquoted field runs to the next comma or line end, and blanks at its end are dropped.
//
// Announcement file: no header; one record a line with the fields text, step flag, sound flag.
// The record count is the number of lines (an empty last line after the final CR LF does not
// count). Fields are taken in threes in file order, a line end separating fields like a comma; a
// line with nothing but blanks gives no field, so its record and those after it move up and the
// last records stay empty. A flag is optional blanks, an optional sign and decimal digits, from
// -32768 to 32767; an empty flag reads as 0. Anything else (1.5, &H1, ０, 40000) is not a flag.
// The file fails to read when it is empty, when its last record has fewer than three fields,
// when it holds more records than lines, when a flag is not a flag, or when a byte is neither code
// page 932 nor part of UTF-8 text. A file that is not code page 932 but is UTF-8 (with or without
// a byte-order mark, as editors save it) is read as UTF-8.
//
// Reading-override file: one `written,reading` pair a line, the reading in katakana or hiragana
// (the long-vowel mark, blanks and 、。 allowed). Lines with nothing but blanks are skipped. The
// file fails to read when a line has not exactly two fields, a written form is empty, a reading
// holds other characters, or a byte is neither code page 932 nor part of UTF-8 text (UTF-8 is read
// as for the announcement file).
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

#include "platform/file_error.h"

namespace tape_file {

// One announcement, one line of the file.
struct TapeRecord {
  QString text;
  qint16 stepFlag = 0;
  qint16 soundFlag = 0;
  friend bool operator==(const TapeRecord&, const TapeRecord&) = default;
};

// A written form and how it is to be pronounced.
struct ReadingOverride {
  QString written;
  QString reading;
  friend bool operator==(const ReadingOverride&, const ReadingOverride&) = default;
};

// What a read gives: on success `error` is empty; on failure it says why and where: the path read
// (empty when read from bytes), the 1-based line (0 when the fault is the whole file), the byte
// offset of a byte neither encoding holds, and the field at fault ("step flag", "sound flag",
// "written", "reading").
struct TapeFileContents {
  qint32 lineCount = 0;
  // Exactly `lineCount` records on success.
  QList<TapeRecord> records;
  std::optional<platform::FileError> error;
  bool ok() const { return !error; }
  QString ErrorText() const { return error ? error->ToText() : QString(); }
};

struct ReadingFileContents {
  QList<ReadingOverride> overrides;
  std::optional<platform::FileError> error;
  bool ok() const { return !error; }
  QString ErrorText() const { return error ? error->ToText() : QString(); }
};

// The most an announcement or reading file may be: a route's texts take a few kilobytes.
inline constexpr qint64 kMaxTapeFileBytes = 16 * 1024 * 1024;

TapeFileContents ReadTapeFile(const QByteArray& bytes);
// Opens and reads the file through the opener; a file it refuses is a failure.
TapeFileContents ReadTapeFileAt(const QString& path);

ReadingFileContents ReadReadingFile(const QByteArray& bytes);
ReadingFileContents ReadReadingFileAt(const QString& path);

// CP932, CR LF after every record, text always quoted (a " doubled), flags in decimal. A line
// break inside a text is written as a blank, since a record is one line; a character code page 932
// cannot hold is written as "?".
QByteArray EncodeTapeFile(const QList<TapeRecord>& records);
QByteArray EncodeReadingFile(const QList<ReadingOverride>& overrides);

// The file names beside each other in the announcement folder: the route number as a plain
// decimal number without leading zeros ("00012" gives "12") followed by "tp.csv" or "yomi.csv".
// The folder gets a separator appended when it is not empty and does not end in one; an empty
// folder is the current folder. A route text that is not a number gives an empty name.
QString TapeFilePath(const QString& folder, const QString& routeNumber);
QString ReadingFilePath(const QString& folder, const QString& routeNumber);

}  // namespace tape_file
