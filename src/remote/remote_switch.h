// Whether the program's outside control is asked for: "--remote" on the command line, or
// "Remote=1" in the program's own file beside the settings file.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>

#include "settings/mdl_ini_io.h"
#include "simulator_service.h"

namespace panel {
class Simulator;
}

namespace remote {

struct RemoteRequest {
  bool wanted = false;
  QString problem;  // a line for the user when the program's own file could not be used
};

// `keyValueFilePath` is the program's own file ("SRM-84.conf"); a missing file asks for nothing.
RemoteRequest RemoteControlAsked(const QStringList& arguments, const QString& keyValueFilePath);

// The simulator's object on the session bus when asked for, with the program's arguments and the
// program's own file beside the settings file at `location`; problems go to standard error as
// one line each, and the program runs on without outside control.
std::unique_ptr<SimulatorService> StartIfAsked(panel::Simulator& simulator,
                                               const QStringList& arguments,
                                               const settings::SettingsLocation& location);

}  // namespace remote
