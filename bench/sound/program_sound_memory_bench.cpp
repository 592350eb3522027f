// Resident memory after every sample sound as the program pays it: the GStreamer side of the sound
// layer is opened through the program's loader at the first sound, so none of it, nor GStreamer,
// is resident before; sounds play into the system output (on a machine without a sound device
// the silent one). One benchmark per program, so that each run is a fresh process.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEvent>

#include "platform/event_clock.h"
#include "sample_sound_memory.h"
#include "sound/gstreamer_library.h"
#include "sound/snd_api.h"

namespace {

void BM_ProgramMemoryAfterEverySampleSound(benchmark::State& state) {
  for (auto _ : state) {
    sound::GstreamerLibrary library(sound::GstreamerLibraryPath());
    // The command layer as the panel makes it: the system output, repaints while a sound waits.
    const auto mci = library.CreateMci(
        nullptr, [] { QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest); });
    platform::InstantEventClock clock;
    sound::SndAPI player(*mci, QStringLiteral("SRM-84"), clock);
    bench::MeasureEverySampleSound(state, player);
  }
}
BENCHMARK(BM_ProgramMemoryAfterEverySampleSound)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
