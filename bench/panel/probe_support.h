// What the two start-up programs share: waiting until windows are on screen, the resident memory
// of the process, and printing a figure.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <initializer_list>

namespace bench_probe {

// Processes events until every window is exposed (a real server has mapped and drawn it).
inline void WaitUntilShown(std::initializer_list<QWidget*> windows) {
  QElapsedTimer limit;
  limit.start();
  const auto allExposed = [&] {
    for (QWidget* window : windows) {
      if (window->windowHandle() == nullptr || !window->windowHandle()->isExposed()) return false;
    }
    return true;
  };
  while (!allExposed() && limit.elapsed() < 5000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  // The first frame of each window is painted, and the X server has taken it, before the figure
  // is taken.
  QCoreApplication::processEvents();
  QGuiApplication::sync();
}

// Prints one figure as "name value" and sends it at once, so the reader can time its arrival.
inline void PrintFigure(const char* name, long value) {
  std::printf("%s %ld\n", name, value);
  std::fflush(stdout);
}

// VmRSS of this process in kilobytes, 0 where the system does not say.
inline long ResidentKilobytes() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  // The file reports a size of 0, so it is read to its end rather than line by line.
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toLong();
  }
  return 0;
}

}  // namespace bench_probe
