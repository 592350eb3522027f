// Fuzz entries of the GTFS import: one text file of a feed as a table, and a whole zipped feed
// read, listed and imported route by route.
#include <QFile>
#include <QTemporaryDir>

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
        const QList<sound::TapeRecord> announcements = gtfs::Announcements(route);
        FUZZ_CHECK(announcements.size() == route.stops.size());
        gtfs::WriteRouteFiles(route, folder, QStringLiteral("7"), true);
      } catch (const gtfs::ImportFailure& failure) {
        FUZZ_CHECK(!failure.message().isEmpty());
      }
    }
  }
}

}  // namespace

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
  }
  return 0;
}

int GtfsFeedEntry(const std::uint8_t* data, std::size_t size) {
  static QTemporaryDir folder;
  const QString zipPath = folder.filePath(QStringLiteral("feed.zip"));
  {
    QFile file(zipPath);
    FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_CHECK(file.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size));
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
