// The yardstick of start-up and memory: a bare Qt Widgets program that shows one window and quits
// once it is on screen, printing its resident memory.
#include <QApplication>
#include <QWidget>
#include <cstdio>

#include "probe_support.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.resize(938, 284);
  window.show();
  bench_probe::WaitUntilShown({&window});
  std::printf("rss_kb %ld\n", bench_probe::ResidentKilobytes());
  return 0;
}
