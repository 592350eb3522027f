// The real and the instant clock.
#include "event_clock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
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

}  // namespace

void QtEventClock::Sleep(int milliseconds) {
  // Repaints and timers go on; clicks and keys stay queued until the pause is over.
  if (milliseconds > 0) RunEventLoopFor(milliseconds, QEventLoop::ExcludeUserInputEvents);
}

void QtEventClock::WaitForEvents(int milliseconds) {
  if (milliseconds <= 0) {
    ProcessPendingEvents();
    return;
  }
  RunEventLoopFor(milliseconds, QEventLoop::AllEvents);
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
