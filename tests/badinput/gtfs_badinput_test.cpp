// Damaged zipped GTFS feeds: each is refused with a message naming the archive and, where one is
// at fault, the entry; none is read as if it were whole.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <functional>

#include "gtfs/feed.h"
#include "gtfs/import_failure.h"

namespace {

// EXPECT_TRUE is used because ASSERT_TRUE needs a function returning void. When the seed cannot be
// opened, the failure is recorded and the caller goes on with empty bytes.
QByteArray SampleZip() {
  QFile file(QStringLiteral(SRM_FUZZ_SEED_DIR "/gtfs_feed/sample.zip"));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
  return file.readAll();
}

// Offsets of an entry's local header and of its central directory record.
struct EntryOffsets {
  // Both stay -1 when no record bears the name. The helpers below index with them directly, so the
  // sample must contain stops.txt.
  qsizetype local = -1;
  qsizetype central = -1;
};

// Walks the central directory records by their signature. The name length is at byte 28 of a
// record, the local header's offset at 42 and the name itself at 46.
EntryOffsets FindEntry(const QByteArray& zip, const QByteArray& name) {
  EntryOffsets offsets;
  for (qsizetype at = zip.indexOf("PK\x01\x02"); at >= 0; at = zip.indexOf("PK\x01\x02", at + 4)) {
    const quint16 nameLength = qFromLittleEndian<quint16>(zip.constData() + at + 28);
    if (zip.mid(at + 46, nameLength) == name) {
      offsets.central = at;
      offsets.local = qFromLittleEndian<quint32>(zip.constData() + at + 42);
    }
  }
  return offsets;
}

// Writes the uncompressed size into both headers, at byte 24 of the central record and byte 22 of
// the local one, so that they agree with each other and only the entry's data contradicts them.
QByteArray WithStopsSize(QByteArray zip, quint32 size) {
  const EntryOffsets stops = FindEntry(zip, "stops.txt");
  qToLittleEndian(size, zip.data() + stops.central + 24);
  qToLittleEndian(size, zip.data() + stops.local + 22);
  return zip;
}

QByteArray WithStopsDataFlipped(QByteArray zip) {
  const EntryOffsets stops = FindEntry(zip, "stops.txt");
  // The data follows 30 fixed bytes, the name and the extra field. With the 9 letters of stops.txt
  // and no extra field it starts at local + 39, and the byte changed is at local + 59.
  const qsizetype data = stops.local + 30 +
                         qFromLittleEndian<quint16>(zip.constData() + stops.local + 26) +
                         qFromLittleEndian<quint16>(zip.constData() + stops.local + 28);
  // XOR with one bit always changes the byte, while every size and header stays as it was.
  zip[data + 20] = char(zip[data + 20] ^ 0x10);
  return zip;
}

struct ZipCase {
  const char* name;
  std::function<QByteArray(const QByteArray&)> damage;
  const char* messagePart;
};

void PrintTo(const ZipCase& c, std::ostream* os) { *os << c.name; }

// 0x7FFFFFF0 is 2147483632, the number that the message for EntryClaimsTwoGigabytes has to repeat.
const ZipCase kDamagedZips[] = {
    {"RandomBytes", [](const QByteArray&) { return QByteArray(4096, '\x5a'); },
     "not a readable GTFS zip archive"},
    {"Empty", [](const QByteArray&) { return QByteArray(); }, "not a readable GTFS zip archive"},
    {"CutInHalf", [](const QByteArray& zip) { return zip.left(zip.size() / 2); },
     "not a readable GTFS zip archive"},
    {"CutBeforeTheLastByte", [](const QByteArray& zip) { return zip.chopped(1); },
     "not a readable GTFS zip archive"},
    // A small archive that claims a 2 GB entry is refused without reserving the 2 GB.
    {"EntryClaimsTwoGigabytes",
     [](const QByteArray& zip) { return WithStopsSize(zip, 0x7FFFFFF0); },
     "stops.txt cannot be read: it would inflate 2147483632 bytes from"},
    {"EntryClaimsFewerBytes", [](const QByteArray& zip) { return WithStopsSize(zip, 10); },
     "stops.txt cannot be read"},
    {"EntryDataDamaged", WithStopsDataFlipped, "stops.txt cannot be read"},
};

class DamagedFeedZip : public ::testing::TestWithParam<ZipCase> {};

TEST_P(DamagedFeedZip, IsRefusedWithItsMessage) {
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("feed.zip"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(GetParam().damage(SampleZip()));
  file.close();
  // Opening and loading share one try block, so a refusal from either step counts.
  try {
    const auto source = gtfs::OpenFeed(path);
    gtfs::LoadFeed(*source);
    FAIL() << "the damaged feed was read";
  } catch (const gtfs::ImportFailure& failure) {
    EXPECT_TRUE(failure.message().startsWith(path)) << failure.message().toStdString();
    EXPECT_TRUE(failure.message().contains(QString::fromUtf8(GetParam().messagePart)))
        << failure.message().toStdString();
  }
}

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, DamagedFeedZip, ::testing::ValuesIn(kDamagedZips),
                         [](const auto& row) { return std::string(row.param.name); });

// An entry stored without compression has only its checksum to show that a byte changed.
TEST(DamagedFeedZip, StoredEntryWithABadChecksumIsRefused) {
  const QString path = QStringLiteral(SRM_FUZZ_CRASH_DIR "/gtfs_feed/entry-with-bad-checksum.zip");
  try {
    const auto source = gtfs::OpenFeed(path);
    gtfs::LoadFeed(*source);
    FAIL() << "the damaged feed was read";
  } catch (const gtfs::ImportFailure& failure) {
    EXPECT_TRUE(failure.message().contains(QStringLiteral("stops.txt cannot be read")))
        << failure.message().toStdString();
  }
}

// The control for the cases above: the same sample, written the same way, loads with stops, so
// their refusals come from the damage.
TEST(DamagedFeedZip, TheUndamagedSampleReads) {
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("feed.zip"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(SampleZip());
  file.close();
  const auto source = gtfs::OpenFeed(path);
  EXPECT_FALSE(gtfs::LoadFeed(*source).stops.isEmpty());
}

}  // namespace
