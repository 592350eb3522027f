// Presses that arrive while a route is set, a name scrolls or a sound plays, on the real windows
// with instant time: "表示消去" leaves the display empty whatever it interrupts, a step waits for
// the display to come back, and "はい" to the quit question ends the process from anywhere.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <functional>

#include "controls/digit/m_degit.h"
#include "controls/stopname/chimei_ctl_a.h"
#include "keypad.h"
#include "panel/control_panel.h"
#include "panel/control_panel_logic.h"
#include "panel/panel_window.h"
#include "panel/simulator.h"

namespace {

// Route 105 from section 3 starts at "ソラミネ空港IC", a name of eight characters that scrolls.
const QString kRoute = QStringLiteral("105");
const QString kLongStartSection = QStringLiteral("3");

// When, counted in the event passes that the program runs, a press is handled.
enum class Moment {
  LampTest,     // the first pass after the lamp test's pause: input waits for it to end
  NameDrawn,    // the strip's pass after it drew the long name, before its scroll starts
  ScrollPause,  // the first pass of the scroll, right after its start pause
  Scrolling,    // a pass in the middle of the scroll's first pass
};

class PressRig {
 public:
  PressRig() {
    platform::SetDefaultEventClock(&clock);
    simulator.Start();
    simulator.options().FareDataDir = QStringLiteral(SRM_SOURCE_DIR "/samples");
    // The scroll's first move comes at once after its pause, so "Scrolling" is a few passes on.
    simulator.controlPanelLogic().SetSpeedBar(2000);
  }
  ~PressRig() { platform::SetDefaultEventClock(nullptr); }

  panel::FrmCtl& ctl() { return simulator.controlPanel(); }
  stopname::ChimeiCtl_A& strip() { return *simulator.panelWindow().ChimeiCtl(); }

  // Sets the route by the keypad; `press` runs once, at `moment`.
  void SetRouteWithPressAt(Moment moment, const std::function<void()>& press) {
    bool pressed = false;
    bool pressing = false;
    int scrollPasses = 0;
    int namePasses = 0;
    clock.SetEventHook([&, moment] {
      if (pressing) return;  // the press's own passes, before it has cleared anything
      if (pressed) {
        AfterPress();
        return;
      }
      const bool lampTestOver = clock.sleptMilliseconds() >= 3000;
      if (strip().IsScrolling()) ++scrollPasses;
      // The strip's two passes for a name: before it draws it, and after.
      if (simulator.ShownStopName() == QStringLiteral("ソラミネ空港IC")) ++namePasses;
      const bool nameDrawn = namePasses == 2;
      const bool now = (moment == Moment::LampTest && lampTestOver) ||
                       (moment == Moment::NameDrawn && nameDrawn && !strip().IsScrolling()) ||
                       (moment == Moment::ScrollPause && scrollPasses == 1) ||
                       (moment == Moment::Scrolling && scrollPasses == 20);
      if (!now) return;
      pressed = pressing = true;
      press();
      pressing = false;
    });
    panel_test::TypeRoute(ctl(), kRoute, kLongStartSection);
    clock.SetEventHook({});
  }

  // Dots shown on a cleared display, and scrolls that had to be ended by the rig.
  int dotsWhileCleared = 0;
  bool endedByRig = false;

  platform::InstantEventClock clock;
  panel::Simulator simulator{panel::SimulatorMode{false, false, &clock}};

