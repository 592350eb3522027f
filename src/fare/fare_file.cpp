// Reading and writing fare table files byte by byte, little-endian.
#include "fare_file.h"

#include <QtEndian>

#include "fare_failure.h"
#include "platform/cp932.h"

namespace fare {
namespace {

constexpr int kValuesBytes = 2 * FareRecord::kFareCount;

void AppendInt16(QByteArray& out, qint16 value) {
  char bytes[2];
  qToLittleEndian(value, bytes);
  out.append(bytes, 2);
}

// A count the file cannot have: N, at the start.
FareFileFailure CountError(const QString& fileName, const QString& message) {
  return FareFileFailure(platform::OffsetError(fileName, 0, QStringLiteral("N"), message));
}

QString RecordFieldName(const QString& field, int index) {
  return QStringLiteral("%1 of record %2").arg(field).arg(index);
}

}  // namespace

void FareFileReader::CutShort(int index, int count, qsizetype offset, const QString& field) const {
  throw FareFileFailure(platform::OffsetError(
      fileName_, offset, RecordFieldName(field, index),
      QStringLiteral("運賃データファイルが途中で終わっています(%1 件中 %2 件目が不完全です)。")
          .arg(count)
          .arg(index)));
}

// Every read measures against this result, so the first call must fill bytes_ before anything
// takes a pointer into it; read_ keeps an empty device from being read again.
qsizetype FareFileReader::Remaining() {
  if (!read_) {
    bytes_ = device_.readAll();
    read_ = true;
  }
  return bytes_.size() - offset_;
}

qint16 FareFileReader::ReadRecordCount() {
  const qsizetype remaining = Remaining();
  if (remaining == 0) return 0;
  if (remaining < 2) {
    // Consumes the stray byte, so a later call finds nothing remaining instead of half a count.
    offset_ = bytes_.size();
    throw CountError(
        fileName_,
        QStringLiteral("運賃データファイルが途中で終わっています(レコード数が読めません)。"));
  }
  // Signed: bytes 2C 01 give 300, FF FF give -1. Negative counts are returned as they are, for the
  // caller to refuse.
  const qint16 count = qFromLittleEndian<qint16>(bytes_.constData() + offset_);
  offset_ += 2;
  return count;
}

FareRecord FareFileReader::ReadRecord(int index, int count) {
  const qsizetype remaining = Remaining();
  // The checks run in file order, each proving the bytes that the next one relies on; the length
  // must be present before it can be decoded.
  if (remaining < 2) CutShort(index, count, offset_, QStringLiteral("L"));
  const char* at = bytes_.constData() + offset_;
  const quint16 nameLength = qFromLittleEndian<quint16>(at);
  // The first field the file ends in: the name, the ticket number, or a value.
  const qsizetype numbersAt = 2 + qsizetype(nameLength);
  if (remaining < numbersAt) CutShort(index, count, offset_ + 2, QStringLiteral("stop name"));
  if (remaining < numbersAt + 2) {
    CutShort(index, count, offset_ + numbersAt, QStringLiteral("ticket number"));
  }
  if (remaining < numbersAt + 2 + kValuesBytes) {
    // Whole values present, plus one, is the first incomplete value. With 5 bytes left after the
    // ticket number, 5 / 2 + 1 = 3, and value 3 starts at numbersAt + 6: the ticket number and two
    // values come before it.
    const qsizetype value = (remaining - numbersAt - 2) / 2 + 1;
    CutShort(index, count, offset_ + numbersAt + 2 * value, QStringLiteral("value %1").arg(value));
  }
  at += 2;
  FareRecord record;
  // fromRawData borrows the name from bytes_ without copying, so the buffer must stay unchanged
  // while it is decoded.
  record.StopName = cp932::Decode(QByteArray::fromRawData(at, nameLength));
  at += nameLength;
  record.SeiriNum = qFromLittleEndian<qint16>(at);
  qFromLittleEndian<qint16>(at + 2, FareRecord::kFareCount, record.Fare.data());
  // Moves on only once the record is complete; a throw above leaves offset_ at the start of the
  // failed record.
  offset_ += numbersAt + 2 + kValuesBytes;
  return record;
}

QList<FareRecord> ReadFareFile(QIODevice& device, int maxRecords, const QString& fileName) {
  FareFileReader reader(device, fileName);
  const qint16 count = reader.ReadRecordCount();
  if (count <= 0) {
    throw CountError(
        fileName, QStringLiteral("レコード数が %1 です(1 以上でなければなりません)。").arg(count));
  }
  // Checked before reserving or reading, so an excessive count costs no record work.
  if (count > maxRecords) {
    throw CountError(
        fileName,
        QStringLiteral("レコード数 %1 は多すぎます(%2 件まで)。").arg(count).arg(maxRecords));
  }
  QList<FareRecord> records;
  records.reserve(count);
  for (int i = 1; i <= count; ++i) {
    records.append(reader.ReadRecord(i, count));
  }
  return records;
}

QByteArray FareFileBytes(const QList<FareRecord>& records) {
  QByteArray out;
  AppendInt16(out, static_cast<qint16>(records.size()));
  for (const FareRecord& record : records) {
    // Encoded first because the length field counts bytes, not characters.
    const QByteArray name = cp932::Encode(record.StopName);
    // A longer name would be cut by its length field and shift every byte after it.
    if (name.size() > 65535) {
      throw FareFailure(
          QStringLiteral("停留所名が長すぎます(%1 バイト、65535 バイトまで)。").arg(name.size()));
    }
    char length[2];
    qToLittleEndian(static_cast<quint16>(name.size()), length);
    out.append(length, 2);
    out.append(name);
    AppendInt16(out, record.SeiriNum);
    for (qint16 value : record.Fare) AppendInt16(out, value);
  }
  return out;
}

void WriteFareFile(QIODevice& device, const QList<FareRecord>& records) {
  // Built in full first, so a name that is too long throws before the device receives a byte.
  const QByteArray out = FareFileBytes(records);
  // A partial write counts as a failure too, not just the -1 of an error.
  if (device.write(out) != out.size()) {
    throw FareFailure(QStringLiteral("書き込みに失敗しました: %1").arg(device.errorString()));
  }
}

}  // namespace fare
