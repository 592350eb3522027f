// The simulator's entry point: the panel window's load is the program's start.
#include <QApplication>
#include <QDBusConnection>
#include <cstdio>
#include <memory>

#include "controls/digit/m_degit.h"
#include "panel/app_icon.h"
#include "panel/simulator_program.h"
#include "remote/simulator_service.h"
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
  panel::SimulatorProgram program(settings::SettingsLocation::ForThisProgram());
  program.Start();
  // Outside control on the user's session bus, only when asked for.
  std::unique_ptr<remote::SimulatorService> service;
  if (QApplication::arguments().contains(QStringLiteral("--remote"))) {
    service = std::make_unique<remote::SimulatorService>(program.simulator(),
                                                         QDBusConnection::sessionBus());
    if (const QString why = service->Register(); !why.isEmpty()) {
      std::fprintf(stderr, "SRM-84: 外部操作は使えません: %s\n", why.toUtf8().constData());
    }
  }
  return QApplication::exec();
}
