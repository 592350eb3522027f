// Importing one route from a generated feed of 5,000 stops and 200,000 stop_times rows, from a
// folder and from a zip, and every route (--all) of a feed of 200 routes, 5,000 stops and 500,000
// stop_times rows beside one route of it, each against reading its files and splitting them into
// lines.
#include <benchmark/benchmark.h>
#include <zip.h>

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>

#include "gtfs/feed.h"
#include "gtfs/route_files.h"
#include "gtfs/route_import.h"

namespace {

struct FeedShape {
  int routes;
  int stopsPerRoute;  // each stop its own zone
  int tripsPerRoute;
};
// 100 routes × 50 stops = 5,000 stops; 100 × 40 trips × 50 stops = 200,000 stop_times rows.
constexpr FeedShape kRouteFeed{100, 50, 40};
// 200 routes × 25 stops = 5,000 stops; 200 × 100 trips × 25 stops = 500,000 stop_times rows.
constexpr FeedShape kWholeFeed{200, 25, 100};

QMap<QString, QByteArray> GeneratedFeed(const FeedShape& shape) {
  const int kRoutes = shape.routes;
  const int kStopsPerRoute = shape.stopsPerRoute;
  const int kTripsPerRoute = shape.tripsPerRoute;
  QMap<QString, QByteArray> files;
  QByteArray stops = "stop_id,stop_name,stop_lat,stop_lon,zone_id\r\n";
  QByteArray routes = "route_id,agency_id,route_short_name,route_long_name,route_type\r\n";
  QByteArray trips = "route_id,service_id,trip_id,trip_headsign,direction_id\r\n";
  QByteArray times = "trip_id,arrival_time,departure_time,stop_id,stop_sequence\r\n";
  QByteArray prices = "fare_id,price,currency_type,payment_method,transfers\r\n";
  QByteArray rules = "fare_id,route_id,origin_id,destination_id\r\n";
  QByteArray translations = "table_name,field_name,language,translation,record_id,field_value\r\n";
  for (int p = 0; p < kStopsPerRoute; ++p) {
    prices += "F" + QByteArray::number(p) + "," + QByteArray::number(170 + 40 * p) + ",JPY,0,0\r\n";
  }
  for (int r = 0; r < kRoutes; ++r) {
    const QByteArray route = "R" + QByteArray::number(r);
    routes += route + ",A1," + QByteArray::number(r + 1) + ",\"系統" + QByteArray::number(r) +
              ", 本線\",3\r\n";
    for (int s = 0; s < kStopsPerRoute; ++s) {
      const QByteArray id = QByteArray::number(r * kStopsPerRoute + s);
      stops += "S" + id + ",停留所" + id + "（北口）,35.0,139.0,Z" + id + "\r\n";
      translations += "stops,stop_name,ja-Hrkt,ていりゅうじょ,S" + id + ",\r\n";
      for (int d = s; d < kStopsPerRoute; ++d) {
        const QByteArray to = QByteArray::number(r * kStopsPerRoute + d);
        rules += "F" + QByteArray::number(d - s) + ",,Z" + id + ",Z" + to + "\r\n";
      }
    }
    for (int t = 0; t < kTripsPerRoute; ++t) {
      const QByteArray trip = route + "_" + QByteArray::number(t);
      trips += route + ",平日," + trip + ",終点," + QByteArray::number(t % 2) + "\r\n";
      for (int s = 0; s < kStopsPerRoute; ++s) {
        // Direction 1 runs the stops backwards; every fifth trip skips the last stop.
        if (t % 5 == 4 && s == kStopsPerRoute - 1) continue;
        const int stop = t % 2 == 0 ? s : kStopsPerRoute - 1 - s;
        times += trip + ",08:00:00,08:00:00,S" + QByteArray::number(r * kStopsPerRoute + stop) +
                 "," + QByteArray::number(s + 1) + "\r\n";
      }
    }
  }
  files["stops.txt"] = stops;
  files["routes.txt"] = routes;
  files["trips.txt"] = trips;
  files["stop_times.txt"] = times;
  files["fare_attributes.txt"] = prices;
  files["fare_rules.txt"] = rules;
  files["translations.txt"] = translations;
  return files;
}

// The feed written once per run, as a folder and as a zip beside it.
struct BenchFeed {
  QTemporaryDir dir;
  QString folder;
  QString zipPath;
  QStringList names;

