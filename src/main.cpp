// The simulator's entry point: the panel window's load is the program's start.
#include <QApplication>

#include "panel/simulator.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  panel::Simulator simulator;
  simulator.Show();
  return QApplication::exec();
}
