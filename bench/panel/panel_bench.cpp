// A stop change on the real panel window, its event pass and painting included.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>

#include "panel/control_panel.h"
#include "panel/panel_window.h"
#include "panel/simulator.h"
#include "platform/event_clock.h"

namespace {

// Real event passes and painting; the lamp test's pause is not what is measured.
class NoPauseClock final : public platform::EventClock {
 public:
  void ProcessPendingEvents() override { real_.ProcessPendingEvents(); }
  void Sleep(int) override {}
  void WaitForEvents(int milliseconds) override { real_.WaitForEvents(milliseconds); }
  qint64 MonotonicNanoseconds() const override { return real_.MonotonicNanoseconds(); }
  QDateTime CurrentDateTime() const override { return real_.CurrentDateTime(); }

 private:
  platform::QtEventClock real_;
};

// Stops 5 and 6 of the sample route 12 in turn: every fare cell changes, both names stand still.
void BM_StopChangeOnPanelWindow(benchmark::State& state) {
  NoPauseClock clock;
  platform::SetDefaultEventClock(&clock);
  {
    const QString previous = QDir::currentPath();
    QDir::setCurrent(QStringLiteral(SRM_SAMPLES_DIR));
    panel::Simulator simulator;
    simulator.Start();
    panel::ControlPanelLogic& logic = simulator.controlPanelLogic();
    for (int key : {panel::kKeyRoute, 1, 2, panel::kKeySection, 1}) logic.PressKey(key);
    logic.Reset(1);
    QCoreApplication::processEvents();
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
BENCHMARK(BM_StopChangeOnPanelWindow)->Unit(benchmark::kMicrosecond);

}  // namespace
