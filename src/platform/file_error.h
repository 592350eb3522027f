// The one shape of a refused or failed outside file: which file, where in it, which field, why.
#pragma once

#include <QString>

namespace platform {

struct FileError {
  QString file;         // the path as the caller gave it
  qint64 line = 0;      // 1-based line, 0 when the error is about the file as a whole
  qint64 offset = -1;   // byte offset from the start, -1 when not known
  QString field;        // the field or column, empty when none
  QString message;      // what is wrong, in plain words
  int systemError = 0;  // errno of the failed system call, 0 when the file itself is at fault
  // The message's own words name the field ("stop_id is empty"), so the text does not name it
  // again before the message.
  bool messageNamesField = false;

  // "rows.csv: line 12, fare: not a number" (the parts that are known, in that order; a line is
  // given rather than a byte offset when both are known).
  QString ToText() const;

  friend bool operator==(const FileError&, const FileError&) = default;
};

// An error about the file as a whole.
FileError WholeFileError(const QString& file, const QString& message, int systemError = 0);
// A failed system call on the file: "<doing>: <the system's reason>".
FileError SystemFileError(const QString& file, const QString& doing, int systemError);
// An error at a 1-based line of a text file, in a field (empty when none).
FileError LineError(const QString& file, qint64 line, const QString& field, const QString& message);
// An error at a byte offset of a binary file, in a field (empty when none).
FileError OffsetError(const QString& file, qint64 offset, const QString& field,
                      const QString& message);

}  // namespace platform
