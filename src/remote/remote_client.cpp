// Calls to the simulator's object, answers turned into results, and the signal passed on.
#include "remote_client.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QThread>

#include "remote_names.h"

namespace remote {

// Reaches the simulator over D-Bus in two ways: a client that makes calls and waits for the
// answers, and a listener that relays the signal and the loss of the service name. The client's
// calls to the simulator share one connection and one call mode, and D-Bus errors come back as
// name and message in the result. The listener emits nothing until Listen has been called.
SimulatorClient::SimulatorClient(const QDBusConnection& connection, QDBus::CallMode mode)
    : connection_(connection), mode_(mode) {}

// The connection is tested first, since asking the bus about the service name needs a live one. A
// failed query counts as not running.
QString SimulatorClient::Unreachable() const {
  if (!connection_.isConnected()) {
    return QStringLiteral("no D-Bus session bus to reach the simulator on (%1)")
        .arg(connection_.lastError().message());
  }
  const QDBusReply<bool> registered = connection_.interface()->isServiceRegistered(ServiceName());
  if (!registered.isValid() || !registered.value()) {
    return QStringLiteral(
        "no simulator is running with outside control on this session bus; start it with "
        "'SRM-84 --remote' or set Remote=1 in SRM-84.conf");
  }
  return QString();
}

CallResult SimulatorClient::Call(const QString& method, const QVariantList& arguments,
                                 int timeoutMs) const {
  QDBusMessage call =
      QDBusMessage::createMethodCall(ServiceName(), ObjectPath(), InterfaceName(), method);
  call.setArguments(arguments);
  const QDBusMessage answer = connection_.call(call, mode_, timeoutMs);
  // A timeout also arrives as an error message, so this one test covers it. Values in a successful
  // reply are dropped.
  if (answer.type() == QDBusMessage::ErrorMessage) {
    return {answer.errorName(), answer.errorMessage()};
  }
  return {};
}

CallResult SimulatorClient::ReadState(QVariantMap& state) const {
  // GetAll belongs to the standard properties interface, and the simulator's interface name is
  // passed as its argument. On an error `state` keeps what it held.
  QDBusMessage call = QDBusMessage::createMethodCall(
      ServiceName(), ObjectPath(), QStringLiteral("org.freedesktop.DBus.Properties"),
      QStringLiteral("GetAll"));
  call.setArguments({InterfaceName()});
  const QDBusReply<QVariantMap> answer = connection_.call(call, mode_, 5000);
  if (!answer.isValid()) return {answer.error().name(), answer.error().message()};
  state = answer.value();
  return {};
}

bool SimulatorClient::WaitUntilGone(int timeoutMs) const {
  const QDeadlineTimer deadline(timeoutMs);
  // The name is looked up at least once, even with a timeout of 0. A failed query is not taken as
  // gone, and the wait can overrun by a sleep and a query.
  do {
    const QDBusReply<bool> registered = connection_.interface()->isServiceRegistered(ServiceName());
    if (registered.isValid() && !registered.value()) return true;
    QThread::msleep(20);
  } while (!deadline.hasExpired());
  return false;
}

StopChangedListener::StopChangedListener(const QDBusConnection& connection, QObject* parent)
    : QObject(parent), connection_(connection) {}

bool StopChangedListener::Listen() {
  // The watcher is a child of the listener and is deleted with it. Each call makes another one, so
  // call this once per listener.
  auto* watcher = new QDBusServiceWatcher(ServiceName(), connection_,
                                          QDBusServiceWatcher::WatchForUnregistration, this);
  connect(watcher, &QDBusServiceWatcher::serviceUnregistered, this,
          &StopChangedListener::simulatorGone);
  // The slot is matched by its text at run time, so a change to the parameters of OnStopChanged
  // has to be repeated here.
  return connection_.connect(ServiceName(), ObjectPath(), InterfaceName(),
                             QStringLiteral("StopChanged"), this,
                             SLOT(OnStopChanged(int, QString, QStringList)));
}

void StopChangedListener::OnStopChanged(int row, const QString& name, const QStringList& fares) {
  emit stopChanged(row, name, fares);
}

}  // namespace remote
