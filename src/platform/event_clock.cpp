// The real and the instant clock.
#include "event_clock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <chrono>
#include <thread>

namespace platform {

void QtEventClock::ProcessPendingEvents() {
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

namespace {

// Runs a nested event loop for `milliseconds`; without an application it simply sleeps.
void RunEventLoopFor(int milliseconds, QEventLoop::ProcessEventsFlags flags) {
  if (QCoreApplication::instance() == nullptr) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    return;
  }
  QEventLoop loop;
  QTimer::singleShot(milliseconds, Qt::PreciseTimer, &loop, &QEventLoop::quit);
  loop.exec(flags);
}

int g_userInputPauses = 0;  // pauses running, nested ones included

}  // namespace

bool InUserInputPause() { return g_userInputPauses > 0; }

void QtEventClock::Sleep(int milliseconds) {
  if (milliseconds <= 0) return;
  // Repaints and timers go on; clicks and keys stay queued until the pause is over.
  ++g_userInputPauses;
  RunEventLoopFor(milliseconds, QEventLoop::ExcludeUserInputEvents);
  --g_userInputPauses;
}

// The timer that ends a wait between frames: made once, with the application as its parent, and
// started again for every wait.
class QtEventClock::FrameTimer {
 public:
  FrameTimer() : timer_(new QTimer(QCoreApplication::instance())) {
    timer_->setSingleShot(true);
    timer_->setTimerType(Qt::PreciseTimer);
  }
  ~FrameTimer() { delete timer_.data(); }
  FrameTimer(const FrameTimer&) = delete;
  FrameTimer& operator=(const FrameTimer&) = delete;

  // False once the application, and the timer with it, is gone.
  bool Usable() const { return !timer_.isNull(); }
  void Start(int milliseconds) { timer_->start(milliseconds); }
  void Stop() { timer_->stop(); }

 private:
  QPointer<QTimer> timer_;
};

QtEventClock::QtEventClock() = default;
QtEventClock::~QtEventClock() = default;

QtEventClock::FrameTimer& QtEventClock::frameTimer() {
  if (!frameTimer_ || !frameTimer_->Usable()) frameTimer_ = std::make_unique<FrameTimer>();
  return *frameTimer_;
}

void QtEventClock::WaitForEvents(int milliseconds) {
  if (milliseconds <= 0 || QCoreApplication::instance() == nullptr) {
    if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    ProcessPendingEvents();
    return;
  }
  // One pass that blocks until something is there to handle: an event, or the timer's expiry.
  FrameTimer& timer = frameTimer();
  timer.Start(milliseconds);
  QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  timer.Stop();
}

qint64 QtEventClock::MonotonicNanoseconds() const {
  static QElapsedTimer since = [] {
    QElapsedTimer t;
    t.start();
    return t;
  }();
  return since.nsecsElapsed();
}

QDateTime QtEventClock::CurrentDateTime() const { return QDateTime::currentDateTime(); }

void InstantEventClock::ProcessPendingEvents() {
  ++eventPasses_;
  if (hook_) hook_();
}

void InstantEventClock::Sleep(int milliseconds) {
  if (milliseconds <= 0) return;
  sleptMilliseconds_ += milliseconds;
  nanoseconds_ += qint64(milliseconds) * 1'000'000;
}

void InstantEventClock::WaitForEvents(int milliseconds) {
  if (milliseconds > 0) nanoseconds_ += qint64(milliseconds) * 1'000'000;
  ProcessPendingEvents();
}

QDateTime InstantEventClock::CurrentDateTime() const {
  return start_.addMSecs(nanoseconds_ / 1'000'000);
}

namespace {
EventClock* g_override = nullptr;
}

EventClock& DefaultEventClock() {
  static QtEventClock real;
  return g_override != nullptr ? *g_override : real;
}

void SetDefaultEventClock(EventClock* clock) { g_override = clock; }

}  // namespace platform
