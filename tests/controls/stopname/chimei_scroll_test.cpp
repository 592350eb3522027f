// Scrolling long names on virtual time: passes, pauses, pacing, and names shown mid-scroll.
#include <gtest/gtest.h>

#include <QImage>
#include <functional>
#include <utility>
#include <vector>

#include "controls/stopname/chimei_ctl_a.h"
#include "controls/stopname/scroll_pacer.h"
#include "platform/event_clock.h"

namespace stopname {
namespace {

const QString kLongName = QStringLiteral("国際展示場正門");           // seven cells, 224 rows
const QString kOtherLongName = QStringLiteral("みなとみらい中央駅");  // nine cells
const QString kShortName = QStringLiteral("港");

// The handler runs at an event pass as a click would, at most once per moment of time: the event
// passes of the handler's own calls come at the same moment and do not run it again, while a
// scroll nested inside it (one that paused or waited for a frame) would.
class ScrollTest : public testing::Test {
 protected:
  ScrollTest() {
    control_.SetEventClock(&clock_);
    clock_.SetEventHook([this] {
      if (!handler_ || clock_.MonotonicNanoseconds() == lastRun_) return;
      lastRun_ = clock_.MonotonicNanoseconds();
      ++depth_;
      maxDepth_ = std::max(maxDepth_, depth_);
      handler_();
      --depth_;
    });
  }

  QImage StripImageOf(const QString& name) {
    ChimeiCtl_A reference;
    reference.DrawChimei(name);
    return reference.Picture1()->image().LogicalImage();
  }

  QImage Strip() const { return Strip(control_); }
  static QImage Strip(const ChimeiCtl_A& control) {
    return control.Picture1()->image().LogicalImage();
  }

