// The caller's side of the simulator's object on the session bus: method calls with their
// errors, the properties in one read, and the stop-changed signal.
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

namespace remote {

// The answer to a call: empty `errorName` on success.
struct CallResult {
  QString errorName;
  QString errorMessage;
  bool ok() const { return errorName.isEmpty(); }
};

class SimulatorClient {
 public:
  // `mode` QDBus::BlockWithGui handles events while waiting, for a caller in the simulator's own
  // thread.
  explicit SimulatorClient(const QDBusConnection& connection, QDBus::CallMode mode = QDBus::Block);

  // Empty when a simulator answers on this bus, else a sentence saying why none can be reached.
  QString Unreachable() const;
  // Calls a method of the interface and waits for its answer up to `timeoutMs`.
  CallResult Call(const QString& method, const QVariantList& arguments, int timeoutMs) const;
  // Every property by name; an error result when they cannot be read.
  CallResult ReadState(QVariantMap& state) const;
  // Waits up to `timeoutMs` for the simulator's name to leave the bus; true once it has.
  bool WaitUntilGone(int timeoutMs) const;

 private:
  QDBusConnection connection_;
  QDBus::CallMode mode_;
};

// Passes on every stop-changed signal of the simulator, and says when it leaves the bus.
class StopChangedListener : public QObject {
  Q_OBJECT
 public:
  explicit StopChangedListener(const QDBusConnection& connection, QObject* parent = nullptr);
  // Subscribes to the signal; false when the bus refuses.
  bool Listen();

 signals:
  void stopChanged(int row, const QString& name, const QStringList& fares);
  void simulatorGone();

 private slots:
  void OnStopChanged(int row, const QString& name, const QStringList& fares);

 private:
  QDBusConnection connection_;
};

}  // namespace remote
