// The simulator's entry point: the panel window's load is the program's start.
#include <QApplication>

#include "controls/digit/m_degit.h"
#include "panel/simulator.h"
#include "zod4ori/zod4ori.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // Every digit cell opens the resource library's format dialog.
  digit::SetFormatDialog(&ZoD4Ori::Call_dlg100);
  panel::Simulator simulator;
  simulator.Show();
  return QApplication::exec();
}
