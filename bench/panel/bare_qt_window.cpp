// The yardstick of start-up and memory: a bare Qt Widgets program that shows two plain windows of
// the simulator's two window sizes and quits once both are on screen, printing its resident memory.
#include <QApplication>
#include <QWidget>

#include "platform/panel_units.h"
#include "probe_support.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget panel;
  panel.resize(platform::kPanelSize);
  QWidget controls;
  controls.resize(platform::kControlPanelSize);
  panel.show();
  controls.show();
  bench_probe::WaitUntilShown({&panel, &controls});
  bench_probe::PrintFigure("rss_kb", bench_probe::ResidentKilobytes());
  return 0;
}
