// Checking the route options the way the keypad and the program's load would take them.
#include "route_options.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

#include "command_line.h"
#include "panel/control_panel_logic.h"
#include "settings/mdl_ini_io.h"

namespace faretool {

int RouteOptions::Check(const QCommandLineParser& parser, const QString& command) const {
  for (const QCommandLineOption* required : {&data, &route, &section}) {
    if (!parser.isSet(*required)) {
      PrintCommandError(
          command, QStringLiteral("--%1 is needed (see --help)").arg(required->names().first()));
      return 2;
    }
  }
  if (!CheckKeypadDigits(command, QStringLiteral("route"), parser.value(route),
                         panel::kRouteDisplayLength) ||
      !CheckKeypadDigits(command, QStringLiteral("section"), parser.value(section),
                         panel::kSectionDisplayLength)) {
    return 2;
  }
  if (parser.isSet(settings)) {
    const QString file = parser.value(settings);
    if (!QFileInfo(file).isFile()) {
      PrintCommandError(command, QStringLiteral("--settings '%1' is not a file").arg(file));
      return 2;
    }
    // A file the program's load would stop on is refused with the load's own message.
    const settings::SettingsFileLoad load =
        settings::LoadSettingsFileForTool(file, QDate::currentDate());
    if (load.failure) {
      PrintCommandError(command, settings::LoadFailureMessage(*load.failure)
                                     .replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
      return 1;
    }
  }
  if (!QDir(parser.value(data)).exists()) {
    PrintCommandError(command,
                      QStringLiteral("--data '%1' is not a folder").arg(parser.value(data)));
    return 2;
  }
  return -1;
}

}  // namespace faretool
