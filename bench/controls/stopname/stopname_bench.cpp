// The cost of showing a name, of one 16-dot character, and the processor share of a scroll.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QPainter>
#include <QTimer>
#include <QWidget>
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

// The yardstick of the scroll's share: a plain opaque widget of the strip's size in a plain window
// of the strip window's size, moved up by one pixel at every tick of a timer, 25 or 60 ticks a
// second, for ten seconds: the least a Qt program does to move a picture on screen at that rate.
// 25 a second is the strip's rate at speed 1, 60 (every frame) its rate at speed 5; a timer of
// whole milliseconds ticks 62.5 times a second for the latter (`moves_per_s`).
class PlainPicture final : public QWidget {
 public:
  explicit PlainPicture(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::darkGray);
  }
};

void BM_ReferencePlainWidgetMovedTenSeconds(benchmark::State& state) {
  for (auto _ : state) {
    QWidget window;
    window.resize(37, 196);
    PlainPicture picture(&window);
    picture.setGeometry(0, 0, 37, 448);
    window.show();
    QCoreApplication::processEvents();
    QTimer ticks;
    ticks.setTimerType(Qt::PreciseTimer);
    int moved = 0;
    QObject::connect(&ticks, &QTimer::timeout, &picture,
                     [&] { picture.move(0, -(++moved % 252)); });
    QEventLoop loop;
    QTimer::singleShot(10'000, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    ticks.start(int(1000 / state.range(0)));
    const std::clock_t cpuStart = std::clock();
    const auto wallStart = std::chrono::steady_clock::now();
    loop.exec();
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const double cpu = double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    state.counters["moves_per_s"] = moved / wall;
    state.counters["core_share_pct"] = 100.0 * cpu / wall;
  }
}
BENCHMARK(BM_ReferencePlainWidgetMovedTenSeconds)
    ->Arg(25)
    ->Arg(60)
    ->ArgName("moves_per_s")
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace
