// The simulator's start-up as the program runs it (its windows, sounds, speech, options dialog and
// the sample settings file a new installation starts with), ending once both windows are on screen
// and printing its resident memory; with a route number it then sets that route (the lamp test's
// pause skipped) and prints the memory again.
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

#include "no_pause_clock.h"
#include "panel/control_panel.h"
#include "panel/panel_window.h"
#include "panel/simulator.h"
#include "panel/simulator_program.h"
#include "platform/event_clock.h"
#include "probe_support.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QString route = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
  bench_probe::NoPauseClock clock;
  if (!route.isEmpty()) platform::SetDefaultEventClock(&clock);
  QTemporaryDir programDir;
  QFile::copy(QStringLiteral(SRM_SAMPLES_DIR "/SRM-84.in4"), programDir.filePath("SRM-84.in4"));
  panel::SimulatorProgram program(
      settings::SettingsLocation{programDir.path(), QString(), QStringLiteral("SRM-84")});
  program.Start();
  panel::Simulator& simulator = program.simulator();
  bench_probe::WaitUntilShown({&simulator.panelWindow(), &simulator.controlPanel()});
  bench_probe::PrintFigure("rss_kb", bench_probe::ResidentKilobytes());
  if (route.isEmpty()) return 0;

  panel::ControlPanelLogic& logic = simulator.controlPanelLogic();
  logic.PressKey(panel::kKeyRoute);
  for (QChar digit : route) logic.PressKey(digit.digitValue());
  logic.PressKey(panel::kKeySection);
  logic.PressKey(1);
  logic.Reset(1);
  QCoreApplication::processEvents();
  bench_probe::PrintFigure("route_rss_kb", bench_probe::ResidentKilobytes());
  // A long start stop would scroll for ever; the program ends here without waiting for it.
  std::_Exit(0);
}
