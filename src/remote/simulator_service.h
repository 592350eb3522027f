// The simulator's one object on the session bus: the control panel's buttons as methods, what
// the panel shows as properties, and a signal for every stop shown.
#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <deque>
#include <functional>
#include <vector>

namespace panel {
class Simulator;
}

namespace remote {

class SimulatorService : public QObject, protected QDBusContext {
  Q_OBJECT
  Q_PROPERTY(QString Route READ Route)
  Q_PROPERTY(int Section READ Section)
  Q_PROPERTY(int Row READ Row)
  Q_PROPERTY(int StopCount READ StopCount)
  Q_PROPERTY(QString StopName READ StopName)
  Q_PROPERTY(int TicketNumber READ TicketNumber)
  Q_PROPERTY(QStringList Fares READ Fares)
  Q_PROPERTY(bool RouteSet READ RouteSet)
  Q_PROPERTY(bool DisplayCleared READ DisplayCleared)
  Q_PROPERTY(bool LateNightFare READ LateNightFare)
  Q_PROPERTY(int Backlight READ Backlight)

 public:
  SimulatorService(panel::Simulator& simulator, const QDBusConnection& connection);
  ~SimulatorService() override;

  // Puts the object on the bus and takes the service name; an empty text on success, else what
  // went wrong.
  QString Register();

  QString Route() const;
  int Section() const;
  int Row() const;  // 0 until a route is set
  int StopCount() const;
  QString StopName() const;   // the text on the stop-name strip
  int TicketNumber() const;   // the ticket number of the current row, 0 until a route is set
  QStringList Fares() const;  // the 84 cells as they show, blank cells empty
  bool RouteSet() const;
  bool DisplayCleared() const;
  bool LateNightFare() const;
  int Backlight() const;

 public slots:
  void SetRoute(const QString& route, const QString& section);
  void Next();
  void Back();
  void SetDisplayCleared(bool pressed);
  void SetLateNightFare(bool on);
  void SetBacklight(int state);
  void TapeNext();
  void TapeBack();
  void TapeStop();
  void Quit(bool force);

 signals:
  void StopChanged(int row, const QString& name, const QStringList& fares);

 private:
  // When a call is answered: once a stop is shown or its action ends; for a route also with an
  // error when route setting stops at a message.
  enum class Answer { AtStop, AtStopOrMessage };
  struct PendingCall {
    QDBusMessage message;
    Answer answer;
    quint64 serial;
  };
  struct DeferredCall {
    PendingCall call;
    std::function<void()> handler;
  };

  // Runs a method's handler for the call being delivered, now or once a pause has ended.
  void Dispatch(Answer answer, std::function<void()> handler);
  void Handle(PendingCall call, const std::function<void()>& handler);
  void HandleDeferred();
  // Answers the call being handled with an error and returns true when the condition holds.
  bool Refuse(bool condition, const QString& name, const QString& text);
  bool RefuseWhileDialogOpen();
  bool RefuseBeforeRoute();
  bool RefuseUnlessSteppable();
  bool RefuseUnlessTapeUsable();
  void OnStopShown(int row);
  void OnMessageShown(const QString& text);

  panel::Simulator& simulator_;
  QDBusConnection connection_;
  std::vector<PendingCall> pending_;
  std::deque<DeferredCall> deferred_;
  QTimer deferTimer_;
  quint64 nextSerial_ = 0;
  quint64 current_ = 0;  // the serial of the call whose handler runs, 0 for none
  bool registered_ = false;
};

}  // namespace remote
