// The fare table's two writers and its file's reader and writer, against bytes.
#include <gtest/gtest.h>

#include <QBuffer>
#include <typeinfo>

#include "fake_fare_ports.h"
#include "fare/fare_failure.h"
#include "fare/fare_rules.h"

namespace fare::testing {
namespace {

// Pins down how the fare table stores a field, how fare files are written and read byte by byte,
// and how typed route, section and folder texts are normalised. The table has rows 1 to 301 and
// fields 1 to 152: the name, the ticket number, then 150 values, so value k is field k + 2.
// FareFileBytes and ReadFareFile are checked against hand-made bytes as well as against each
// other, so a mistake shared by both would still show.
TEST(DataIo, SetFareFieldWritesNameTicketNumberAndValues) {
  DataIo io;
  io.SetFareField(1, 1, QStringLiteral("駅前"));
  io.SetFareField(1, 2, QVariant::fromValue<qint16>(-7));
  io.SetFareField(1, 3, QVariant::fromValue<qint16>(180));
  // The far corner of the table with the largest 16-bit number: field 152 is value 150.
  io.SetFareField(301, 152, QVariant::fromValue<qint16>(32767));
  EXPECT_EQ(io.FareTable(1).StopName, QStringLiteral("駅前"));
  EXPECT_EQ(io.FareTable(1).SeiriNum, -7);
  EXPECT_EQ(io.FareTable(1).fare(1), 180);
  EXPECT_EQ(io.FareTable(301).fare(150), 32767);

  io.ClearFareTable();
  EXPECT_EQ(io.FareTable(1), FareRecord{});
  EXPECT_EQ(io.FareTable(301), FareRecord{});
}

TEST(DataIo, OutOfRangeRowOrFieldFailsAndStoresNothing) {
  const struct {
    // Each pair lies just outside a limit, or at -1. The pairs {301, 153} and {302, 152} have one
    // index at its last valid number, so a check of the other index alone must catch them.
    int row, field;
  } cases[] = {{0, 1}, {302, 1}, {-1, 3}, {1, 0}, {1, 153}, {301, 153}, {302, 152}};
  for (const auto& c : cases) {
    DataIo io;
    EXPECT_THROW(io.SetFareField(c.row, c.field, QVariant::fromValue<qint16>(5)),
                 SubscriptOutOfRange)
        << c.row << "," << c.field;
    // The same refusal must hold for the bare number and the bare text, which are separate ways
    // into the table.
    EXPECT_THROW(io.SetFareField(c.row, c.field, qint16{5}), SubscriptOutOfRange);
    EXPECT_THROW(io.SetFareField(c.row, c.field, QStringLiteral("5")), SubscriptOutOfRange);
    // Rows 1 and 301 are where an index pulled back into range would have landed.
    for (int row : {1, 301}) EXPECT_EQ(io.FareTable(row), FareRecord{});
  }
  DataIo io;
  EXPECT_THROW(io.FareTable(0), SubscriptOutOfRange);
  EXPECT_THROW(io.FareTable(302), SubscriptOutOfRange);
}

// A text or a number handed over unboxed is stored, converted or refused as its boxed form is.
TEST(DataIo, UnboxedValuesFollowTheRulesOfBoxedOnes) {
  const struct {
    const char* name;
    int field;
    QString text;
  } texts[] = {{"NameField", 1, "駅前"},
               {"DigitsInTicketField", 2, "12"},
               {"DigitsInValueField", 3, "-1"},
               {"WordInValueField", 152, "abc"},
               {"TooLargeForSixteenBits", 4, "40000"}};
  for (const auto& c : texts) {
    DataIo boxed;
    DataIo unboxed;
    // Stays empty when nothing is thrown, so a value accepted by one form and refused by the other
    // shows up as a difference.
    std::string boxedFailure;
    std::string unboxedFailure;
    try {
      boxed.SetFareField(7, c.field, QVariant(c.text));
    } catch (const std::exception& e) {
      // Caught by reference to a polymorphic base, typeid gives the type actually thrown, not
      // std::exception.
      boxedFailure = typeid(e).name();
    }
    try {
      unboxed.SetFareField(7, c.field, c.text);
    } catch (const std::exception& e) {
      unboxedFailure = typeid(e).name();
    }
    // Only agreement is tested: what "abc" or "40000" leads to is left open, as long as both forms
    // do the same and leave the same row.
    EXPECT_EQ(unboxedFailure, boxedFailure) << c.name;
    EXPECT_EQ(unboxed.FareTable(7), boxed.FareTable(7)) << c.name;
  }
  // Field 1 is the name, so the number also goes through the path that turns it into text.
  for (const int field : {1, 2, 152}) {
    DataIo boxed;
    DataIo unboxed;
    boxed.SetFareField(9, field, QVariant::fromValue<qint16>(-32768));
    unboxed.SetFareField(9, field, qint16{-32768});
    EXPECT_EQ(unboxed.FareTable(9), boxed.FareTable(9)) << "number in field " << field;
  }
}

TEST(FareFile, WritesTheDocumentedBytes) {
  FareRecord record;
  record.StopName = QStringLiteral("駅A");  // 3 bytes in code page 932
  // 258 is 0x0102, so its two bytes differ and the order 02 01 proves the low byte comes first.
  record.SeiriNum = 258;
  record.Fare[0] = -1;
  record.Fare[149] = 0x1234;
  // The length 9 is given because the bytes contain zeros, at which a plain literal would end. The
  // "A" stands in a literal of its own, since "\x77A" would be read as one longer hex escape.
  QByteArray expected(
      "\x01\x00"  // N = 1
      "\x03\x00"  // L = 3
      "\x89\x77"
      "A"          // the name
      "\x02\x01",  // ticket number 258
      9);
  // Value k starts at byte 2 * (k - 1), so value 150 fills bytes 298 and 299.
  QByteArray values(300, '\0');
  values[0] = '\xff';
  values[1] = '\xff';
  values[298] = '\x34';
  values[299] = '\x12';
  expected += values;
  const QByteArray bytes = FareFileBytes({record});
  // Two bytes of count, then a record of 304 bytes plus its name: 2 for the length, 2 for the
  // ticket number and 300 for the values.
  EXPECT_EQ(bytes.size(), 2 + 304 + 3);
  EXPECT_EQ(bytes, expected);

  // QBuffer takes a non-const pointer; opening it read-only keeps the bytes unchanged.
  QBuffer buffer(const_cast<QByteArray*>(&bytes));
  buffer.open(QIODevice::ReadOnly);
  EXPECT_EQ(ReadFareFile(buffer), QList<FareRecord>{record});
}

TEST(FareFile, ReadsNamesByByteLengthAndEmptyNames) {
  QList<FareRecord> records{MadeRecord(1), MadeRecord(2)};
  records[0].StopName.clear();
  records[1].StopName = QStringLiteral("ｱｲｳ（東）→駅");
  const QByteArray bytes = FareFileBytes(records);
  EXPECT_EQ(static_cast<unsigned char>(bytes[2]), 0);                // L of record 1
  EXPECT_EQ(static_cast<unsigned char>(bytes[2 + 304]), 3 + 2 * 5);  // 3 half-width, 5 full-width
  QBuffer buffer;
  // Reading ends after the counted records, so what follows them must not matter.
  buffer.setData(bytes + QByteArray("trailing"));
  buffer.open(QIODevice::ReadOnly);
  EXPECT_EQ(ReadFareFile(buffer), records);
}

// Each refusal names the byte offset and the field the file is wrong at; a cut file names the
// first field it ends in.
TEST(FareFile, RefusalsNameTheOffsetAndFieldAtFault) {
  const struct {
    const char* name;
    QByteArray bytes;
    // Where the faulty field begins, not where the data ends. The file cut in a name has 6 bytes,
    // but its name begins at 2 + 2 = 4.
    qint64 offset;
    const char* field;
  } cases[] = {
      {"count zero", WithCount(0), 0, "N"},
      {"negative count", WithCount(-3), 0, "N"},
      {"too many", WithCount(302), 0, "N"},
      {"one byte", QByteArray("\x01", 1), 0, "N"},
      {"no records", WithCount(2), 2, "L of record 1"},
      {"cut in a name",
       WithCount(1, QByteArray("\x05\x00"
                               "AB",
                               4)),
       4, "stop name of record 1"},
      {"cut in the ticket number",
       WithCount(1, QByteArray("\x01\x00"
                               "A\x07",
                               4)),
       5, "ticket number of record 1"},
      // "停留所1" takes 7 bytes: record 2 starts at 2 + 311 and its values at 313 + 11.
      {"cut before the values of record 2", MadeFareFile(2).chopped(300), 324,
       "value 1 of record 2"},
      {"cut in the last value", MadeFareFile(1).chopped(1), 311, "value 150 of record 1"},
  };
  for (const auto& c : cases) {
    QBuffer buffer;
    buffer.setData(c.bytes);
    buffer.open(QIODevice::ReadOnly);
    try {
      // The row count is passed as the limit, which is why a count of 302 is refused at N before
      // any record is read.
      ReadFareFile(buffer, DataIo::kRowCount, QStringLiteral("12.hy3"));
      ADD_FAILURE() << c.name << " was accepted";
    } catch (const FareFileFailure& failure) {
      const platform::FileError& error = failure.error();
      EXPECT_EQ(error.file, QStringLiteral("12.hy3")) << c.name;
      EXPECT_EQ(error.offset, c.offset) << c.name;
      EXPECT_EQ(error.line, 0) << c.name;
      EXPECT_EQ(error.field, QString::fromUtf8(c.field)) << c.name;
      EXPECT_EQ(failure.description(), error.message) << c.name;
    }
  }
}

TEST(FareRules, RouteNumbersSectionsAndFolders) {
  EXPECT_EQ(RouteNumberText(QStringLiteral("00012")), QStringLiteral("12"));
  EXPECT_EQ(RouteNumberText(QStringLiteral("000")), QStringLiteral("0"));
  EXPECT_EQ(RouteNumberText(QString()), QStringLiteral("0"));
  EXPECT_EQ(RouteNumberValue(QStringLiteral("00012")), 12);
  EXPECT_EQ(RouteNumberValue(QString()), 0);

  const struct {
    // The result is held between 1 and 300. The eleven-digit text fits neither 16 nor 32 bits and
    // must still end at 300 instead of wrapping round.
    const char* text;
    qint16 section;
  } sections[] = {{"", 1},      {"0", 1},     {"000", 1},   {"007", 7},
                  {"300", 300}, {"301", 300}, {"999", 300}, {"99999999999", 300}};
  for (const auto& s : sections) {
    EXPECT_EQ(StartSectionFromText(QString::fromLatin1(s.text)), s.section) << s.text;
  }

  EXPECT_EQ(FolderText(QString()), QString());
  EXPECT_EQ(FolderText(QStringLiteral("data")), QStringLiteral("data/"));
  EXPECT_EQ(FolderText(QStringLiteral("data/")), QStringLiteral("data/"));
  // A closing backslash counts as a separator too, so no slash is added.
  EXPECT_EQ(FolderText(QStringLiteral("C:\\data\\")), QStringLiteral("C:\\data\\"));
}

}  // namespace
}  // namespace fare::testing
