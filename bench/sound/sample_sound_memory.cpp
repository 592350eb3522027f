// Reading the process's resident memory from /proc/self/statm and /proc/self/smaps, and its growth
// over every sample sound.
#include "sample_sound_memory.h"

#include <unistd.h>

#include <QFile>
#include <QList>

namespace bench {

// The second field of statm counts resident pages, so it is scaled by the page size: 25600 pages
// of 4096 bytes give 100. A file that cannot be opened gives 0.
double ResidentMegabytes() {
  QFile statm(QStringLiteral("/proc/self/statm"));
  if (!statm.open(QIODevice::ReadOnly)) return 0;
  const QList<QByteArray> fields = statm.readAll().split(' ');
  return fields.size() > 1 ? fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / 1048576.0 : 0;
}

// A mapping's header starts with its address range, while the detail lines under it start with a
// word ending in a colon, which is how the two are told apart. `current` carries the header's name
// down to its "Rss:" line.
QMap<QByteArray, double> ResidentMegabytesByMapping() {
  QMap<QByteArray, double> byMapping;
  QFile smaps(QStringLiteral("/proc/self/smaps"));
  if (!smaps.open(QIODevice::ReadOnly)) return byMapping;
  QByteArray current;
  for (const QByteArray& line : smaps.readAll().split('\n')) {
    const QList<QByteArray> fields = line.simplified().split(' ');
    // Splitting an empty line still yields one empty field, so fields[0] exists even for the piece
    // after the last newline.
    if (fields[0].isEmpty()) continue;
    if (!fields[0].endsWith(':')) {
      // A mapping's first line: range, permissions, offset, device, inode and path.
      current = fields.size() > 5 ? fields[5] : QByteArrayLiteral("[anonymous]");
    } else if (fields[0] == "Rss:" && fields.size() > 1) {
      // One library is usually mapped in several segments under the same path, so they add up: 512
      // kB and 1536 kB give 2.0.
      byMapping[current] += fields[1].toDouble() / 1024.0;  // in kB
    }
  }
  return byMapping;
}

// Names such as "[stack]" fall into none of the three sums, so together they can be less than the
// whole.
ResidentByKind ResidentMegabytesByKind(const QMap<QByteArray, double>& byMapping) {
  ResidentByKind kinds;
  for (auto it = byMapping.cbegin(); it != byMapping.cend(); ++it) {
    if (it.key().startsWith('/')) {
      kinds.files += it.value();
    } else if (it.key() == "[heap]") {
      kinds.heap += it.value();
    } else if (it.key() == "[anonymous]") {
      kinds.anonymous += it.value();
    }
  }
  return kinds;
}

namespace {

double LibrariesMegabytes(const QMap<QByteArray, double>& byMapping) {
  double megabytes = 0;
  for (auto it = byMapping.cbegin(); it != byMapping.cend(); ++it) {
    const QByteArray file = it.key().mid(it.key().lastIndexOf('/') + 1);
    for (const char* prefix :
         {"libgst", "libgobject", "libglib", "libdw", "libsrm_sound_gstreamer"}) {
      // No prefix here begins another, so a mapping is counted at most once.
      if (it.key().startsWith('/') && file.startsWith(prefix)) megabytes += it.value();
    }
  }
  return megabytes;
}

}  // namespace

void MeasureEverySampleSound(benchmark::State& state, sound::SndAPI& player,
                             const std::function<void()>& start) {
  // The split is read first, so that the code reading it is resident in the figure before.
  const QMap<QByteArray, double> mappingsBefore = ResidentMegabytesByMapping();
  const double before = ResidentMegabytes();
  if (start) start();
  const double started = ResidentMegabytes();
  for (const char* name : {"key-click.wav", "route-chime.wav", "step-chime.wav", "tape-chime.mp3",
                           "terminus.mid", "tone-half-second.wav"}) {
    player.SndPlay(QStringLiteral(SRM_SOURCE_DIR "/samples/sounds/") + QString::fromUtf8(name),
                   QStringLiteral("S1"), -1, 0);
    // Each figure is cumulative, counted from before the first sound and not from the previous
    // one.
    state.counters[name] = ResidentMegabytes() - before;
  }
  player.SndCloseAll();
  const double after = ResidentMegabytes();
  state.counters["before_mb"] = before;
  state.counters["growth_mb"] = after - before;
  if (start) state.counters["growth_after_start_mb"] = after - started;
  // Read after `after` is taken, so the memory this map needs stays out of growth_mb.
  const QMap<QByteArray, double> mappingsAfter = ResidentMegabytesByMapping();
  const ResidentByKind kindsBefore = ResidentMegabytesByKind(mappingsBefore);
  const ResidentByKind kindsAfter = ResidentMegabytesByKind(mappingsAfter);
  // The growth by kind includes what `start` loaded, since mappingsBefore was read ahead of it.
  state.counters["growth_heap_mb"] = kindsAfter.heap - kindsBefore.heap;
  state.counters["growth_anonymous_mb"] = kindsAfter.anonymous - kindsBefore.anonymous;
  state.counters["growth_files_mb"] = kindsAfter.files - kindsBefore.files;
  state.counters["growth_libraries_mb"] =
      LibrariesMegabytes(mappingsAfter) - LibrariesMegabytes(mappingsBefore);
}

}  // namespace bench
