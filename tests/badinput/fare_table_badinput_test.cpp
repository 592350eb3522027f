// Corrupt fare table files through route setting: each is reported or refused as route setting
// does, and the route loaded before keeps every row.
#include <gtest/gtest.h>

#include "../fare/fake_fare_ports.h"

namespace fare::testing {
namespace {

const QString kCutShort = QStringLiteral("運賃データファイルが途中で終わっています");
const QString kOverflow = QStringLiteral("オーバーフローしました。");

constexpr int kOldStops = 5;

QByteArray Int16(int value) {
  QByteArray bytes(2, '\0');
  bytes[0] = char(value & 0xFF);
  bytes[1] = char((value >> 8) & 0xFF);
  return bytes;
}

// One record with raw name bytes and values 1..150 of `base` + k.
QByteArray RecordBytes(const QByteArray& name, int seiri, int base, int nameLength = -1) {
  QByteArray bytes = Int16(nameLength < 0 ? int(name.size()) : nameLength) + name + Int16(seiri);
  for (int k = 1; k <= FareRecord::kFareCount; ++k) bytes += Int16(base + k);
  return bytes;
}

// Route 7 of five stops is loaded first, so a refused file shows what it left alone.
class BadFareFile : public ::testing::Test {
 protected:
  void SetUp() override {
    oldRows = SetOldRoute(rig, kOldStops);
    ASSERT_TRUE(rig.services.messages.isEmpty());
  }

  // Sets route 12 from `bytes`; returns the one message shown, or "" when the route was set.
  QString SetRoute12(const QByteArray& bytes, const QString& section = QStringLiteral("1")) {
    rig.services.messages.clear();
    rig.panel.log.clear();
    rig.WriteFile(QStringLiteral("12.hy3"), bytes);
    rig.SetRoute(QStringLiteral("12"), section);
    EXPECT_LE(rig.services.messages.size(), 1);
    return rig.services.messages.value(0);
  }

  // Every row of route 7 as it was, nothing after it, and nothing drawn on the panel.
  void ExpectOldRouteKept() {
    for (int r = 1; r <= kOldStops; ++r) {
      EXPECT_EQ(rig.operation.dataIo().FareTable(r), oldRows[r - 1]) << "row " << r;
    }
    EXPECT_EQ(rig.operation.dataIo().FareTable(kOldStops + 1), FareRecord());
    EXPECT_TRUE(rig.panel.log.isEmpty()) << rig.panel.log.join(u'|').toStdString();
  }

