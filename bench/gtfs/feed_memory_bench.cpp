// Peak memory of loading a generated feed of 10 million stop_times rows, as a ratio to the feed's
// uncompressed bytes and to reading the same files whole (the reference, measured in the same
// run). Each measurement runs in a child process of its own, so that its peak is its own.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

#include "gtfs/feed.h"
#include "gtfs/feed_source.h"
#include "platform/file_open.h"

namespace {

constexpr int kStops = 2000;
constexpr int kRoutes = 20;
constexpr int kStopsPerTrip = 40;

// Writes the feed into `folder` in pieces, never holding it whole; returns its bytes.
qint64 WriteFeed(const QString& folder, qint64 stopTimesRows) {
  qint64 total = 0;
  auto write = [&](const char* name, const std::function<void(QFile&)>& fill) {
    QFile file(QDir(folder).filePath(QString::fromLatin1(name)));
    if (!file.open(QIODevice::WriteOnly)) return;
    fill(file);
    total += file.size();
  };
  write("stops.txt", [](QFile& file) {
    file.write("stop_id,stop_name,zone_id\n");
    for (int s = 0; s < kStops; ++s) {
      const QByteArray id = QByteArray::number(s);
      file.write("S" + id + ",停留所" + id + ",Z" + id + "\n");
    }
  });
  write("routes.txt", [](QFile& file) {
    file.write("route_id,route_short_name,route_long_name\n");
    for (int r = 0; r < kRoutes; ++r) file.write("R" + QByteArray::number(r) + ",1,線\n");
  });
  const qint64 trips = (stopTimesRows + kStopsPerTrip - 1) / kStopsPerTrip;
  write("trips.txt", [trips](QFile& file) {
    file.write("route_id,trip_id,trip_headsign,direction_id\n");
    for (qint64 t = 0; t < trips; ++t) {
      file.write("R" + QByteArray::number(t % kRoutes) + ",T" + QByteArray::number(t) + ",終点," +
                 QByteArray::number(t % 2) + "\n");
    }
  });
  write("stop_times.txt", [stopTimesRows](QFile& file) {
    file.write("trip_id,arrival_time,departure_time,stop_id,stop_sequence\n");
    QByteArray chunk;
    for (qint64 row = 0; row < stopTimesRows; ++row) {
      const qint64 trip = row / kStopsPerTrip;
      const int at = int(row % kStopsPerTrip);
      chunk += "T" + QByteArray::number(trip) + ",08:00:00,08:00:00,S" +
               QByteArray::number((trip * 7 + at) % kStops) + "," + QByteArray::number(at + 1) +
               "\n";
      if (chunk.size() > (1 << 20)) {
        file.write(chunk);
        chunk.clear();
      }
    }
    file.write(chunk);
  });
  return total;
}

qint64 StatusKilobytes(const char* field) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith(field))
      return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLongLong();
  }
  return -1;
}

// The growth of the resident peak while `work` runs, in a child process; -1 on failure.
qint64 PeakGrowthBytes(const std::function<bool()>& work) {
  int pipe[2];
  if (::pipe(pipe) != 0) return -1;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipe[0]);
    // The peak starts again from what the child holds now.
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly)) clear.write("5");
    clear.close();
    const qint64 before = StatusKilobytes("VmRSS:");
    const bool ok = work();
    const qint64 peak = StatusKilobytes("VmHWM:");
    const qint64 growth = ok && before >= 0 && peak >= 0 ? (peak - before) * 1024 : -1;
    [[maybe_unused]] const ssize_t written = ::write(pipe[1], &growth, sizeof growth);
    ::_exit(0);
  }
  ::close(pipe[1]);
  qint64 growth = -1;
  if (::read(pipe[0], &growth, sizeof growth) != sizeof growth) growth = -1;
  ::close(pipe[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  return growth;
}

void BM_FeedLoadPeakMemory(benchmark::State& state) {
  QTemporaryDir dir;
  const qint64 feedBytes = WriteFeed(dir.path(), state.range(0));
  qint64 loadPeak = -1, readPeak = -1;
  for (auto _ : state) {
    // The reference: every file read whole, one after another, as the load reads them.
    readPeak = PeakGrowthBytes([&] {
      qint64 largest = 0;
      for (const QString& name : QDir(dir.path()).entryList(QDir::Files)) {
        const platform::ReadFile file =
            platform::ReadOutsideFile(dir.filePath(name), qint64(2) << 30);
        if (!file.bytes) return false;
        largest = std::max<qint64>(largest, file.bytes->size());
      }
      return largest > 0;
    });
    loadPeak = PeakGrowthBytes([&] {
      const gtfs::Feed feed = gtfs::LoadFeed(*gtfs::OpenFeed(dir.path()));
      return !feed.trips.isEmpty();
    });
  }
  if (loadPeak < 0 || readPeak <= 0) {
    state.SkipWithError("a measurement failed");
    return;
  }
  state.counters["feed_MB"] = double(feedBytes) / (1 << 20);
  state.counters["load_peak_MB"] = double(loadPeak) / (1 << 20);
  state.counters["peak_per_feed_byte"] = double(loadPeak) / double(feedBytes);
  state.counters["peak_vs_plain_read"] = double(loadPeak) / double(readPeak);
}
BENCHMARK(BM_FeedLoadPeakMemory)
    ->Arg(1'000'000)
    ->Arg(10'000'000)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