  explicit BenchFeed(const FeedShape& shape) {
    folder = dir.filePath(QStringLiteral("feed"));
    zipPath = dir.filePath(QStringLiteral("feed.zip"));
    QDir().mkpath(folder);
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(zipPath).constData(), ZIP_CREATE, &error);
    const QMap<QString, QByteArray> files = GeneratedFeed(shape);
    QList<QByteArray> kept;  // libzip reads the buffers when the archive is closed
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
      names << it.key();
      QFile file(QDir(folder).filePath(it.key()));
      file.open(QIODevice::WriteOnly);
      file.write(it.value());
      kept << it.value();
      zip_source_t* source =
          zip_source_buffer(archive, kept.last().constData(), zip_uint64_t(kept.last().size()), 0);
      zip_file_add(archive, it.key().toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
    }
    zip_close(archive);
  }
};

BenchFeed& Feed() {
  static BenchFeed feed(kRouteFeed);
  return feed;
}

BenchFeed& WholeFeed() {
  static BenchFeed feed(kWholeFeed);
  return feed;
}

// The floor any import pays: every file's bytes read and cut into lines.
void ReadAndSplitLines(benchmark::State& state, const BenchFeed& feed) {
  for (auto _ : state) {
    qsizetype lines = 0;
    for (const QString& name : feed.names) {
      QFile file(QDir(feed.folder).filePath(name));
      file.open(QIODevice::ReadOnly);
      lines += file.readAll().split('\n').size();
    }
    benchmark::DoNotOptimize(lines);
  }
}
void BM_ReferenceReadAndSplitLines(benchmark::State& state) { ReadAndSplitLines(state, Feed()); }
BENCHMARK(BM_ReferenceReadAndSplitLines)->Unit(benchmark::kMillisecond);

// The whole command but the printing: open, read the feed, map route R50, write its three files.
void ImportRoute(benchmark::State& state, const QString& path) {
  QTemporaryDir out;
  for (auto _ : state) {
    const auto source = gtfs::OpenFeed(path);
    const gtfs::Feed feed = gtfs::LoadFeed(*source);
    const gtfs::ImportedRoute route = gtfs::ImportRoute(feed, {QStringLiteral("R50"), 0, {}});
    benchmark::DoNotOptimize(gtfs::WriteRouteFiles(route, out.path(), QStringLiteral("51"), true));
    if (route.stops.size() != kRouteFeed.stopsPerRoute || route.farePairsMissing != 0) {
      state.SkipWithError("the route was not imported whole");
    }
  }
}

void BM_ImportRouteFromFolder(benchmark::State& state) { ImportRoute(state, Feed().folder); }
BENCHMARK(BM_ImportRouteFromFolder)->Unit(benchmark::kMillisecond);

void BM_ImportRouteFromZip(benchmark::State& state) { ImportRoute(state, Feed().zipPath); }
BENCHMARK(BM_ImportRouteFromZip)->Unit(benchmark::kMillisecond);

void BM_ReferenceReadAndSplitLinesOfTheWholeFeed(benchmark::State& state) {
  ReadAndSplitLines(state, WholeFeed());
}
BENCHMARK(BM_ReferenceReadAndSplitLinesOfTheWholeFeed)->Unit(benchmark::kMillisecond);

// One route of the 200-route feed, as `import-gtfs --route R100` does it.
void BM_ImportOneRouteOfTheWholeFeed(benchmark::State& state) {
  QTemporaryDir out;
  for (auto _ : state) {
    const auto source = gtfs::OpenFeed(WholeFeed().folder);
    const gtfs::Feed feed = gtfs::LoadFeed(*source);
    const gtfs::ImportedRoute route = gtfs::ImportRoute(feed, {QStringLiteral("R100"), 0, {}});
    benchmark::DoNotOptimize(gtfs::WriteRouteFiles(route, out.path(), QStringLiteral("101"), true));
    if (route.stops.size() != kWholeFeed.stopsPerRoute || route.farePairsMissing != 0) {
      state.SkipWithError("the route was not imported whole");
    }
  }
}
BENCHMARK(BM_ImportOneRouteOfTheWholeFeed)->Unit(benchmark::kMillisecond);

// Every route-direction of the 200-route feed and routes.csv, as `import-gtfs --all` does it.
void BM_ImportAllRoutesOfTheWholeFeed(benchmark::State& state) {
  QTemporaryDir out;
  for (auto _ : state) {
    const auto source = gtfs::OpenFeed(WholeFeed().folder);
    const gtfs::Feed feed = gtfs::LoadFeed(*source);
    const gtfs::FeedImport imported = gtfs::ImportAllRoutes(feed, {}, 1);
    benchmark::DoNotOptimize(gtfs::WriteOutputs(gtfs::FeedOutputs(imported, out.path()), true));
    if (imported.routes.size() != 2 * kWholeFeed.routes || !imported.skipped.isEmpty()) {
      state.SkipWithError("not every route-direction was imported");
    }
  }
}
BENCHMARK(BM_ImportAllRoutesOfTheWholeFeed)->Unit(benchmark::kMillisecond);

}  // namespace
