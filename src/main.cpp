// The simulator's entry point: the panel window's load is the program's start.
#include <QApplication>

#include "controls/digit/m_degit.h"
#include "panel/app_icon.h"
#include "panel/simulator_program.h"
#include "remote/remote_switch.h"
#include "zod4ori/zod4ori.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setWindowIcon(panel::ApplicationIcon());
  QGuiApplication::setDesktopFileName(QStringLiteral("srm-84"));
  // Closing the control panel asks first; the quit sequence ends the program itself.
  QApplication::setQuitOnLastWindowClosed(false);
  // Every digit cell opens the resource library's format dialog.
  digit::SetFormatDialog(&ZoD4Ori::Call_dlg100);

  // The options dialog and the settings file beside the program (or in the user's folder).
  const settings::SettingsLocation location = settings::SettingsLocation::ForThisProgram();
  panel::SimulatorProgram program(location);
  program.Start();
  // Outside control on the user's session bus, only when asked for.
  const auto service =
      remote::StartIfAsked(program.simulator(), QApplication::arguments(), location);
  return QApplication::exec();
}
