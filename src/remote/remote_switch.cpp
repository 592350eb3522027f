// The switch and the option that turn the outside control on.
#include "remote_switch.h"

#include <QDBusConnection>
#include <cstdio>

#include "platform/key_value_file.h"

namespace remote {

// Decides at start-up whether the simulator is offered on the session bus, and registers it if so.
// The command line is looked at before the settings file, so an unreadable file cannot block the
// option. StartIfAsked returns null both when nothing was asked for and when registering failed;
// only the latter or a file problem prints a line.
RemoteRequest RemoteControlAsked(const QStringList& arguments, const QString& keyValueFilePath) {
  if (arguments.mid(1).contains(QStringLiteral("--remote"))) return {true, QString()};
  platform::FileError error;
  const std::optional<platform::KeyValueFile> file =
      platform::KeyValueFile::Read(keyValueFilePath, &error);
  if (!file) return {false, error.ToText()};
  // A missing key counts as "0". The comparison is exact, so "true" or "01" is reported as a
  // problem and leaves the control off.
  const QString value = file->Value(u"Remote", QStringLiteral("0"));
  if (value == QLatin1String("1")) return {true, QString()};
  if (value == QLatin1String("0")) return {false, QString()};
  return {false, keyValueFilePath + QStringLiteral(": Remote は 0 か 1 です（'%1'）").arg(value)};
}

std::unique_ptr<SimulatorService> StartIfAsked(panel::Simulator& simulator,
                                               const QStringList& arguments,
                                               const settings::SettingsLocation& location) {
  const RemoteRequest request = RemoteControlAsked(
      arguments, platform::KeyValueFilePathBeside(settings::SettingsFileToRead(location)));
  if (!request.problem.isEmpty()) {
    std::fprintf(stderr, "SRM-84: %s\n", request.problem.toUtf8().constData());
  }
  if (!request.wanted) return nullptr;
  auto service = std::make_unique<SimulatorService>(simulator, QDBusConnection::sessionBus());
  // Register returns an empty text on success; otherwise the service is destroyed on leaving.
  if (const QString why = service->Register(); !why.isEmpty()) {
    std::fprintf(stderr, "SRM-84: 外部操作は使えません: %s\n", why.toUtf8().constData());
    return nullptr;
  }
  return service;
}

}  // namespace remote
