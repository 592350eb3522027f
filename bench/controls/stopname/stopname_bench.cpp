// The cost of showing a name, of one 16-dot character, and the processor share of a scroll.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTimer>
#include <chrono>
#include <ctime>

#include "controls/stopname/chimei_ctl_a.h"

using stopname::ChimeiCtl_A;

namespace {

void BM_SetChimeiSixCharacters(benchmark::State& state) {
  ChimeiCtl_A control;
  const QString name = QStringLiteral("国際展示場前");
  for (auto _ : state) {
    control.SetChimei(name);
    benchmark::DoNotOptimize(control.DotsDrawn());
  }
}
BENCHMARK(BM_SetChimeiSixCharacters);

void BM_DrawDot16OneCharacter(benchmark::State& state) {
  ChimeiCtl_A control;
  const QString character = QStringLiteral("駅");
  for (auto _ : state) {
    control.DrawDot16(2, 80, character);
    benchmark::DoNotOptimize(control.DotsDrawn());
  }
}
BENCHMARK(BM_DrawDot16OneCharacter);

// Ten seconds of a long name scrolling on the real clock, shown on screen; the processor time of
// the whole process over the wall-clock time is the share of one core it takes. With a pause of 0
// the strip moves all the time; 1500 ms is the strip's own pause before every pass. Speed 1 is the
// control panel's speed bar at its start value (25 pixels a second), 5 the strip's own default
// (125 pixels a second, a move every frame).
void BM_ScrollTenSecondsProcessorShare(benchmark::State& state) {
  for (auto _ : state) {
    ChimeiCtl_A control;
    control.SetScrollStartWait(static_cast<qint32>(state.range(0)));
    control.SetSpeed(static_cast<qint16>(state.range(1)));
    control.show();
    // The faces are read at the first name and the window is drawn once: not part of the scroll.
    control.DrawChimei(QStringLiteral("終点"));
    QCoreApplication::processEvents();
    QTimer::singleShot(10'000, Qt::PreciseTimer, &control,
                       [&control] { control.SetChimei(QStringLiteral("終点")); });
    const std::clock_t cpuStart = std::clock();
    const auto wallStart = std::chrono::steady_clock::now();
    control.SetChimei(QStringLiteral("みなとみらい国際展示場正門前"));
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const double cpu = double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    state.counters["wall_s"] = wall;
    state.counters["cpu_s"] = cpu;
    state.counters["core_share_pct"] = 100.0 * cpu / wall;
  }
}
BENCHMARK(BM_ScrollTenSecondsProcessorShare)
    ->ArgsProduct({{0, 1500}, {1, 5}})
    ->ArgNames({"pause_ms", "speed"})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace
