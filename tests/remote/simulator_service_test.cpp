// The simulator's object on a bus of the test's own, called the way faretool calls it: refusals
// with their error names, a route and steps with their signal, and quitting.
#include "remote/simulator_service.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <vector>

#include "panel/control_panel.h"
#include "panel/simulator.h"
#include "platform/event_clock.h"
#include "remote/remote_client.h"
#include "remote/remote_names.h"
#include "support/private_bus.h"

namespace {

// Runs the simulator, its bus service and a client in one process and drives the simulator through
// bus calls. The fixture registers the service on a private bus and collects stop signals in
// signals_, which the tests compare with the answers and with State. Signals arrive separately
// from the answers, so a test waits for their number before it reads them. The tests cover
// refusals, a route with its steps, the disabled panel and quitting.
struct Signalled {
  int row;
  QString name;
  QStringList fares;
};

// The shown fares without the blank cells.
QStringList Lit(const QStringList& fares) {
  QStringList lit;
  for (const QString& fare : fares) {
    if (!fare.isEmpty()) lit << fare;
  }
  return lit;
}

class SimulatorServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Checked first, since the connections below depend on a running bus.
    ASSERT_TRUE(bus_.ok()) << "dbus-daemon did not start";
    simulator_.Start();
    simulator_.options().FareDataDir = QStringLiteral(SRM_SOURCE_DIR "/samples");
    // An empty string means that the registration succeeded; otherwise the failure shows the text.
    ASSERT_EQ(service_.Register(), QString());
    // Connected before Listen, so no signal can arrive without a receiver.
    QObject::connect(&listener_, &remote::StopChangedListener::stopChanged,
                     [this](int row, const QString& name, const QStringList& fares) {
                       signals_.push_back({row, name, fares});
                     });
    ASSERT_TRUE(listener_.Listen());
  }

  remote::CallResult Call(const QString& method, const QVariantList& arguments = {}) {
    return client_.Call(method, arguments, 5000);
  }
  QVariantMap State() {
    QVariantMap state;
    // EXPECT instead of ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one.
    EXPECT_TRUE(client_.ReadState(state).ok());
    return state;
  }
  // Signals come on their own after the answer: waits until `count` have come.
  bool WaitForSignals(size_t count) {
    const QDeadlineTimer deadline(5000);
    while (signals_.size() < count && !deadline.hasExpired()) {
      // Signals are delivered by the event loop, so waiting has to run it. Each pass is limited to
      // 20 ms, and the deadline ends the wait when too few come.
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return signals_.size() >= count;
  }

  // Members are built in this order and destroyed in reverse, so the bus outlives its connections,
  // and the clock and simulator outlive the service that uses them.
  testsupport::PrivateBus bus_;
  platform::InstantEventClock clock_;
  panel::Simulator simulator_{panel::SimulatorMode{true, false, &clock_}};
  remote::SimulatorService service_{simulator_, bus_.Connect(QStringLiteral("service"))};
  QDBusConnection clientBus_ = bus_.Connect(QStringLiteral("client"));
  // Service and client share one thread. BlockWithGui keeps the event loop running during a call;
  // a plain blocking call would keep the service from answering.
  remote::SimulatorClient client_{clientBus_, QDBus::BlockWithGui};
  remote::StopChangedListener listener_{clientBus_};
  std::vector<Signalled> signals_;
};

struct Refusal {
  const char* name;
  const char* method;
  QVariantList arguments;
  QString errorName;
  const char* text;  // a part of the error's text
};

TEST_F(SimulatorServiceTest, DisabledButtonsAndBadArgumentsAreRefusedWithTheirError) {
  // The rows run in order on one simulator. The first ones need a state without a route, and no
  // later row may succeed in setting one.
  const Refusal refusals[] = {
      {"step before a route", "Next", {}, remote::ErrorDisabled(), "系統が設定されていません"},
      {"step back before a route", "Back", {}, remote::ErrorDisabled(), "系統が設定されていません"},
      {"clear before a route",
       "SetDisplayCleared",
       {true},
       remote::ErrorDisabled(),
       "系統が設定されていません"},
      {"tape without speech", "TapeNext", {}, remote::ErrorDisabled(), "音声合成が使えません"},
      {"route with a letter",
       "SetRoute",
       {QStringLiteral("12x"), QStringLiteral("1")},
       remote::ErrorInvalidArgs(),
       "系統は 1～5 桁"},
      {"route of six digits",
       "SetRoute",
       {QStringLiteral("123456"), QStringLiteral("1")},
       remote::ErrorInvalidArgs(),
       "系統は 1～5 桁"},
      {"empty section",
       "SetRoute",
       {QStringLiteral("12"), QString()},
       remote::ErrorInvalidArgs(),
       "区間は 1～3 桁"},
      {"backlight 3", "SetBacklight", {3}, remote::ErrorInvalidArgs(), "バックライトは 0"},
      {"route without a file",
       "SetRoute",
       {QStringLiteral("99"), QStringLiteral("1")},
       remote::ErrorRouteFailed(),
       "指定した系統のデータがありません"},
      {"section past the table",
       "SetRoute",
       {QStringLiteral("12"), QStringLiteral("300")},
       remote::ErrorRouteFailed(),
       "指定した区間はデータの数よりも多いです"},
  };
  for (const Refusal& refusal : refusals) {
    const remote::CallResult result = Call(QString::fromUtf8(refusal.method), refusal.arguments);
    EXPECT_EQ(result.errorName, refusal.errorName) << refusal.name;
    EXPECT_TRUE(result.errorMessage.contains(QString::fromUtf8(refusal.text)))
        << refusal.name << ": " << result.errorMessage.toStdString();
  }
  // The last two rows pass the digit checks and fail on the data, and even they must leave no
  // route set and send no signal.
  EXPECT_FALSE(State().value(QStringLiteral("RouteSet")).toBool());
  EXPECT_TRUE(signals_.empty());
}

