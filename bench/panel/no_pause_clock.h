// The clock of the panel benchmarks: real event passes and painting, no pauses.
#pragma once

#include "platform/event_clock.h"

namespace bench_probe {

// Real event passes and painting, no pauses: the lamp test's three seconds are not what is
// measured.
class NoPauseClock final : public platform::EventClock {
 public:
  void ProcessPendingEvents() override { real_.ProcessPendingEvents(); }
  void Sleep(int) override {}
  void WaitForEvents(int milliseconds) override { real_.WaitForEvents(milliseconds); }
  qint64 MonotonicNanoseconds() const override { return real_.MonotonicNanoseconds(); }
  QDateTime CurrentDateTime() const override { return real_.CurrentDateTime(); }

 private:
  platform::QtEventClock real_;
};

}  // namespace bench_probe
