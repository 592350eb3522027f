// A stop change on the real panel window, its event pass and painting included.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>

#include "controls/digit/m_degit.h"
#include "no_pause_clock.h"
#include "panel/control_panel.h"
#include "panel/panel_window.h"
#include "panel/simulator.h"
#include "platform/event_clock.h"
#include "platform/panel_units.h"
#include "probe_support.h"

namespace {

// Stops 5 and 6 of the sample route 12 in turn on the panel at `zoom`: the few cells that hold
// fares change, both names stand still.
void StopChanges(benchmark::State& state, qreal zoom) {
  bench_probe::NoPauseClock clock;
  platform::SetDefaultEventClock(&clock);
  {
    const QString previous = QDir::currentPath();
    QDir::setCurrent(QStringLiteral(SRM_SAMPLES_DIR));
    panel::Simulator simulator;
    simulator.Start();
    panel::ControlPanelLogic& logic = simulator.controlPanelLogic();
    for (int key : {panel::kKeyRoute, 1, 2, panel::kKeySection, 1}) logic.PressKey(key);
    logic.Reset(1);
    simulator.panelWindow().SetZoom(zoom);
    bench_probe::WaitUntilShown({&simulator.panelWindow(), &simulator.controlPanel()});
    qint16 row = 5;
    for (auto _ : state) {
      simulator.fareOperation().DispData(row);
      QCoreApplication::processEvents();  // the repaint of the changed cells
      row = row == 5 ? 6 : 5;
    }
    QDir::setCurrent(previous);
  }
  platform::SetDefaultEventClock(nullptr);
}
void BM_StopChangeOnPanelWindow(benchmark::State& state) { StopChanges(state, 1.0); }
BENCHMARK(BM_StopChangeOnPanelWindow)->Unit(benchmark::kMicrosecond);

// The same on the panel zoomed ×3: every changed cell is drawn at three times its size (the
// yardstick is the ×1 run above).
void BM_StopChangeOnPanelWindowZoom3(benchmark::State& state) { StopChanges(state, 3.0); }
BENCHMARK(BM_StopChangeOnPanelWindowZoom3)->Unit(benchmark::kMicrosecond);

// A stop change where all 84 cells change: every cell takes the other of two fares, then the
// window's repaint.
void BM_StopChangeOfAll84Cells(benchmark::State& state) {
  panel::Simulator simulator;
  simulator.Start();
  panel::PanelWindow& window = simulator.panelWindow();
  bench_probe::WaitUntilShown({&window, &simulator.controlPanel()});
  bool high = false;
  for (auto _ : state) {
    for (int cell = 1; cell <= platform::kFareCellCount; ++cell) {
      window.Degit(cell)->SetValue(QVariant::fromValue<qint16>(high ? 1230 : 450));
    }
    QCoreApplication::processEvents();  // the repaint of the changed cells
    high = !high;
  }
}
BENCHMARK(BM_StopChangeOfAll84Cells)->Unit(benchmark::kMicrosecond);

// The reference of this program: one copy of a panel-sized picture, what a full repaint of the
// window's background costs at least.
void BM_BlitPanelSizedPicture(benchmark::State& state) {
  QImage source(platform::kPanelSize, QImage::Format_RGB32);
  source.fill(Qt::darkGray);
  QImage target(platform::kPanelSize, QImage::Format_RGB32);
  for (auto _ : state) {
    QPainter painter(&target);
    painter.drawImage(0, 0, source);
    painter.end();
    benchmark::DoNotOptimize(target.constBits());
  }
}
BENCHMARK(BM_BlitPanelSizedPicture)->Unit(benchmark::kMicrosecond);

// A plain window of the panel's size that paints one panel-sized picture.
class PictureWindow final : public QWidget {
 public:
  PictureWindow() : picture_(platform::kPanelSize, QImage::Format_RGB32) {
    picture_.fill(Qt::darkGray);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedSize(platform::kPanelSize);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.drawImage(0, 0, picture_);
  }

 private:
  QImage picture_;
};

// The reference on the platform the program runs on: the same blit shown in a window, repainted
// whole and processed as a stop change is, so the window system's cost of one repaint is in it.
void BM_BlitPanelSizedPictureInWindow(benchmark::State& state) {
  PictureWindow window;
  window.show();
  bench_probe::WaitUntilShown({&window});
  for (auto _ : state) {
    window.update();
    QCoreApplication::processEvents();
  }
}
BENCHMARK(BM_BlitPanelSizedPictureInWindow)->Unit(benchmark::kMicrosecond);

// The 84 labels restyled and drawn again in their one pass over the panel picture.
void BM_RelabelPanel(benchmark::State& state) {
  panel::Simulator simulator;
  simulator.Start();
  qint16 style = 0;
  for (auto _ : state) {
    simulator.options().SeiriNumStyle = style;
    simulator.SetProp();
    QCoreApplication::processEvents();
    style = style == 0 ? 3 : 0;
  }
}
BENCHMARK(BM_RelabelPanel)->Unit(benchmark::kMicrosecond);

}  // namespace
