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

void QtEventClock::Sleep(int milliseconds) {
  if (milliseconds <= 0) return;
  if (QCoreApplication::instance() == nullptr) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    return;
  }
  // Repaints and timers go on; clicks and keys stay queued until the pause is over.
  QEventLoop loop;
  QTimer::singleShot(milliseconds, Qt::PreciseTimer, &loop, &QEventLoop::quit);
  loop.exec(QEventLoop::ExcludeUserInputEvents);
}

void QtEventClock::WaitForEvents(int milliseconds) {
  if (milliseconds <= 0) {
    ProcessPendingEvents();
    return;
  }
  if (QCoreApplication::instance() == nullptr) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    return;
  }
  QEventLoop loop;
  QTimer::singleShot(milliseconds, Qt::PreciseTimer, &loop, &QEventLoop::quit);
  loop.exec(QEventLoop::AllEvents);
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
