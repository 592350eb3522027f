// The control panel's buttons driven from the session bus, through the control panel's logic so
// that sounds, checks and displays are the buttons' own.
#include "simulator_service.h"

#include <QDBusError>
#include <QRegularExpression>
#include <algorithm>

#include "controls/digit/m_degit.h"
#include "panel/control_panel.h"
#include "panel/control_panel_logic.h"
#include "panel/panel_window.h"
#include "panel/simulator.h"
#include "platform/event_clock.h"
#include "remote_names.h"
#include "simulator_adaptor.h"

namespace remote {
namespace {

// Turns bus calls into presses on the panel's own logic. Each action slot except Quit wraps its
// checks and its action in a handler and gives it to Dispatch, which runs it now or queues it
// while a user-input pause lasts. Handle enters the call in pending_ before the handler runs, and
// the reply leaves at whichever comes first: a refusal, a stop shown, a message during route
// setting, or the end of the handler. Whoever answers a call also takes it out of pending_, so it
// gets one reply. The property getters read the simulator's state at each call and store nothing
// here.
bool IsDigits(const QString& text, int maximumLength) {
  return QRegularExpression(QStringLiteral("^[0-9]{1,%1}$").arg(maximumLength))
      .match(text)
      .hasMatch();
}

}  // namespace

SimulatorService::SimulatorService(panel::Simulator& simulator, const QDBusConnection& connection)
    : simulator_(simulator), connection_(connection) {
  // The adaptor takes this object as its parent and must exist before Register, because
  // registerObject exports the adaptors it finds.
  new SimulatorAdaptor(this);
  // Calls that came during a pause are looked at again this often until it ends.
  deferTimer_.setSingleShot(true);
  // In milliseconds. The timer runs only when Dispatch or HandleDeferred starts it.
  deferTimer_.setInterval(10);
  connect(&deferTimer_, &QTimer::timeout, this, &SimulatorService::HandleDeferred);
  connect(&simulator_.events(), &panel::SimulatorEvents::stopShown, this,
          &SimulatorService::OnStopShown);
  connect(&simulator_.events(), &panel::SimulatorEvents::messageShown, this,
          &SimulatorService::OnMessageShown);
}

SimulatorService::~SimulatorService() {
  // A Register that failed has already undone its own part, so there is nothing to take back.
  if (!registered_) return;
  connection_.unregisterService(ServiceName());
  connection_.unregisterObject(ObjectPath());
}

QString SimulatorService::Register() {
  if (!connection_.isConnected()) {
    return QStringLiteral("セッションバスに接続できません（%1）")
        .arg(connection_.lastError().message());
  }
  // The object goes up before the name, so a client that sees the name appear can call the object
  // at once.
  if (!connection_.registerObject(ObjectPath(), this)) {
    return QStringLiteral("%1 を登録できません").arg(ObjectPath());
  }
  // Fails, for instance, when another process owns the name. The object is then taken down again,
  // so a failed Register leaves nothing on the bus.
  if (!connection_.registerService(ServiceName())) {
    connection_.unregisterObject(ObjectPath());
    return QStringLiteral("%1 は別のシミュレーターが使っています").arg(ServiceName());
  }
  registered_ = true;
  return QString();
}

QString SimulatorService::Route() const { return simulator_.fareOperation().route().RouteText; }

int SimulatorService::Section() const { return simulator_.fareOperation().route().StartSection; }

// CurStop counts from 0 and the bus from 1, so CurStop 4 is row 5.
int SimulatorService::Row() const {
  return RouteSet() ? simulator_.fareOperation().route().CurStop + 1 : 0;
}

int SimulatorService::StopCount() const { return simulator_.fareOperation().route().StopCount; }

QString SimulatorService::StopName() const { return simulator_.ShownStopName(); }

int SimulatorService::TicketNumber() const {
  const int row = Row();
  return row > 0 ? simulator_.fareOperation().dataIo().FareTable(row).SeiriNum : 0;
}

// Index 0 of the list is cell 1. A cell without a drawing gives an empty text instead of being
// left out, which keeps the positions fixed.
QStringList SimulatorService::Fares() const {
  panel::PanelWindow& window = simulator_.panelWindow();
  QStringList fares;
  fares.reserve(panel::PanelWindow::kCellCount);
  for (int cell = 1; cell <= panel::PanelWindow::kCellCount; ++cell) {
    const auto& drawing = window.Degit(cell)->LastDrawing();
    fares << (drawing ? drawing->shownText.trimmed() : QString());
  }
  return fares;
}

// The step controls come with the first route set and stay.
bool SimulatorService::RouteSet() const {
  return simulator_.controlPanelLogic().state().displayClearEnabled;
}

bool SimulatorService::DisplayCleared() const {
  return simulator_.controlPanelLogic().state().displayCleared;
}

bool SimulatorService::LateNightFare() const {
  return simulator_.controlPanelLogic().state().lateNightFare;
}

int SimulatorService::Backlight() const { return simulator_.controlPanelLogic().state().backlight; }

void SimulatorService::Dispatch(Answer answer, std::function<void()> handler) {
  if (!calledFromDBus()) {
    handler();
    return;
  }
  // Keeps Qt D-Bus from answering when the slot returns, so the reply can be sent later from
  // another function.
  setDelayedReply(true);
  // The message is copied now because the call context holds only while the slot runs. Serials
  // start at 1, which leaves 0 for no call.
  PendingCall call{message(), answer, ++nextSerial_};
  // Like a click, a call that comes during a pause waits for the pause to end.
  if (platform::InUserInputPause()) {
    deferred_.push_back({std::move(call), std::move(handler)});
    deferTimer_.start();
    return;
  }
  Handle(std::move(call), handler);
}

void SimulatorService::Handle(PendingCall call, const std::function<void()>& handler) {
  const quint64 serial = call.serial;
  // Entered before the handler runs, since OnStopShown, OnMessageShown and Refuse look for the
  // call here.
  pending_.push_back(std::move(call));
  // Handlers can nest: call 5 may run inside call 4's handler. Putting 4 back afterwards makes a
  // later Refuse in that handler answer call 4.
  const quint64 outer = current_;
  current_ = serial;
  handler();
  current_ = outer;
  // Not refused, no stop shown, no message: the action has ended.
  const auto mine = std::find_if(pending_.begin(), pending_.end(),
                                 [serial](const PendingCall& p) { return p.serial == serial; });
  // Gone from the list means answered during the handler, and a second reply must not follow. The
  // search goes by serial because the handler may have changed the vector.
  if (mine == pending_.end()) return;
  connection_.send(mine->message.createReply());
  pending_.erase(mine);
}

// Tests for a pause again before each call, as the handler just run may have started one; the rest
// then wait for the next tick.
void SimulatorService::HandleDeferred() {
  while (!deferred_.empty()) {
    if (platform::InUserInputPause()) {
      deferTimer_.start();
      return;
    }
    DeferredCall next = std::move(deferred_.front());
    // Taken off the queue before it runs, so a nested run of this function cannot pick up the same
    // call.
    deferred_.pop_front();
    Handle(std::move(next.call), next.handler);
  }
}

// Hands the condition back, so checks can be joined with || and stop at the first that holds. When
// no pending call matches current_, no error is sent but the action is still refused.
bool SimulatorService::Refuse(bool condition, const QString& name, const QString& text) {
  if (!condition) return false;
  const auto mine = std::find_if(pending_.begin(), pending_.end(),
                                 [this](const PendingCall& p) { return p.serial == current_; });
  if (mine != pending_.end()) {
    connection_.send(mine->message.createErrorReply(name, text));
    pending_.erase(mine);
  }
  return true;
}

// The control panel is disabled while the options dialog is open.
bool SimulatorService::RefuseWhileDialogOpen() {
  return Refuse(!simulator_.controlPanel().isEnabled(), ErrorDisabled(),
                QStringLiteral("設定画面が開いているあいだは操作できません。"));
}

// The step buttons and "表示消去" come with the first route set.
bool SimulatorService::RefuseBeforeRoute() {
  return Refuse(!simulator_.controlPanelLogic().state().displayClearEnabled, ErrorDisabled(),
                QStringLiteral("系統が設定されていません。先に系統を設定してください。"));
}

// The order decides which reason the caller reads: the open dialog, then the missing route, then
// the cleared display.
bool SimulatorService::RefuseUnlessSteppable() {
  return RefuseWhileDialogOpen() || RefuseBeforeRoute() ||
         Refuse(simulator_.controlPanelLogic().state().displayCleared, ErrorDisabled(),
                QStringLiteral("表示消去中は操作できません。"));
}

bool SimulatorService::RefuseUnlessTapeUsable() {
  const panel::ControlPanelState& state = simulator_.controlPanelLogic().state();
  return RefuseWhileDialogOpen() ||
         Refuse(!state.tapeGroupEnabled || !state.tapeButtonsEnabled, ErrorDisabled(),
                state.speechUsable == -1
                    ? QStringLiteral("放送用データが読み込まれていないか、表示消去中です。")
                    : QStringLiteral("音声合成が使えません。"));
}

void SimulatorService::SetRoute(const QString& route, const QString& section) {
  // Both texts are captured by value, because the handler may run after the slot has returned.
  Dispatch(Answer::AtStopOrMessage, [this, route, section] {
    panel::ControlPanelLogic& logic = simulator_.controlPanelLogic();
    // All checks come before the first key press, so a refused call leaves the panel's entry as it
    // was.
    if (Refuse(!IsDigits(route, panel::kRouteDisplayLength), ErrorInvalidArgs(),
               QStringLiteral("系統は 1～5 桁の数字で指定してください: '%1'").arg(route)) ||
        Refuse(!IsDigits(section, panel::kSectionDisplayLength), ErrorInvalidArgs(),
               QStringLiteral("区間は 1～3 桁の数字で指定してください: '%1'").arg(section)) ||
        RefuseWhileDialogOpen() ||
        Refuse(!logic.state().entryEnabled, ErrorDisabled(),
               QStringLiteral("表示消去中は系統を設定できません。"))) {
      return;
    }
    // The keys in the order a person types them, each with its key sound.
    logic.PressKey(panel::kKeyRoute);
    // Route 12 with section 3 gives the route key, 1, 2, the section key, 3 and then Reset(1).
    // IsDigits let only 0 to 9 pass, so digitValue cannot give -1.
    for (const QChar digit : route) logic.PressKey(digit.digitValue());
    logic.PressKey(panel::kKeySection);
    for (const QChar digit : section) logic.PressKey(digit.digitValue());
    logic.Reset(1);
  });
}

void SimulatorService::Next() {
  Dispatch(Answer::AtStop, [this] {
    if (!RefuseUnlessSteppable()) simulator_.controlPanelLogic().StepStop(1);
  });
}

void SimulatorService::Back() {
  Dispatch(Answer::AtStop, [this] {
    if (!RefuseUnlessSteppable()) simulator_.controlPanelLogic().StepStop(0);
  });
}

void SimulatorService::SetDisplayCleared(bool pressed) {
  Dispatch(Answer::AtStop, [this, pressed] {
    // RefuseUnlessSteppable does not fit here: it refuses while the display is cleared, and this
    // call must be able to end that state.
    if (RefuseWhileDialogOpen() || RefuseBeforeRoute()) return;
    simulator_.controlPanelLogic().SetDisplayCleared(pressed);
  });
}

void SimulatorService::SetLateNightFare(bool on) {
  Dispatch(Answer::AtStop, [this, on] {
    if (RefuseWhileDialogOpen() ||
        Refuse(!simulator_.controlPanelLogic().state().scrollGroupEnabled, ErrorDisabled(),
               QStringLiteral("表示消去中は「深夜料金」を切り替えられません。"))) {
      return;
    }
    simulator_.controlPanelLogic().SetLateNightFare(on);
  });
}

void SimulatorService::SetBacklight(int state) {
  Dispatch(Answer::AtStop, [this, state] {
    if (RefuseWhileDialogOpen() ||
        Refuse(state < 0 || state > 2, ErrorInvalidArgs(),
               QStringLiteral("バックライトは 0（OFF）、1（ON1）、2（ON2）のどれかです: %1")
                   .arg(state))) {
      return;
    }
    // The range check has to come before this cast, as 65536 would become 0 in 16 bits and pass
    // for a valid state.
    simulator_.controlPanelLogic().SelectBacklight(static_cast<qint16>(state));
  });
}

void SimulatorService::TapeNext() {
  Dispatch(Answer::AtStop, [this] {
    if (!RefuseUnlessTapeUsable()) simulator_.controlPanelLogic().TapeNextButton();
  });
}

void SimulatorService::TapeBack() {
  Dispatch(Answer::AtStop, [this] {
    if (!RefuseUnlessTapeUsable()) simulator_.controlPanelLogic().TapeBackButton();
  });
}

void SimulatorService::TapeStop() {
  Dispatch(Answer::AtStop, [this] {
    if (!RefuseUnlessTapeUsable()) simulator_.controlPanelLogic().TapeStopButton();
  });
}

// Goes round Dispatch, so it neither waits for a pause nor is refused while the options dialog is
// open.
void SimulatorService::Quit(bool force) {
  // Answered first: the question waits for the user, and the quit ends the process.
  if (calledFromDBus()) {
    setDelayedReply(true);
    connection_.send(message().createReply());
  }
  if (force) {
    simulator_.controlPanelLogic().Quit();
  } else {
    simulator_.controlPanelLogic().RequestQuit();
  }
}

// Calls still waiting in deferred_ are not answered here, since their handlers have not started.
void SimulatorService::OnStopShown(int row) {
  const QString name = simulator_.fareOperation().dataIo().FareTable(row).StopName;
  emit StopChanged(row, name, Fares());
  // Every waiting call is answered: the stop is up, and its name may scroll for a long time.
  for (const PendingCall& call : pending_) connection_.send(call.message.createReply());
  pending_.clear();
}

void SimulatorService::OnMessageShown(const QString& text) {
  // Only route setting stops at a message; the box stays for the user as it would.
  std::erase_if(pending_, [&](const PendingCall& call) {
    // The other calls stay in the list and are answered by the next stop or the end of their
    // handler.
    if (call.answer != Answer::AtStopOrMessage) return false;
    connection_.send(call.message.createErrorReply(ErrorRouteFailed(), text));
    return true;
  });
}

}  // namespace remote
