// Resident memory of the benchmark's own process, whole and by mapping, read from /proc, and its
// growth over every sample sound played through the sound player.
#pragma once

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QMap>
#include <functional>

#include "sound/snd_api.h"

namespace bench {

// Resident memory of the process, in megabytes.
double ResidentMegabytes();

// Resident megabytes of each mapping, summed by name: a mapped file's path, "[heap]" for the
// malloc heap, "[anonymous]" for nameless mappings (threads' arenas and stacks, large blocks),
// and the kernel's name for the rest ("[stack]", "[vdso]").
QMap<QByteArray, double> ResidentMegabytesByMapping();

// Resident memory by kind of mapping, in megabytes: the malloc heap, anonymous mappings and the
// pages of mapped files (the libraries and plugins loaded, and the code of them that has run).
struct ResidentByKind {
  double heap = 0;
  double anonymous = 0;
  double files = 0;
};
ResidentByKind ResidentMegabytesByKind(const QMap<QByteArray, double>& byMapping);

// Plays every sample sound to its end on S1 through `player` and closes the channels again; the
// counters of `state` get the growth against before the first sound, after each and in the end,
// whole, by kind of mapping, and the file pages of GStreamer, the GLib libraries, the debug-info
// reader and the sound layer's GStreamer side. `start`, when given, runs first and
// growth_after_start_mb counts from its end.
void MeasureEverySampleSound(benchmark::State& state, sound::SndAPI& player,
                             const std::function<void()>& start = {});

}  // namespace bench
