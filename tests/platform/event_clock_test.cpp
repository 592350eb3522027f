// The instant clock runs pauses and event passes without waiting.
#include "platform/event_clock.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

namespace {

TEST(InstantEventClock, PausesAdvanceVirtualTimeAndEventPassesRunTheHook) {
  platform::InstantEventClock clock(QDateTime(QDate(2026, 12, 20), QTime(23, 59, 59)));
  int hookRuns = 0;
  clock.SetEventHook([&] { ++hookRuns; });
  clock.Sleep(3000);
  clock.WaitForEvents(16);
  clock.ProcessPendingEvents();
  EXPECT_EQ(clock.sleptMilliseconds(), 3000);
  EXPECT_EQ(clock.MonotonicNanoseconds(), 3016'000'000);
  EXPECT_EQ(hookRuns, 2);
  EXPECT_EQ(clock.CurrentDateTime(), QDateTime(QDate(2026, 12, 21), QTime(0, 0, 2, 16)));
}

TEST(QtEventClock, WaitEndsAtItsTimeOrAtTheFirstEventThatArrives) {
  platform::QtEventClock clock;
  clock.ProcessPendingEvents();  // what the application start left queued
  QElapsedTimer elapsed;
  elapsed.start();
  clock.WaitForEvents(30);
  EXPECT_GE(elapsed.elapsed(), 29) << "nothing arrived: the whole wait";

  // An event that arrives is handled in the wait, which then ends long before its time.
  QObject receiver;
  bool handled = false;
  QTimer::singleShot(5, &receiver, [&] { handled = true; });
  elapsed.restart();
  clock.WaitForEvents(2000);
  EXPECT_TRUE(handled);
  EXPECT_LT(elapsed.elapsed(), 1000);
}

TEST(QtEventClock, APauseIsKnownWhileItRunsAndOnlyThen) {
  platform::QtEventClock clock;
  QObject receiver;
  bool inPause = false;
  QTimer::singleShot(5, &receiver, [&] { inPause = platform::InUserInputPause(); });
  EXPECT_FALSE(platform::InUserInputPause());
  clock.Sleep(40);
  EXPECT_TRUE(inPause) << "the timer runs inside the pause and sees it";
  EXPECT_FALSE(platform::InUserInputPause());
  // An event pass of a scroll or a stop display is no pause: input is handled there.
  QTimer::singleShot(0, &receiver, [&] { inPause = platform::InUserInputPause(); });
  clock.WaitForEvents(1000);
  EXPECT_FALSE(inPause);
}

TEST(DefaultEventClock, CanBeReplacedAndRestored) {
  platform::InstantEventClock clock;
  platform::SetDefaultEventClock(&clock);
  EXPECT_EQ(&platform::DefaultEventClock(), &clock);
  platform::SetDefaultEventClock(nullptr);
  EXPECT_NE(&platform::DefaultEventClock(), &clock);
}

}  // namespace
