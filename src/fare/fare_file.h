// The one reader and the one writer of fare table files (".hy3").
//
// Layout, little-endian, no header:
//   offset 0, 2 bytes, signed   N, the number of records
//   offset 2                    N records, one after another
// One record (304 + L bytes):
//   0        2 bytes unsigned   L, byte length of the stop name
//   2        L bytes            stop name in code page 932, no terminator
//   2+L      2 bytes signed     ticket number
//   4+L+2(k-1) 2 bytes signed   value k, k = 1 to 150
// Bytes after record N are ignored.
#pragma once

#include <QIODevice>
#include <QList>
#include <optional>

#include "fare_table.h"

namespace fare {

// Reads a fare table file front to back: the device is read once, at the first call, and the
// records are cut from that buffer. Failures throw FareFileFailure with the description to show,
// the byte offset of the field that is wrong and its name ("N", or "L", "stop name", "ticket
// number" or "value k" of a record, as "stop name of record 2"); `fileName` names the file in it.
class FareFileReader {
 public:
  explicit FareFileReader(QIODevice& device, const QString& fileName = QString())
      : device_(device), fileName_(fileName) {}

  // N at offset 0; an empty file reads as 0. A file of a single byte is cut short.
  qint16 ReadRecordCount();

  // Record `index` (1-based) of `count`; throws when the file ends inside it.
  FareRecord ReadRecord(int index, int count);

 private:
  // The bytes not read yet, after reading the device to its end on first use.
  qsizetype Remaining();

  // A file that ends inside field `field` at `offset` of record `index` of `count`.
  [[noreturn]] void CutShort(int index, int count, qsizetype offset, const QString& field) const;

  QIODevice& device_;
  QString fileName_;
  QByteArray bytes_;
  qsizetype offset_ = 0;
  bool read_ = false;
};

// The whole file: N and its records. Throws FareFileFailure for a count of 0 or less, a cut-short
// file, or more than `maxRecords` records.
QList<FareRecord> ReadFareFile(QIODevice& device, int maxRecords = DataIo::kRowCount,
                               const QString& fileName = QString());

// The bytes of N and the records. Names are converted to code page 932 (unencodable characters
// become "?"); a name longer than its 16-bit length can say throws.
QByteArray FareFileBytes(const QList<FareRecord>& records);
// Writes FareFileBytes to `device`; a failed write throws.
void WriteFareFile(QIODevice& device, const QList<FareRecord>& records);

// The most a fare table file may be: the count, 301 records each with the longest name its length
// can say and its numbers, and a tail of 64 KB. Larger files are refused unread.
inline constexpr qint64 kMaxFareFileBytes =
    2 + qint64(DataIo::kRowCount) * (2 + 65535 + 2 + 2 * FareRecord::kFareCount) + 64 * 1024;

}  // namespace fare
