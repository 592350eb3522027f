// Fuzz entries of the GTFS import: one text file of a feed as a table, and a whole feed, its text
// files zipped here, read, listed and imported route by route.
#include <zip.h>

#include <QFile>
#include <QTemporaryDir>
#include <iterator>

#include "fuzz_entries.h"
#include "gtfs/feed.h"
#include "gtfs/feed_csv.h"
#include "gtfs/import_failure.h"
#include "gtfs/route_files.h"
#include "gtfs/route_import.h"

namespace fuzzing {
namespace {

// Routes and directions tried per feed: enough to reach every mapping step, few enough to stay
// fast.
constexpr int kRoutesImported = 4;

void ImportEveryDirection(const gtfs::Feed& feed, const QString& folder) {
  const QList<gtfs::RouteListing> listing = gtfs::ListRoutes(feed);
  FUZZ_CHECK(listing.size() == feed.routes.size());
  for (qsizetype r = 0; r < listing.size() && r < kRoutesImported; ++r) {
    for (int direction = 0; direction < 2; ++direction) {
      try {
        const gtfs::ImportedRoute route =
            gtfs::ImportRoute(feed, {listing[r].route.id, direction, QString()});
        FUZZ_CHECK(route.records.size() == route.stops.size());
        FUZZ_CHECK(route.stops.size() <= 301 && route.ticketCount <= 150);
        const QList<tape_file::TapeRecord> announcements = gtfs::Announcements(route);
        FUZZ_CHECK(announcements.size() == route.stops.size());
        gtfs::WriteRouteFiles(route, folder, QStringLiteral("7"), true);
      } catch (const gtfs::ImportFailure& failure) {
        FUZZ_CHECK(!failure.message().isEmpty());
      }
    }
  }
}

// Zips the text files of an input at `path`. Stored, not deflated: every mutation lands in a file
// as it is, and no checksum the fuzzer cannot know stands between it and the importer.
bool ZipFeedFiles(const QString& path, const QList<QByteArray>& files) {
  int error = 0;
  zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (archive == nullptr) return false;
  for (qsizetype i = 0; i < files.size() && i < qsizetype(std::size(kFeedFiles)); ++i) {
    zip_source_t* source =
        zip_source_buffer(archive, files[i].constData(), zip_uint64_t(files[i].size()), 0);
    const zip_int64_t index = zip_file_add(archive, kFeedFiles[i], source, ZIP_FL_OVERWRITE);
    if (index < 0) {
      zip_source_free(source);
      continue;
    }
    zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_STORE, 0);
  }
  return zip_close(archive) == 0;
}

}  // namespace

QByteArray FeedInput(const QList<QByteArray>& files) { return files.join(kFeedFileSeparator); }

int GtfsCsvEntry(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  try {
    const gtfs::FeedTable table = gtfs::FeedTable::Parse(bytes, QStringLiteral("stops.txt"));
    int lastLine = 0;
    for (qsizetype row = 0; row < table.rowCount(); ++row) {
      FUZZ_CHECK(table.Line(row) > lastLine);
      lastLine = table.Line(row);
      for (int column = -1; column < 12; ++column) {
        const QByteArrayView field = table.Field(row, column);
        FUZZ_CHECK(field.size() <= bytes.size());
        if (column == -1) FUZZ_CHECK(field.isEmpty());
      }
    }
    table.Column("stop_id");
  } catch (const gtfs::ImportFailure& failure) {
    FUZZ_CHECK(!failure.message().isEmpty());
    // A refused file names the line and the byte of the fault, both inside it (a lone CR ends a
    // row as a line end does).
    const platform::FileError& error = failure.error();
    FUZZ_CHECK(error.offset >= 0 && error.offset < bytes.size());
    FUZZ_CHECK(error.line >= 1 && error.line <= bytes.count('\n') + bytes.count('\r') + 1);
  }
  return 0;
}

int GtfsFeedEntry(const std::uint8_t* data, std::size_t size) {
  static QTemporaryDir folder;
  const QString zipPath = folder.filePath(QStringLiteral("feed.zip"));
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  if (bytes.startsWith("PK\x03\x04")) {
    // A zip as it is, for the archive reader itself.
    QFile file(zipPath);
    FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_CHECK(file.write(bytes) == bytes.size());
  } else if (!ZipFeedFiles(zipPath, bytes.split(kFeedFileSeparator))) {
    return 0;
  }
  try {
    const std::unique_ptr<gtfs::FeedSource> source = gtfs::OpenFeed(zipPath);
    const gtfs::Feed feed = gtfs::LoadFeed(*source);
    ImportEveryDirection(feed, folder.filePath(QStringLiteral("routes")));
  } catch (const gtfs::ImportFailure& failure) {
    FUZZ_CHECK(!failure.message().isEmpty());
  }
  return 0;
}

}  // namespace fuzzing