  QList<FareRecord> oldRows;
  FareRig rig;
};

// Three records whose names are 0, 4 and 3 bytes long, and the offsets where each field begins.
struct CutFile {
  QByteArray bytes;
  QList<int> boundaries;
};

CutFile ThreeRecordFile() {
  const QList<QByteArray> names = {QByteArray(), QByteArray("\x89\x77\x91\x4f"), QByteArray("ABC")};
  CutFile file{Int16(3), {2}};
  for (int i = 0; i < names.size(); ++i) {
    const int start = int(file.bytes.size());
    const int nameLength = int(names[i].size());
    file.bytes += RecordBytes(names[i], i + 1, 100 * (i + 1));
    file.boundaries << start + 2 << start + 2 + nameLength << start + 4 + nameLength;
    for (int k = 2; k <= FareRecord::kFareCount; ++k)
      file.boundaries << start + 4 + nameLength + 2 * (k - 1);
  }
  return file;
}

TEST_F(BadFareFile, CutAtAnyFieldBoundaryOrInsideAFieldIsReportedAndKeepsTheOldRoute) {
  const CutFile file = ThreeRecordFile();
  QList<int> cuts = {1};
  for (int boundary : file.boundaries) cuts << boundary << boundary + 1;
  for (int cut : cuts) {
    if (cut >= file.bytes.size()) continue;
    SCOPED_TRACE("cut at byte " + std::to_string(cut));
    EXPECT_TRUE(SetRoute12(file.bytes.left(cut)).startsWith(kCutShort));
    ExpectOldRouteKept();
    // A count that was read is kept; one cut inside its two bytes is not.
    EXPECT_EQ(rig.operation.route().StopCount, cut >= 2 ? 3 : kOldStops);
  }
  EXPECT_EQ(SetRoute12(QByteArray()), kCountZero);
  ExpectOldRouteKept();
  // The same bytes uncut load all three records.
  EXPECT_EQ(SetRoute12(file.bytes), QString());
  EXPECT_EQ(rig.operation.dataIo().FareTable(2).StopName, QStringLiteral("駅前"));
  EXPECT_EQ(rig.operation.dataIo().FareTable(3).fare(150), 450);
}

struct BadFileCase {
  const char* name;
  QByteArray bytes;
  QString message;  // "" when the route is set
  bool messageIsPrefix;
  qint16 stopCount;
  qint16 curStop;  // 1 (route 7 at section 2) when the count was refused, 0 once reading began
};

void PrintTo(const BadFileCase& c, std::ostream* os) { *os << c.name; }

QByteArray TwoGoodRecords() { return RecordBytes("A", 1, 0) + RecordBytes("B", 2, 0); }

const BadFileCase kRefusedFiles[] = {
    {"CountZeroBeforeRecords", Int16(0) + TwoGoodRecords(), kCountZero, false, 0, 1},
    {"CountMinusOne", Int16(-1) + TwoGoodRecords(), kSectionTooLarge, false, -1, 1},
    {"CountMinus32768", Int16(-32768) + TwoGoodRecords(), kOverflow, false, -32768, 1},
    {"Count32767WithTwoRecords", Int16(32767) + TwoGoodRecords(), kCutShort, true, 32767, 0},
    {"CountOneIsTooFewForAnySection", Int16(1) + TwoGoodRecords(), kSectionTooLarge, false, 1, 1},
    {"NameLengthPastTheEnd", Int16(2) + RecordBytes("A", 1, 0, 65535), kCutShort, true, 2, 0},
    {"SecondNameLengthPastTheEnd",
     Int16(2) + RecordBytes("A", 1, 0) + RecordBytes("B", 2, 0, 40000), kCutShort, true, 2, 0},
    {"NameLengthSwallowsTheValues", Int16(2) + Int16(302) + QByteArray(302, 'x'), kCutShort, true,
     2, 0},
};

class RefusedFareFile : public BadFareFile, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(RefusedFareFile, IsReportedAndKeepsTheOldRoute) {
  const BadFileCase& c = GetParam();
  const QString message = SetRoute12(c.bytes);
  if (c.messageIsPrefix) {
    EXPECT_TRUE(message.startsWith(c.message)) << message.toStdString();
  } else {
    EXPECT_EQ(message, c.message);
  }
  EXPECT_EQ(rig.operation.route().StopCount, c.stopCount);
  EXPECT_EQ(rig.operation.route().CurStop, c.curStop);
  ExpectOldRouteKept();
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedFareFile, ::testing::ValuesIn(kRefusedFiles),
                         [](const auto& row) { return std::string(row.param.name); });

struct OddNameCase {
  const char* name;
  QByteArray nameBytes;
  QString stopName;
};

void PrintTo(const OddNameCase& c, std::ostream* os) { *os << c.name; }

// Names are taken as they are: bad bytes read as U+FFFD, and the byte count keeps the fields after
// the name in place.
const OddNameCase kOddNames[] = {
    {"InvalidBytes",
     QByteArray("\x81\x20\xff"
                "A"),
     QStringLiteral("\uFFFD \uFFFDA")},
    {"CutDoubleByteCharacter", QByteArray("\x89\x77\x91"), QStringLiteral("駅\uFFFD")},
    {"NulBytes", QByteArray("\x89\x77\0\x91\x4f", 5),
     QStringLiteral("駅") + QChar(0) + QStringLiteral("前")},
    {"UserDefinedCharacter", QByteArray("\xf0\x40"), QStringLiteral("\uE000")},
    {"LongestName", QByteArray(65535, 'a'), QString(65535, QLatin1Char('a'))},
};

class OddStopName : public BadFareFile, public ::testing::WithParamInterface<OddNameCase> {};

TEST_P(OddStopName, LoadsAndIsShownAsRead) {
  const OddNameCase& c = GetParam();
  ASSERT_EQ(SetRoute12(Int16(2) + RecordBytes(c.nameBytes, 7, 40) + RecordBytes("B", 8, 50)),
            QString());
  const FareRecord& row1 = rig.operation.dataIo().FareTable(1);
  EXPECT_EQ(row1.StopName, c.stopName);
  EXPECT_EQ(row1.SeiriNum, 7);
  EXPECT_EQ(row1.fare(1), 41);
  EXPECT_EQ(row1.fare(150), 190);
  EXPECT_EQ(rig.operation.dataIo().FareTable(2).StopName, QStringLiteral("B"));
  ASSERT_FALSE(rig.panel.names.isEmpty());
  EXPECT_EQ(rig.panel.names.last(), c.stopName);
}

INSTANTIATE_TEST_SUITE_P(Cases, OddStopName, ::testing::ValuesIn(kOddNames),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace fare::testing
