// Feeds made to take unbounded memory: a header of many columns over many empty lines, a zip
// entry that inflates a thousand times its size, and one that inflates far past what its header
// claims. faretool refuses each, naming the file, while its address space is capped at 1 GB.
#include <gtest/gtest.h>
#include <zip.h>

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QtEndian>
#include <functional>

#include "feed_fixture.h"
#include "support/faretool_run.h"

namespace gtfs::testing {
namespace {

constexpr qint64 kAddressSpace = qint64(1) << 30;

// Zips `files` at `path` with fast deflate; the bytes of the archive.
QByteArray WriteZip(const QString& path, const QMap<QString, QByteArray>& files) {
  int error = 0;
  zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (archive == nullptr) return {};
  for (auto it = files.cbegin(); it != files.cend(); ++it) {
    zip_source_t* source = zip_source_buffer(archive, it->constData(), zip_uint64_t(it->size()), 0);
    const zip_int64_t index =
        zip_file_add(archive, it.key().toUtf8().constData(), source, ZIP_FL_OVERWRITE);
    zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_DEFLATE, 1);
  }
  zip_close(archive);
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Makes the headers of entry `name` claim `size` inflated bytes.
void ClaimSize(const QString& path, QByteArray bytes, const QByteArray& name, quint32 size) {
  struct Header {
    QByteArray signature;
    int sizeAt, nameLengthAt, nameAt;
  };
  for (const Header& header :
       {Header{"PK\x03\x04", 22, 26, 30}, Header{"PK\x01\x02", 24, 28, 46}}) {
    for (qsizetype i = bytes.indexOf(header.signature); i >= 0;
         i = bytes.indexOf(header.signature, i + 4)) {
      const quint16 length =
          qFromLittleEndian<quint16>(bytes.constData() + i + header.nameLengthAt);
      if (bytes.mid(i + header.nameAt, length) == name) {
        qToLittleEndian(size, bytes.data() + i + header.sizeAt);
      }
    }
  }
  QFile file(path);
  if (file.open(QIODevice::WriteOnly)) file.write(bytes);
}

// One route whose stop_times.txt is `times`.
QMap<QString, QByteArray> FeedWithTimes(const QByteArray& times) {
  QMap<QString, QByteArray> files = OneTripFeed({"Z1", "Z2"});
  files["stop_times.txt"] = times;
  return files;
}

struct BombCase {
  const char* name;
  std::function<void(const QString& zip)> make;
  QString message;
};

void PrintTo(const BombCase& c, std::ostream* os) { *os << c.name; }

// 64 MB of one-field rows: a table of 24 bytes a field would pass 1 GB on its own.
QByteArray ShortRows() {
  QByteArray rows = "trip_id,stop_id,stop_sequence\n";
  rows += QByteArray("t\n").repeated(32 << 20);
  return rows;
}

const BombCase kBombs[] = {
    {"ManyColumnsOverManyEmptyLines",
     [](const QString& zip) {
       QMap<QString, QByteArray> files = OneTripFeed({"Z1"});
       files["stops.txt"] = QByteArray(50000, ',') + QByteArray(50000, '\n');
       WriteZip(zip, files);
     },
     "stops.txt: the required column stop_id is missing"},
    {"InflatesAThousandTimesItsSize",
     [](const QString& zip) { WriteZip(zip, FeedWithTimes(ShortRows())); },
     "stop_times.txt cannot be read: it would inflate"},
    {"InflatesFarPastItsClaim",
     [](const QString& zip) {
       ClaimSize(zip, WriteZip(zip, FeedWithTimes(ShortRows())), "stop_times.txt", 4096);
     },
     "stop_times.txt cannot be read: the entry is longer than the archive says"},
};

class BoundedImport : public ::testing::TestWithParam<BombCase> {};

TEST_P(BoundedImport, RefusesTheFeedWithin1GB) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizers' shadow memory does not fit an address-space cap";
#endif
  QTemporaryDir dir;
  const QString zip = dir.filePath(QStringLiteral("feed.zip"));
  GetParam().make(zip);
  ASSERT_LT(QFileInfo(zip).size(), 2 << 20);

  const testsupport::ToolRun run = testsupport::RunFaretoolWithin(
      kAddressSpace, {"import-gtfs", zip, "--route", "R", "--out", dir.filePath("out")});

  EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
  EXPECT_TRUE(run.err.contains(GetParam().message)) << run.err.toStdString();
  EXPECT_FALSE(QFileInfo::exists(dir.filePath("out")));
}

INSTANTIATE_TEST_SUITE_P(Bombs, BoundedImport, ::testing::ValuesIn(kBombs),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace gtfs::testing