 private:
  void AfterPress() {
    if (simulator.controlPanelLogic().state().displayCleared && !endedByRig)
      dotsWhileCleared = std::max(dotsWhileCleared, strip().DotsDrawn());
    // A scroll goes on over the cleared strip until a name is shown; the rig ends it so the case
    // ends, after enough passes to see any dot come back.
    if (strip().IsScrolling() && ++passesAfterPress_ == 400) {
      endedByRig = true;
      strip().SetChimei(QStringLiteral("終点"));
    }
  }
  int passesAfterPress_ = 0;
};

TEST(PressOrder, DisplayClearLeavesTheDisplayEmptyWhateverItInterrupts) {
  struct Case {
    const char* name;
    Moment moment;
    bool scrollRunsOn;  // a scroll already running goes on over the empty strip
  };
  const Case cases[] = {{"DeleteDuringTheLampTest", Moment::LampTest, false},
                        {"DeleteBeforeTheScrollStarts", Moment::NameDrawn, false},
                        {"DeleteDuringTheScrollsStartPause", Moment::ScrollPause, true},
                        {"DeleteWhileTheNameScrolls", Moment::Scrolling, true}};
  for (const Case& c : cases) {
    PressRig rig;
    rig.SetRouteWithPressAt(c.moment, [&] { rig.ctl().DisplayClearButton()->click(); });

    EXPECT_TRUE(rig.simulator.controlPanelLogic().state().displayCleared) << c.name;
    EXPECT_EQ(rig.dotsWhileCleared, 0) << c.name;
    EXPECT_EQ(rig.endedByRig, c.scrollRunsOn) << c.name;
    if (!rig.endedByRig) {
      EXPECT_EQ(rig.strip().DotsDrawn(), 0) << c.name;
    }
    for (int cell = 1; cell <= 84; ++cell) {
      EXPECT_EQ(rig.simulator.panelWindow().Degit(cell)->Value(), QVariant(QString()))
          << c.name << " cell " << cell;
    }
    // Released, the display shows the start stop again and its name scrolls.
    bool scrolled = false;
    rig.clock.SetEventHook([&] {
      if (rig.strip().IsScrolling() && !scrolled) {
        scrolled = true;
        rig.strip().SetChimei(QStringLiteral("終点"));
      }
    });
    rig.ctl().DisplayClearButton()->click();
    rig.clock.SetEventHook({});
    EXPECT_TRUE(scrolled) << c.name;
    EXPECT_EQ(rig.simulator.ShownStopName(), QStringLiteral("ソラミネ空港IC")) << c.name;
    EXPECT_EQ(rig.simulator.panelWindow().Degit(1)->Value().value<qint16>(), 0) << c.name;
    EXPECT_NE(rig.simulator.panelWindow().Degit(3)->Value(), QVariant(QString())) << c.name;
  }
}

// A step pressed while "表示消去" is being pressed in does nothing; one pressed while it is being
// released steps from the stop shown again.
TEST(PressOrder, StepDuringDisplayClear) {
  PressRig rig;
  panel::ControlPanelLogic& logic = rig.simulator.controlPanelLogic();
  rig.SetRouteWithPressAt(Moment::ScrollPause,
                          [&] { rig.strip().SetChimei(QStringLiteral("終点")); });
  ASSERT_EQ(rig.simulator.fareOperation().route().CurStop, 2);

  bool stepped = false;
  rig.clock.SetEventHook([&] {
    if (stepped) return;
    stepped = true;
    rig.ctl().StepButton(1)->click();
  });
  rig.ctl().DisplayClearButton()->click();
  EXPECT_TRUE(stepped);
  EXPECT_EQ(rig.simulator.fareOperation().route().CurStop, 2);
  EXPECT_EQ(rig.strip().DotsDrawn(), 0);

  stepped = false;
  rig.clock.SetEventHook([&] {
    if (!stepped) {
      stepped = true;
      rig.ctl().StepButton(1)->click();  // stop 4, "（高速）": six cells, no scroll
    }
    if (rig.strip().IsScrolling()) rig.strip().SetChimei(QStringLiteral("（高速）"));
  });
  rig.ctl().DisplayClearButton()->click();
  rig.clock.SetEventHook({});
  EXPECT_FALSE(logic.state().displayCleared);
  EXPECT_EQ(rig.simulator.fareOperation().route().CurStop, 3);
  EXPECT_EQ(rig.simulator.ShownStopName(), QStringLiteral("（高速）"));
}

// Answers the next message box with `button` as soon as it is shown.
void AnswerNextMessageBox(QMessageBox::StandardButton button) {
  QTimer::singleShot(0, [button] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) {
      AnswerNextMessageBox(button);  // not shown yet
      return;
    }
    box->button(button)->click();
  });
}

// The settings file as the quit writes it: a line on the error output that the death test reads.
class AnnouncedSettingsFile final : public panel::SettingsFilePort {
 public:
  void LoadIni() override {}
  void SaveIni() override {
    std::fputs("settings written\n", stderr);
    std::fflush(stderr);
  }
};

// A step sound that plays synchronously: the close request is handled as it ends.
class SynchronousCloseSound final : public panel::SoundPlayerPort {
 public:
  std::function<void()> whilePlaying;
  void SndPlay(const QString&, const QString& alias, qint16 sync, qint16) override {
    if (alias == QStringLiteral("S2") && sync != 0 && whilePlaying) whilePlaying();
  }
  void SndCloseAll() override {}
};

// Yes to the quit question ends the process with status 0 once the settings are written, from
// inside the lamp test, a scroll and a synchronous step sound alike; nothing runs after it.
TEST(PressOrderDeathTest, YesToTheQuitQuestionEndsTheProcessFromAnywhere) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Case {
    const char* name;
    Moment moment;
    bool bySyncSound;
  };
  const Case cases[] = {{"QuitDuringTheLampTest", Moment::LampTest, false},
                        {"QuitWhileTheNameScrolls", Moment::Scrolling, false},
                        {"QuitDuringASynchronousStepSound", Moment::LampTest, true}};
  for (const Case& c : cases) {
    const auto quit = [&] {
      PressRig rig;
      AnnouncedSettingsFile file;
      SynchronousCloseSound sound;
      rig.simulator.SetSettingsFile(&file);
      rig.simulator.SetSoundPlayer(&sound);
      rig.simulator.options().StepSound = QStringLiteral("step.wav");
      rig.simulator.options().StepSoundSync = settings::PlayModeChoice::Synchronous;
      const auto close = [&] {
        AnswerNextMessageBox(QMessageBox::Yes);
        rig.ctl().close();
      };
      if (c.bySyncSound) {
        rig.SetRouteWithPressAt(Moment::ScrollPause,
                                [&] { rig.strip().SetChimei(QStringLiteral("終点")); });
        sound.whilePlaying = close;
        rig.ctl().StepButton(1)->click();
      } else {
        rig.SetRouteWithPressAt(c.moment, close);
      }
      std::fputs("still running after the quit\n", stderr);
      std::exit(3);
    };
    EXPECT_EXIT(quit(), ::testing::ExitedWithCode(0), "settings written") << c.name;
  }
}

// The panel window's close box asks the quit question as the control panel's does.
TEST(PressOrder, ClosingThePanelWindowAsksTheQuitQuestion) {
  for (bool answer : {false, true}) {
    platform::InstantEventClock clock;
    panel::Simulator simulator(panel::SimulatorMode{true, answer, &clock});
    simulator.Start();
    simulator.panelWindow().show();
    EXPECT_FALSE(simulator.panelWindow().close()) << answer;
    EXPECT_TRUE(simulator.panelWindow().isVisible()) << answer;
    EXPECT_EQ(simulator.ended(), answer);
  }
}

}  // namespace