  platform::InstantEventClock clock_;
  ChimeiCtl_A control_;
  std::function<void()> handler_;
  qint64 lastRun_ = -1;
  int depth_ = 0;
  int maxDepth_ = 0;
};

TEST_F(ScrollTest, PassEndsWhenTheTopReachesMinus420AtTheFixedStepRate) {
  struct Case {
    qint16 speed;
    qint64 steps;
    bool passSpansFrames;  // at 2000 the whole pass is due within the first frame
  };
  for (const Case c : {Case{5, 16'800, true}, Case{2000, 42, false}}) {
    platform::InstantEventClock clock;
    ChimeiCtl_A control;
    control.SetEventClock(&clock);
    control.SetSpeed(c.speed);
    int lowestTop = 0;
    qint64 passEndNanoseconds = 0;
    clock.SetEventHook([&] {
      lowestTop = std::min(lowestTop, control.Picture1()->Top());
      if (control.LastPassSteps() > 0 && passEndNanoseconds == 0) {
        passEndNanoseconds = clock.MonotonicNanoseconds();
        control.SetChimei(kShortName);
      }
    });
    control.SetChimei(kLongName);

    EXPECT_NEAR(double(control.LastPassSteps()), double(c.steps), 1.0) << "speed " << c.speed;
    if (c.passSpansFrames) {
      EXPECT_LE(lowestTop, -400);
    }
    EXPECT_GT(lowestTop, -420) << "the step that reaches -420 puts the strip back at once";
    // 5,000 steps a second: the pass took its steps' worth of time after the start pause.
    const double seconds = double(passEndNanoseconds) / 1e9 - 1.5;
    EXPECT_NEAR(seconds, double(c.steps) / 5000.0, 0.035) << "speed " << c.speed;
    EXPECT_EQ(clock.sleptMilliseconds(), 1500) << "the pause after the pass is cut short";
  }
}

TEST_F(ScrollTest, PassesRepeatWithTheirPausesUntilANewNameIsShown) {
  control_.SetSpeed(2000);
  control_.SetScrollStartWait(700);
  int passes = 0;
  qint64 lastSteps = 0;
  handler_ = [&] {
    if (clock_.sleptMilliseconds() > 700 * (passes + 1)) ++passes;
    if (passes == 3) control_.SetChimei(kShortName);
    lastSteps = control_.LastPassSteps();
  };
  control_.SetChimei(kLongName);
  EXPECT_EQ(passes, 3);
  EXPECT_EQ(lastSteps, 42);
  EXPECT_EQ(clock_.sleptMilliseconds(), 4 * 700);
}

TEST_F(ScrollTest, ShortNameEndsTheScrollAtOnceWithTheStripAtTheTop) {
  bool shown = false;
  std::vector<int> topsAfter;
  handler_ = [&] {
    if (shown) {
      topsAfter.push_back(control_.Picture1()->Top());
    } else if (control_.Picture1()->Top() <= -50) {
      shown = true;
      control_.SetChimei(kShortName);
      EXPECT_TRUE(control_.StopScroll());
    }
  };
  control_.SetChimei(kLongName);

  ASSERT_TRUE(shown);
  EXPECT_FALSE(control_.IsScrolling());
  EXPECT_EQ(topsAfter, std::vector<int>(topsAfter.size(), 0)) << "the strip never moved again";
  EXPECT_EQ(control_.Picture1()->Top(), 0);
  EXPECT_EQ(control_.Picture1()->geometry(), QRect(0, 0, 37, 192));
  EXPECT_EQ(Strip(), StripImageOf(kShortName));
}

TEST_F(ScrollTest, NewLongNameTakesOverAndTheOldOneNeverMovesAgain) {
  control_.SetScrollStartWait(1000);
  const QImage newer = StripImageOf(kOtherLongName);
  enum class Phase { First, Second, Ended } phase = Phase::First;
  bool takeOverReturned = false;
  qint64 sleptAtTakeOver = 0;
  int previousTop = 0;
  int framesOfNewer = 0;
  bool onlyNewerMoved = true;
  bool neverBackwards = true;
  handler_ = [&] {
    const int top = control_.Picture1()->Top();
    if (phase == Phase::First && top <= -60) {
      phase = Phase::Second;
      sleptAtTakeOver = clock_.sleptMilliseconds();
      control_.SetChimei(kOtherLongName);
      takeOverReturned = true;
      EXPECT_TRUE(control_.IsScrolling()) << "the running scroll carries the newer name on";
      EXPECT_FALSE(control_.StopScroll());
      previousTop = 0;
    } else if (phase == Phase::Second) {
      ++framesOfNewer;
      if (Strip() != newer) onlyNewerMoved = false;
      if (top > previousTop) neverBackwards = false;
      previousTop = top;
      if (top <= -60) {
        phase = Phase::Ended;
        control_.SetChimei(kShortName);
      }
    }
  };
  control_.SetChimei(kLongName);

  EXPECT_TRUE(takeOverReturned);
  EXPECT_EQ(phase, Phase::Ended) << "the caller that started the scroll returns when it ended";
  EXPECT_GT(framesOfNewer, 20);
  EXPECT_TRUE(onlyNewerMoved);
  EXPECT_TRUE(neverBackwards) << "the newer name starts at the top and only moves up";
  EXPECT_EQ(clock_.sleptMilliseconds(), sleptAtTakeOver + 1000) << "its own start pause";
  EXPECT_EQ(control_.Picture1()->Top(), 0);
  EXPECT_FALSE(control_.IsScrolling());
}

TEST_F(ScrollTest, LongNameShownWhileAnotherIsBeingShownStillTakesOver) {
  // During a scroll a long name is shown, and while that call processes events after drawing,
  // a handler shows a third long name: the third is the newest and must be the one that moves.
  int phase = 0;
  bool newestShown = false;
  int newestLowestTop = 0;
  clock_.SetEventHook([&] {
    if (phase == 0 && control_.Picture1()->Top() <= -50) {
      phase = 1;
      control_.SetChimei(QStringLiteral("みなとみらい大通り"));
      phase = 4;
      newestShown = Strip() == StripImageOf(kOtherLongName);
    } else if (phase == 1) {
      phase = 2;  // the event pass before that name is drawn
    } else if (phase == 2) {
      phase = 3;  // the event pass after it is drawn
      control_.SetChimei(kOtherLongName);
    } else if (phase == 4) {
      newestLowestTop = std::min(newestLowestTop, control_.Picture1()->Top());
      if (newestLowestTop > -50) return;
      phase = 5;
      control_.SetChimei(kShortName);
    }
  });
  control_.SetChimei(kLongName);
  EXPECT_TRUE(newestShown);
  EXPECT_LE(newestLowestTop, -50) << "the newest long name scrolled";
  EXPECT_EQ(Strip(), StripImageOf(kShortName));
  EXPECT_FALSE(control_.IsScrolling());
}

TEST_F(ScrollTest, NameShownDuringThePassBeforeDrawingIsNotDrawnOverByTheOlderName) {
  // The press that shows the newer stop is handled in the event pass the older name's call runs
  // before drawing; the older name, short or long, must then neither be drawn nor scroll.
  for (const QString& older : {QStringLiteral("駅前"), kLongName}) {
    platform::InstantEventClock clock;
    ChimeiCtl_A control;
    control.SetEventClock(&clock);
    bool pressed = false;
    int lowestTop = 0;
    bool stopped = false;
    clock.SetEventHook([&] {
      lowestTop = std::min(lowestTop, control.Picture1()->Top());
      if (!pressed) {
        pressed = true;
        control.SetChimei(kShortName);
      } else if (!stopped && control.IsScrolling()) {
        // The older name scrolls after all: end it, so that the test fails instead of hanging.
        stopped = true;
        control.SetChimei(kShortName);
      }
    });
    control.SetChimei(older);
    EXPECT_TRUE(pressed);
    EXPECT_EQ(Strip(control), StripImageOf(kShortName)) << older.toStdString();
    EXPECT_EQ(lowestTop, 0) << older.toStdString() << " scrolled";
    EXPECT_FALSE(control.IsScrolling());
  }
}

TEST_F(ScrollTest, ManyLongNamesInARowDoNotNest) {
  control_.SetSpeed(200);
  control_.SetScrollStartWait(0);
  const QStringList names = {kOtherLongName, kLongName};
  int shown = 0;
  handler_ = [&] {
    if (control_.Picture1()->Top() > -30) return;
    ++shown;
    control_.SetChimei(shown < 200 ? names[shown % 2] : kShortName);
  };
  control_.SetChimei(kLongName);
  EXPECT_EQ(shown, 200);
  EXPECT_EQ(maxDepth_, 1) << "each name took over instead of starting a scroll of its own";
  EXPECT_EQ(Strip(), StripImageOf(kShortName));
}

TEST_F(ScrollTest, EmptyTextClearsButTheRunMovesTheEmptyStripOn) {
  const QImage empty = StripImageOf(QString());
  bool cleared = false;
  int topAtClear = 0;
  int lowestAfter = 0;
  bool stayedEmpty = true;
  handler_ = [&] {
    const int top = control_.Picture1()->Top();
    if (!cleared && top <= -20) {
      cleared = true;
      topAtClear = top;
      control_.SetChimei(QString());
      EXPECT_FALSE(control_.StopScroll());
    } else if (cleared) {
      lowestAfter = std::min(lowestAfter, top);
      if (Strip().copy(0, 0, 37, 192) != empty) stayedEmpty = false;
      if (top <= topAtClear - 40) control_.SetChimei(kShortName);
    }
  };
  control_.SetChimei(kLongName);
  EXPECT_LE(lowestAfter, topAtClear - 40);
  EXPECT_TRUE(stayedEmpty);
  EXPECT_EQ(control_.Picture1()->Top(), 0);
}

TEST_F(ScrollTest, SpeedZeroBecomesOneAtTheStartOfARun) {
  control_.SetSpeed(0);
  QStringList changed;
  QObject::connect(&control_, &ChimeiCtl_A::PropertyChanged,
                   [&](const QString& name) { changed.append(name); });
  handler_ = [&] {
    // A strip that never moves ends the run as well, so the test fails instead of waiting forever.
    if (control_.Picture1()->Top() <= -1 || clock_.MonotonicNanoseconds() > 60'000'000'000) {
      control_.SetChimei(kShortName);
    }
  };
  control_.SetChimei(kLongName);
  EXPECT_EQ(control_.Speed(), 1);
  EXPECT_EQ(changed, QStringList{QStringLiteral("Speed")}) << "set through the property";
}

TEST_F(ScrollTest, WakesOnlyWhenTheStripMovesAndAtMostOncePerFrame) {
  struct Case {
    qint16 speed;
    int pixelsPerWake;  // how far the placed strip moves from one wake to the next
  };
  // Speed 1 moves a pixel every 40 ms: one wake per pixel. Speed 200 moves a pixel a step, 83
  // steps a frame (85 in the 17 whole milliseconds waited): one wake per frame.
  for (const Case c : {Case{1, 1}, Case{200, 84}}) {
    platform::InstantEventClock clock;
    ChimeiCtl_A control;
    control.SetEventClock(&clock);
    control.SetSpeed(c.speed);
    control.SetScrollStartWait(0);
    std::vector<std::pair<qint64, int>> wakes;  // time and placed top at each event pass
    bool ended = false;
    clock.SetEventHook([&] {
      if (ended) return;
      wakes.emplace_back(clock.MonotonicNanoseconds(), control.Picture1()->geometry().top());
      if (control.Picture1()->Top() <= -400) {
        ended = true;
        control.SetChimei(kShortName);
      }
    });
    control.SetChimei(kOtherLongName);
    // The first two passes belong to showing the name, before the scroll starts.
    ASSERT_GT(wakes.size(), 5u);
    for (std::size_t i = 3; i + 1 < wakes.size(); ++i) {
      const auto& [time, top] = wakes[i];
      const auto& [previousTime, previousTop] = wakes[i - 1];
      EXPECT_GE(time - previousTime, 16'000'000) << "speed " << c.speed << " wake " << i;
      EXPECT_NEAR(previousTop - top, c.pixelsPerWake, 2) << "speed " << c.speed << " wake " << i;
    }
  }
}

// The count kept over the wakes must be what looking ahead afresh gives, at every speed, for
// batches that stop short of a move, reach it exactly or overshoot it, and across a speed change.
TEST(MoveLookAhead, CountsDownToWhatAFreshLookAheadGives) {
  for (const qint16 speed : {qint16(1), qint16(3), qint16(5), qint16(7), qint16(200), qint16(-5)}) {
    MoveLookAhead lookAhead;
    double position = -0.3;
    qint16 current = speed;
    for (int wake = 0; wake < 400; ++wake) {
      const qint64 batch = wake % 7 == 0 ? 250 : wake % 3;
      if (wake == 200) current = qint16(current + 2);
      for (qint64 step = 0; step < batch; ++step) position -= current / 200.0;
      ASSERT_EQ(lookAhead.StepsLeft(position, current, batch),
                StepsUntilTopChanges(position, current))
          << "speed " << speed << " wake " << wake;
    }
  }
}

}  // namespace
}  // namespace stopname
