// The clock-and-pump seam: pending-event processing, blocking pauses, frame waits and the time of
// day.
#pragma once

#include <QDateTime>
#include <QtGlobal>
#include <functional>
#include <memory>

namespace platform {

class EventClock {
 public:
  virtual ~EventClock() = default;

  // One pass over the pending window events; handlers may run (and nest) inside it.
  virtual void ProcessPendingEvents() = 0;

  // A blocking pause: windows may repaint, user input waits until it ends.
  virtual void Sleep(int milliseconds) = 0;

  // Sleeps until an event arrives or `milliseconds` have passed, whichever is first, and handles
  // what woke it in one event pass (the gap between two frames). 0 or less is one pass now.
  virtual void WaitForEvents(int milliseconds) = 0;

  // Monotonic time in nanoseconds, for pacing.
  virtual qint64 MonotonicNanoseconds() const = 0;

  // The local date and time, for the dates and times shown and printed.
  virtual QDateTime CurrentDateTime() const = 0;
};

// The program's clock: real events, real waiting. Waits between frames re-arm one timer of the
// running event loop instead of starting a nested loop and a timer of their own each time.
class QtEventClock final : public EventClock {
 public:
  QtEventClock();
  ~QtEventClock() override;
  void ProcessPendingEvents() override;
  void Sleep(int milliseconds) override;
  void WaitForEvents(int milliseconds) override;
  qint64 MonotonicNanoseconds() const override;
  QDateTime CurrentDateTime() const override;

 private:
  class FrameTimer;
  FrameTimer& frameTimer();
  std::unique_ptr<FrameTimer> frameTimer_;
};

// Virtual time for tests and the headless tool: pauses and waits advance the clock at once.
// Each event pass calls the hook, so a test can run a handler where the program would.
class InstantEventClock final : public EventClock {
 public:
  explicit InstantEventClock(QDateTime start = QDateTime(QDate(2026, 4, 1), QTime(9, 30, 15)))
      : start_(std::move(start)) {}

  void ProcessPendingEvents() override;
  void Sleep(int milliseconds) override;
  void WaitForEvents(int milliseconds) override;
  qint64 MonotonicNanoseconds() const override { return nanoseconds_; }
  QDateTime CurrentDateTime() const override;

  void SetEventHook(std::function<void()> hook) { hook_ = std::move(hook); }
  void Advance(qint64 nanoseconds) { nanoseconds_ += nanoseconds; }

  int eventPasses() const { return eventPasses_; }
  qint64 sleptMilliseconds() const { return sleptMilliseconds_; }

 private:
  QDateTime start_;
  qint64 nanoseconds_ = 0;
  qint64 sleptMilliseconds_ = 0;
  int eventPasses_ = 0;
  std::function<void()> hook_;
};

// True while a QtEventClock pause runs: clicks and keys wait then, and so does whatever else
// stands for them (the outside control's calls).
bool InUserInputPause();

// The clock that controls use unless one is handed to them; the program's is a QtEventClock.
EventClock& DefaultEventClock();
void SetDefaultEventClock(EventClock* clock);  // nullptr restores the real clock

}  // namespace platform
