// The simulator's entry point: the panel window's load is the program's start.
#include <QApplication>
#include <QFileInfo>
#include <cstdio>
#include <cstring>

#include "controls/digit/m_degit.h"
#include "panel/app_icon.h"
#include "panel/qt_translation.h"
#include "panel/simulator_program.h"
#include "platform/project_version.h"
#include "remote/remote_switch.h"
#include "zod4ori/zod4ori.h"

int main(int argc, char** argv) {
  // Answered before any window system is opened, so that it works without a display.
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    const QString modelName = QFileInfo(QString::fromLocal8Bit(argv[0])).completeBaseName();
    std::printf("%s %s\n", modelName.toLocal8Bit().constData(), platform::kProjectVersion);
    return 0;
  }
  QApplication app(argc, argv);
  // Qt's buttons and choosers speak the language of the program's own texts.
  panel::InstallQtTranslation(app);
  QApplication::setWindowIcon(panel::ApplicationIcon());
  QGuiApplication::setDesktopFileName(QStringLiteral("srm-84"));
  // Closing the control panel asks first; the quit sequence ends the program itself.
  QApplication::setQuitOnLastWindowClosed(false);
  // Every digit cell opens the resource library's format dialog.
  digit::SetFormatDialog(&ZoD4Ori::Call_dlg100);

  // The options dialog and the settings file beside the program (or in the user's folder).
  const settings::SettingsLocation location = settings::SettingsLocation::ForThisProgram();
  panel::SimulatorProgram program(location);
  // An installed program starts on its installed samples until the user has settings of their own.
  const QString samples =
      QCoreApplication::applicationDirPath() + QStringLiteral("/" SRM_SAMPLES_FROM_PROGRAM);
  if (const QString file = panel::FirstStartSettingsFile(location, samples); !file.isEmpty()) {
    program.SetFileToLoad(file);
  }
  program.Start();
  // Outside control on the user's session bus, only when asked for.
  const auto service =
      remote::StartIfAsked(program.simulator(), QApplication::arguments(), location);
  return QApplication::exec();
}
