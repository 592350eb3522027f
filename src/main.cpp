// The simulator's entry point: the panel window's load is the program's start.
#include <QApplication>

#include "panel/panel_window.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  panel::PanelWindow window;
  window.show();
  return QApplication::exec();
}
