// The outside control's delay: a "next" call until its stop-changed signal, against a round trip
// to a trivial call (reading a property) on the same bus, both through a bus daemon of its own.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDir>
#include <QEventLoop>
#include <memory>

#include "panel/control_panel_logic.h"
#include "panel/simulator.h"
#include "platform/event_clock.h"
#include "remote/remote_client.h"
#include "remote/remote_names.h"
#include "remote/simulator_service.h"
#include "support/private_bus.h"

namespace {

// The simulator without a display on route 12, its object on the private bus.
struct RemoteRig {
  testsupport::PrivateBus bus;
  platform::InstantEventClock clock;
  std::unique_ptr<panel::Simulator> simulator;
  std::unique_ptr<remote::SimulatorService> service;
  QDBusConnection client{QString()};

  bool Start(benchmark::State& state) {
    if (!bus.ok()) {
      state.SkipWithError("dbus-daemon did not start");
      return false;
    }
    platform::SetDefaultEventClock(&clock);
    QDir::setCurrent(QStringLiteral(SRM_SAMPLES_DIR));
    simulator = std::make_unique<panel::Simulator>(panel::SimulatorMode{true, false, &clock});
    simulator->Start();
    panel::ControlPanelLogic& logic = simulator->controlPanelLogic();
    for (int key : {panel::kKeyRoute, 1, 2, panel::kKeySection, 1}) logic.PressKey(key);
    logic.Reset(1);
    for (int i = 0; i < 4; ++i) logic.StepStop(1);  // row 5
    service = std::make_unique<remote::SimulatorService>(
        *simulator, bus.Connect(QStringLiteral("bench-service")));
    if (!service->Register().isEmpty()) {
      state.SkipWithError("the service did not register");
      return false;
    }
    client = bus.Connect(QStringLiteral("bench-client"));
    return true;
  }
  ~RemoteRig() {
    service.reset();
    simulator.reset();
    platform::SetDefaultEventClock(nullptr);
  }
};

QDBusMessage Call(const QString& interface, const QString& method) {
  return QDBusMessage::createMethodCall(remote::ServiceName(), remote::ObjectPath(), interface,
                                        method);
}

// Rows 5 and 6 in turn: a call, then the wait for its signal.
void BM_NextUntilStopChanged(benchmark::State& state) {
  RemoteRig rig;
  if (!rig.Start(state)) return;
  remote::StopChangedListener listener(rig.client);
  if (!listener.Listen()) {
    state.SkipWithError("no subscription to the signal");
    return;
  }
  QEventLoop loop;
  QObject::connect(&listener, &remote::StopChangedListener::stopChanged, &loop, &QEventLoop::quit);
  bool forward = true;
  for (auto _ : state) {
    rig.client.asyncCall(
        Call(remote::InterfaceName(), forward ? QStringLiteral("Next") : QStringLiteral("Back")));
    loop.exec();
    forward = !forward;
  }
}
BENCHMARK(BM_NextUntilStopChanged)->Unit(benchmark::kMicrosecond);

// The reference: the same bus, the same object, a call that only reads a property.
void BM_PropertyRoundTrip(benchmark::State& state) {
  RemoteRig rig;
  if (!rig.Start(state)) return;
  QDBusMessage get = Call(QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
  get.setArguments({remote::InterfaceName(), QStringLiteral("Row")});
  QEventLoop loop;
  for (auto _ : state) {
    QDBusPendingCallWatcher watcher(rig.client.asyncCall(get));
    QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
    loop.exec();
    benchmark::DoNotOptimize(watcher.isError());
  }
}
BENCHMARK(BM_PropertyRoundTrip)->Unit(benchmark::kMicrosecond);

}  // namespace
