// The simulator's entry point: the panel window's load is the program's start.
#include <QApplication>

#include "panel/simulator.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // Closing the control panel asks first; the quit sequence ends the program itself.
  QApplication::setQuitOnLastWindowClosed(false);
  panel::Simulator simulator;
  simulator.Start();
  return QApplication::exec();
}
