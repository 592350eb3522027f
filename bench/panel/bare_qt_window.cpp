// The yardstick of start-up and memory: a bare Qt Widgets program that shows two plain windows of
// the simulator's two window sizes and quits once both are on screen, printing its resident memory.
// With --caption the second window shows one caption in the control panel's face, so the cost of
// drawing any text at all (the font database, one face, its glyphs) is in the figure.
#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <cstring>

#include "platform/panel_units.h"
#include "probe_support.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget panel;
  panel.resize(platform::kPanelSize);
  QWidget controls;
  controls.resize(platform::kControlPanelSize);
  if (argc > 1 && std::strcmp(argv[1], "--caption") == 0) {
    auto* caption = new QLabel(QStringLiteral("リセット"), &controls);
    QFont face(QStringLiteral("IPAPGothic"));
    face.setPixelSize(12);
    caption->setFont(face);
    caption->setGeometry(36, 124, 94, 27);
  }
  panel.show();
  controls.show();
  bench_probe::WaitUntilShown({&panel, &controls});
  bench_probe::PrintFigure("rss_kb", bench_probe::ResidentKilobytes());
  return 0;
}