TEST_F(SimulatorServiceTest, RouteAndStepsShowTheirStopsAndSignalTheShownFares) {
  ASSERT_TRUE(Call(QStringLiteral("SetRoute"), {QStringLiteral("012"), QStringLiteral("1")}).ok());
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(Call(QStringLiteral("Next")).ok());
  ASSERT_TRUE(Call(QStringLiteral("SetLateNightFare"), {true}).ok());
  ASSERT_TRUE(Call(QStringLiteral("Back")).ok());
  // The route and the four steps give five signals. Turning on the late-night fare adds none, as
  // the rows below show.
  ASSERT_TRUE(WaitForSignals(5));
  const std::vector<int> rows{signals_[0].row, signals_[1].row, signals_[2].row, signals_[3].row,
                              signals_[4].row};
  EXPECT_EQ(rows, (std::vector<int>{1, 2, 3, 4, 3}));
  EXPECT_EQ(signals_[3].name, QStringLiteral("中央病院"));
  // The signal carries all 84 cells, blank ones included; Lit leaves just the filled ones for the
  // comparison.
  ASSERT_EQ(signals_[3].fares.size(), 84);
  EXPECT_EQ(Lit(signals_[3].fares), (QStringList{"210", "200", "180", "170"}));
  // The late-night fare doubles from the next stop shown.
  EXPECT_EQ(Lit(signals_[4].fares), (QStringList{"400", "360", "340"}));

  const QVariantMap state = State();
  // The route is given back as it was entered, with its leading zero.
  EXPECT_EQ(state.value(QStringLiteral("Route")).toString(), QStringLiteral("012"));
  EXPECT_EQ(state.value(QStringLiteral("Section")).toInt(), 1);
  EXPECT_EQ(state.value(QStringLiteral("Row")).toInt(), 3);
  EXPECT_EQ(state.value(QStringLiteral("StopCount")).toInt(), 24);
  EXPECT_EQ(state.value(QStringLiteral("StopName")).toString(), QStringLiteral("市役所前"));
  EXPECT_EQ(state.value(QStringLiteral("TicketNumber")).toInt(), 3);
  EXPECT_EQ(Lit(state.value(QStringLiteral("Fares")).toStringList()),
            (QStringList{"400", "360", "340"}));
  EXPECT_TRUE(state.value(QStringLiteral("LateNightFare")).toBool());

  // Pressed in, the display is blank and the steps are refused; released, the stop comes back.
  ASSERT_TRUE(Call(QStringLiteral("SetDisplayCleared"), {true}).ok());
  EXPECT_TRUE(Lit(State().value(QStringLiteral("Fares")).toStringList()).isEmpty());
  EXPECT_EQ(Call(QStringLiteral("Next")).errorName, remote::ErrorDisabled());
  EXPECT_EQ(Call(QStringLiteral("SetLateNightFare"), {false}).errorName, remote::ErrorDisabled());
  ASSERT_TRUE(Call(QStringLiteral("SetDisplayCleared"), {false}).ok());
  // The sixth signal comes from the release. Pressing the button sent none, or the entry at index
  // 5 would have blank fares.
  ASSERT_TRUE(WaitForSignals(6));
  EXPECT_EQ(signals_[5].row, 3);
  EXPECT_EQ(Lit(signals_[5].fares), (QStringList{"400", "360", "340"}));
}

TEST_F(SimulatorServiceTest, EveryButtonButQuitWaitsWhileTheOptionsDialogIsOpen) {
  ASSERT_TRUE(Call(QStringLiteral("SetRoute"), {QStringLiteral("12"), QStringLiteral("1")}).ok());
  // Disabling the panel directly gives the same state without a dialog that would wait for input.
  simulator_.controlPanel().setEnabled(false);  // what "設定..." does while its dialog is open
  const std::pair<const char*, QVariantList> calls[] = {
      {"SetRoute", {QStringLiteral("12"), QStringLiteral("1")}},
      {"Next", {}},
      {"Back", {}},
      {"SetDisplayCleared", {true}},
      {"SetLateNightFare", {true}},
      {"SetBacklight", {1}},
      {"TapeNext", {}},
  };
  for (const auto& [method, arguments] : calls) {
    const remote::CallResult result = Call(QString::fromUtf8(method), arguments);
    EXPECT_EQ(result.errorName, remote::ErrorDisabled()) << method;
    // TapeNext must name the dialog too, although it would otherwise be refused for want of
    // speech. The check for the disabled panel therefore comes first.
    EXPECT_TRUE(result.errorMessage.contains(QStringLiteral("設定画面"))) << method;
  }
  // Reading the state still works while the buttons are refused. The row is still 1 and the
  // backlight 0, so the refused calls changed nothing.
  EXPECT_EQ(State().value(QStringLiteral("Row")).toInt(), 1);
  EXPECT_EQ(State().value(QStringLiteral("Backlight")).toInt(), 0);
}

TEST_F(SimulatorServiceTest, QuitAsksFirstAndForceEndsWithoutTheQuestion) {
  // The headless question is answered No: the simulator runs on.
  ASSERT_TRUE(Call(QStringLiteral("Quit"), {false}).ok());
  EXPECT_FALSE(simulator_.ended());
  ASSERT_TRUE(Call(QStringLiteral("Quit"), {true}).ok());
  EXPECT_TRUE(simulator_.ended());
}

}  // namespace
