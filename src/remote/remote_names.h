// The names under which the simulator is reached on the session bus, shared by the simulator's
// object and the client of faretool.
#pragma once

#include <QString>

namespace remote {

inline QString ServiceName() { return QStringLiteral("org.srm84.Simulator"); }
inline QString ObjectPath() { return QStringLiteral("/org/srm84/Simulator"); }
inline QString InterfaceName() { return QStringLiteral("org.srm84.Simulator1"); }

// A button that is disabled on the control panel right now.
inline QString ErrorDisabled() { return QStringLiteral("org.srm84.Simulator1.Error.Disabled"); }
// Route setting stopped at one of its messages; the error's text is the message.
inline QString ErrorRouteFailed() {
  return QStringLiteral("org.srm84.Simulator1.Error.RouteFailed");
}
inline QString ErrorInvalidArgs() {
  return QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs");
}

}  // namespace remote
