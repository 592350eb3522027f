// The control panel window: its layout against the table of places, the keys' outlines, the
// keyboard, and the widgets following the logic's state; on a simulator without a display.
#include "panel/control_panel.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <functional>

#include "controls/stopname/chimei_ctl_a.h"
#include "keypad.h"
#include "panel/panel_view.h"
#include "panel/panel_window.h"
#include "panel/simulator.h"

namespace panel {
namespace {

// Runs the real windows on a started Simulator. The tests act through the widgets that ctl() gives
// out and read the effect from the logic, the fare operation or the panel window.
class ControlPanelTest : public ::testing::Test {
 protected:
  ControlPanelTest() {
    // The default clock points at a member of this fixture. The destructor takes the pointer back
    // in its body, before the members are destroyed, so it does not dangle into the next test.
    platform::SetDefaultEventClock(&clock);
    simulator.Start();
    // Fare files are read when a route is set, so giving the folder after Start is early enough.
    // Route 12 of the samples has 24 stops.
    simulator.options().FareDataDir = QStringLiteral(SRM_SOURCE_DIR "/samples");
  }
  ~ControlPanelTest() override { platform::SetDefaultEventClock(nullptr); }
  FrmCtl& ctl() { return simulator.controlPanel(); }
  // Shortcuts reach only the active window.
  void ShowActive() {
    // ASSERT_TRUE returns from the function it stands in, which is why this helper returns void. A
    // failure here leaves the helper, not the calling test.
    ctl().show();
    ctl().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ctl()));
  }
  // Maps to the coordinates of the window, so a control nested in a group can be compared with
  // places measured from the window's corner.
  QRect InWindow(QWidget* widget) {
    return QRect(widget->mapTo(&ctl(), QPoint(0, 0)), widget->size());
  }

  // Declared before the simulator, which receives its address; members are destroyed in reverse
  // order, so the clock outlives its user.
  platform::InstantEventClock clock;
  Simulator simulator{SimulatorMode{true, false, &clock}};
};

TEST_F(ControlPanelTest, LayoutFollowsTheTableOfPlaces) {
  EXPECT_EQ(ctl().size(), QSize(353, 173));
  EXPECT_EQ(ctl().windowTitle(), QStringLiteral("集中操作盤"));
  struct Place {
    const char* name;
    QWidget* widget;
    QRect rect;
  };
  // The two entry frames share one rectangle, since one lies behind the other. Their top of −4 is
  // above the window's edge, and −4 + 175 = 171 stays within its height of 173.
  const Place places[] = {
      {"list frame", ctl().EntryFrame(0), {2, -4, 133, 175}},
      {"keypad frame", ctl().EntryFrame(1), {2, -4, 133, 175}},
      {"表示消去", ctl().DisplayClearButton(), {142, 5, 85, 25}},
      {"データ戻し", ctl().StepButton(0), {138, 33, 43, 50}},
      {"データ送り", ctl().StepButton(1), {182, 33, 46, 50}},
      {"grpM_Tape", ctl().TapeGroup(), {139, 84, 86, 85}},
      {"バックライト", ctl().BacklightGroup(), {231, 4, 113, 48}},
      {"scroll group", ctl().ScrollGroup(), {230, 52, 115, 94}},
      {"設定...", ctl().OptionsButton(), {230, 150, 56, 20}},
      {"ﾊﾞｰｼﾞｮﾝ", ctl().VersionButton(), {286, 150, 58, 20}},
  };
  for (const Place& place : places) {
    SCOPED_TRACE(place.name);
    EXPECT_EQ(InWindow(place.widget), place.rect);
  }
  // Key 0 is one pixel taller than key 1.
  EXPECT_EQ(ctl().Key(1)->size(), QSize(30, 26));
  EXPECT_EQ(ctl().Key(0)->size(), QSize(30, 27));
  EXPECT_EQ(ctl().StepButton(1)->accessibleName(), QStringLiteral("データ送り"));
  // The fixture sets no tape deck, and the group shows the caption for unusable speech and is
  // disabled.
  EXPECT_EQ(ctl().TapeGroup()->title(), QStringLiteral("音合使用不可"));
  EXPECT_FALSE(ctl().TapeGroup()->isEnabled());
}

TEST_F(ControlPanelTest, KeysHaveTheirRoundedOutline) {
  for (int key = 0; key <= kKeySection; ++key) {
    const QRegion mask = ctl().Key(key)->mask();
    // The rectangle from (2, 2) to (28, 25): a thin margin of the key is cut away.
    EXPECT_FALSE(mask.contains(QPoint(1, 1)));
    EXPECT_FALSE(mask.contains(QPoint(15, 1)));
    // The right and bottom bounds are exclusive: (26, 23) lies inside even with the rounded
    // corner, while x = 28 and y = 25 are already outside.
    EXPECT_TRUE(mask.contains(QPoint(15, 13)));
    EXPECT_TRUE(mask.contains(QPoint(26, 23)));
    EXPECT_FALSE(mask.contains(QPoint(28, 13)));
    EXPECT_FALSE(mask.contains(QPoint(15, 25)));
  }
}

TEST_F(ControlPanelTest, StartsWithTheListFrameInFrontAndTheBarsAtTheirEnds) {
  // Qt keeps the child widgets in stacking order, with later ones on top. The list frame directly
  // after the keypad frame therefore covers it.
  EXPECT_EQ(ctl().EntryFrame(0)->parentWidget()->children().indexOf(ctl().EntryFrame(0)),
            ctl().EntryFrame(0)->parentWidget()->children().indexOf(ctl().EntryFrame(1)) + 1);
  // The bar is reversed: value 1 has the slider position 1 + 2000 − 1 = 2000. Tests must use
  // Value() and SetValue(), because value() of the base class gives the mirrored number.
  EXPECT_EQ(ctl().SpeedBar()->Value(), 1);
  EXPECT_EQ(ctl().SpeedBar()->minimum(), 1);
  EXPECT_EQ(ctl().SpeedBar()->maximum(), 2000);
  EXPECT_EQ(ctl().SpeedBar()->sliderPosition(), 2000);  // the thumb at the right end
  EXPECT_EQ(ctl().IntervalBar()->maximum(), 3000);
  EXPECT_EQ(ctl().IntervalBar()->Value(), 0);
  EXPECT_EQ(ctl().SpeedLabel()->text(), QStringLiteral("1"));
  for (int list = 0; list < kRouteListCount; ++list) {
    // −1 is Qt's row for no current item, so no digit is preselected.
    EXPECT_EQ(ctl().RouteList(list)->currentRow(), -1);
  }
  // Stepping and clearing need a route, and none has been set yet.
  EXPECT_FALSE(ctl().StepButton(0)->isEnabled());
  EXPECT_FALSE(ctl().DisplayClearButton()->isEnabled());
  EXPECT_TRUE(ctl().BacklightButton(0)->isChecked());
}

TEST_F(ControlPanelTest, KeyboardDrivesTheKeypadAndStepping) {
  ShowActive();
  // The double click sends the list frame behind. The digit keys work the keypad only while it is
  // in front, so this comes before the typing.
  QTest::mouseDClick(ctl().EntryFrame(0), Qt::LeftButton, {}, QPoint(120, 100));
  ASSERT_EQ(simulator.controlPanelLogic().state().frontFrame, 1);
  QTest::keyClick(&ctl(), Qt::Key_F1);
  QTest::keyClick(&ctl(), Qt::Key_1);
  QTest::keyClick(&ctl(), Qt::Key_2);
  QTest::keyClick(&ctl(), Qt::Key_F2);
  QTest::keyClick(&ctl(), Qt::Key_1);
  EXPECT_EQ(ctl().RouteDisplay()->text(), QStringLiteral("12"));
  EXPECT_EQ(ctl().SectionDisplay()->text(), QStringLiteral("1"));
  // With the keypad in front, Return sets the route from the two displays.
  QTest::keyClick(&ctl(), Qt::Key_Return);
  EXPECT_EQ(simulator.fareOperation().route().StopCount, 24);
  EXPECT_TRUE(ctl().StepButton(1)->isEnabled());

  // Right and PageDown both step forward, from 0 to 2; Left then goes back to 1.
  QTest::keyClick(&ctl(), Qt::Key_Right);
  QTest::keyClick(&ctl(), Qt::Key_PageDown);
  EXPECT_EQ(simulator.fareOperation().route().CurStop, 2);
  QTest::keyClick(&ctl(), Qt::Key_Left);
  EXPECT_EQ(simulator.fareOperation().route().CurStop, 1);

  // Delete presses the "表示消去" button in, and the second Delete below lets it out again.
  QTest::keyClick(&ctl(), Qt::Key_Delete);
  EXPECT_TRUE(ctl().DisplayClearButton()->isChecked());
  EXPECT_FALSE(ctl().EntryFrame(1)->isEnabled());
  EXPECT_FALSE(ctl().ScrollGroup()->isEnabled());
  EXPECT_FALSE(ctl().StepButton(1)->isEnabled());
  EXPECT_TRUE(ctl().BacklightGroup()->isEnabled());
  EXPECT_TRUE(ctl().OptionsButton()->isEnabled());
  QTest::keyClick(&ctl(), Qt::Key_Right);  // no stepping while cleared
  EXPECT_EQ(simulator.fareOperation().route().CurStop, 1);
  QTest::keyClick(&ctl(), Qt::Key_Delete);
  EXPECT_TRUE(ctl().EntryFrame(1)->isEnabled());
  // The name of the stop at index 1, unmoved by the Right key that was refused while cleared.
  EXPECT_EQ(simulator.ShownStopName(), QStringLiteral("本町"));
}

// Focus arriving with the window's activation, or by the Tab key, makes no digit current: nothing
// is picked (and no key sound plays) until the user picks it.
TEST_F(ControlPanelTest, FocusReachingADigitListPicksNoDigit) {
  ShowActive();
  ctl().RouteList(0)->setFocus(Qt::ActiveWindowFocusReason);
  ctl().SectionList(0)->setFocus(Qt::TabFocusReason);
  // The row in the widget and the entry in the logic are both checked, because a row made current
  // by focus would pass its digit on to the logic as if picked.
  for (int list = 0; list < kRouteListCount; ++list) {
    EXPECT_EQ(ctl().RouteList(list)->currentRow(), -1) << "route list " << list;
    EXPECT_EQ(simulator.controlPanelLogic().state().routeLists[size_t(list)], -1);
  }
  for (int list = 0; list < kSectionListCount; ++list) {
    EXPECT_EQ(ctl().SectionList(list)->currentRow(), -1) << "section list " << list;
    EXPECT_EQ(simulator.controlPanelLogic().state().sectionLists[size_t(list)], -1);
  }
}

TEST_F(ControlPanelTest, DigitKeysLeaveTheHiddenKeypadAloneAndTheListsSetTheRoute) {
  ShowActive();
  // The list frame is in front here, so the digit must not slip into the section of the keypad
  // behind it.
  QTest::keyClick(&ctl(), Qt::Key_7);
  EXPECT_EQ(ctl().SectionDisplay()->text(), QString());
  // A row's number is its digit: row 1 and row 2 in the first two lists give route "12".
  ctl().RouteList(0)->setCurrentRow(1);
  ctl().RouteList(1)->setCurrentRow(2);
  ctl().SectionList(0)->setCurrentRow(1);
  // Button 0 belongs to the list frame and reads the lists; button 1 is the keypad's.
  ctl().ResetButton(0)->click();
  EXPECT_EQ(simulator.fareOperation().route().RouteText, QStringLiteral("12"));
  EXPECT_EQ(simulator.fareOperation().route().StopCount, 24);
}

TEST_F(ControlPanelTest, EnterAndSpacePressTheFocusedButtonWhileTheListFrameIsInFront) {
  ShowActive();
  ctl().BacklightButton(2)->setFocus();
  // Return goes to the window, which has to find the focused button. Space goes directly to the
  // button, since Qt's buttons handle it themselves.
  QTest::keyClick(&ctl(), Qt::Key_Return);
  EXPECT_EQ(simulator.controlPanelLogic().state().backlight, 2);
  ctl().BacklightButton(1)->setFocus();
  QTest::keyClick(ctl().BacklightButton(1), Qt::Key_Space);
  EXPECT_EQ(simulator.controlPanelLogic().state().backlight, 1);
}

TEST_F(ControlPanelTest, ScrollBarsShowTheirValuesAndReachTheStrip) {
  ctl().IntervalBar()->SetValue(250);
  EXPECT_EQ(ctl().IntervalLabel()->text(), QStringLiteral("250"));
  EXPECT_EQ(simulator.panelWindow().ChimeiCtl()->ScrollStartWait(), 250);
  // The strip is handed both values on a move of either bar, so the speed must arrive unchanged.
  EXPECT_EQ(simulator.panelWindow().ChimeiCtl()->Speed(), 1);
}

// The thumb's place on the screen: its left edge in the bar.
int ThumbLeft(QScrollBar* bar) {
  // QScrollBar keeps its own initStyleOption protected, so the option is filled by hand from
  // public getters. The style works out the thumb from the range, page step, position and
  // direction.
  QStyleOptionSlider option;
  option.initFrom(bar);
  option.orientation = bar->orientation();
  option.minimum = bar->minimum();
  option.maximum = bar->maximum();
  option.sliderPosition = bar->sliderPosition();
  option.sliderValue = bar->value();
  option.singleStep = bar->singleStep();
  option.pageStep = bar->pageStep();
  option.upsideDown = bar->invertedAppearance();
  return bar->style()
      ->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar)
      .left();
}

// Whatever moves the thumb, a move to the left raises the value and one to the right lowers it.
TEST_F(ControlPanelTest, ScrollBarThumbAndValueMoveTogether) {
  ShowActive();
  struct Case {
    const char* name;
    std::function<void(ReversedScrollBar*)> move;
    int valueChange;  // +1 raised, −1 lowered
  };
  const auto clickAt = [](ReversedScrollBar* bar, QPoint at) {
    QTest::mouseClick(bar, Qt::LeftButton, {}, at);
  };
  // The arrows are hit three pixels in from the ends. The track is hit four pixels left of the
  // thumb, whose place is measured at the moment of the click.
  const Case cases[] = {
      {"LeftArrow", [&](ReversedScrollBar* bar) { clickAt(bar, QPoint(3, 8)); }, +1},
      {"RightArrow", [&](ReversedScrollBar* bar) { clickAt(bar, QPoint(bar->width() - 3, 8)); },
       -1},
      {"TrackLeftOfTheThumb",
       [&](ReversedScrollBar* bar) { clickAt(bar, QPoint(ThumbLeft(bar) - 4, 8)); }, +1},
      {"HomeKey", [](ReversedScrollBar* bar) { QTest::keyClick(bar, Qt::Key_Home); }, +1},
      {"EndKey", [](ReversedScrollBar* bar) { QTest::keyClick(bar, Qt::Key_End); }, -1},
  };
  for (ReversedScrollBar* bar : {ctl().SpeedBar(), ctl().IntervalBar()}) {
    for (const Case& c : cases) {
      // Starts in the middle to leave room both ways: for the speed bar (1 + 2000) / 2 = 1000. A
      // start at an end would give some of the cases nowhere to go.
      bar->SetValue((bar->minimum() + bar->maximum()) / 2);
      bar->setFocus();
      const int value = bar->Value();
      // Measured before the move, so that the shift on the screen can be compared with the change
      // of the value.
      const int thumb = ThumbLeft(bar);
      c.move(bar);
      EXPECT_EQ(bar->Value() > value ? 1 : -1, c.valueChange) << c.name;
      // A smaller x is a move to the left and must go with a raised value, so both checks share
      // one expected sign.
      EXPECT_EQ(ThumbLeft(bar) < thumb ? 1 : -1, c.valueChange) << c.name;
    }
  }
  ctl().SpeedBar()->SetValue(700);
  EXPECT_EQ(ctl().SpeedLabel()->text(), QStringLiteral("700"));
  EXPECT_EQ(simulator.panelWindow().ChimeiCtl()->Speed(), 700);
}

// With the keypad in front, Tab never reaches a control of the list frame behind it, and the
// other way round.
TEST_F(ControlPanelTest, TabStaysOutOfTheFrameBehind) {
  ShowActive();
  for (int front : {1, 0}) {
    // The argument is the frame to send behind, so 1 − front brings the wanted one forward.
    simulator.controlPanelLogic().SetCtlEntry(1 - front);
    QWidget* behind = ctl().EntryFrame(1 - front);
    EXPECT_FALSE(behind->isVisible());
    for (int press = 0; press < 60; ++press) {
      // The key goes to the widget that has the focus, as real typing would; the window takes it
      // while nothing has the focus.
      QWidget* from = QApplication::focusWidget();
      QTest::keyClick(from != nullptr ? from : &ctl(), Qt::Key_Tab);
      QWidget* focus = QApplication::focusWidget();
      ASSERT_NE(focus, nullptr);
      EXPECT_FALSE(behind->isAncestorOf(focus)) << front << " " << press;
    }
  }
}

// The list frame's controls are built when it first comes to the front; Tab goes through the
// controls in the same order whether the lists were in front at start or came there later.
TEST_F(ControlPanelTest, TabOrderIsTheSameWhicheverFrameCameFirst) {
  for (bool keypadFirst : {false, true}) {
    Simulator started{SimulatorMode{true, false, &clock}};
    // Called before Start, so the simulator comes up with the keypad in front and the lists not
    // yet built.
    if (keypadFirst) started.controlPanelLogic().SetCtlEntry(0);
    started.Start();
    FrmCtl& window = started.controlPanel();
    // No list widget exists as long as its frame has not been in front; the other run has them
    // from the start.
    EXPECT_EQ(window.findChildren<QListWidget*>().isEmpty(), keypadFirst);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Brings the lists forward in the run that began with the keypad, so both runs are compared in
    // the same arrangement.
    started.controlPanelLogic().SetCtlEntry(1);
    ASSERT_TRUE(window.EntryFrame(0)->isVisible()) << keypadFirst;

    QList<QWidget*> expected;
    for (int list = 0; list < kRouteListCount; ++list) expected << window.RouteList(list);
    for (int list = 0; list < kSectionListCount; ++list) expected << window.SectionList(list);
    expected << window.ResetButton(0) << window.DisplayClearButton() << window.StepButton(0)
             << window.StepButton(1);
    for (int button = 0; button < 4; ++button) expected << window.TapeButton(button);
    for (int state = 0; state < 3; ++state) expected << window.BacklightButton(state);
    expected << window.SpeedBar() << window.IntervalBar() << window.LateNightBox()
             << window.OptionsButton() << window.VersionButton()
             << window.findChild<QWidget*>(QStringLiteral("Check4"));
    // From the window on, as its activation looks for the first control to focus.
    const auto tabStop = [&window](QWidget* widget) {
      // isVisibleTo asks whether the widget would show with the window, so children of the frame
      // behind drop out.
      return (widget->focusPolicy() & Qt::TabFocus) && widget->isVisibleTo(&window);
    };
    // The same filter is applied to the expected list and to the chain, so controls that take no
    // Tab cannot make them differ.
    expected.removeIf([&](QWidget* widget) { return !tabStop(widget); });
    QList<QWidget*> chain;
    // Qt's focus chain is a ring; the walk starts after the window and ends on coming round to it.
    for (QWidget* widget = window.nextInFocusChain(); widget != &window;
         widget = widget->nextInFocusChain()) {
      if (tabStop(widget)) chain << widget;
    }
    EXPECT_EQ(chain, expected) << keypadFirst;
  }
}

// Without a display the window is never shown, and its picture (faretool's) still has the lists
// of the frame in front.
TEST_F(ControlPanelTest, TheListsInFrontAreBuiltWithoutTheWindowShown) {
  // Nothing in this test shows the window, so the lists found here were built by Start alone.
  const QList<QListWidget*> lists = ctl().findChildren<QListWidget*>();
  EXPECT_EQ(lists.size(), kRouteListCount + kSectionListCount);
  // isVisible() would be false for children of an unshown window, hence isVisibleTo.
  for (QListWidget* list : lists) EXPECT_TRUE(list->isVisibleTo(&ctl()));
}

// Start-up holds both entry frames hidden until the settings are read; a window activated
// meanwhile ends with its focus on the first control of the frame in front all the same.
TEST_F(ControlPanelTest, ActivatedWhileTheFramesAreHeldTheFocusGoesToTheFrontFrame) {
  for (bool keypadFront : {false, true}) {
    Simulator started{SimulatorMode{true, false, &clock}};
    started.Start();
    FrmCtl& window = started.controlPanel();
    // Start has ended its own hold by now; holding again lets the activation happen while both
    // frames are hidden.
    window.HoldEntryFrames(true);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // The front frame changes during the hold, and releasing has to respect the newer choice when
    // it places the focus.
    if (keypadFront) started.controlPanelLogic().SetCtlEntry(0);
    window.HoldEntryFrames(false);
    QWidget* first =
        keypadFront ? static_cast<QWidget*>(window.Key(kKeyRoute)) : window.RouteList(0);
    EXPECT_EQ(QApplication::focusWidget(), first) << keypadFront;
  }
}

TEST_F(ControlPanelTest, BacklightButtonsRecolourTheLabels) {
  // Button 1 is checked on label 1 and button 0 on label 84, so both ends of the label set are
  // seen to take the new colour.
  ctl().BacklightButton(1)->click();
  EXPECT_EQ(simulator.panelWindow().Labels()[1].color, 0x0000C000u);
  ctl().BacklightButton(0)->click();
  EXPECT_EQ(simulator.panelWindow().Labels()[84].color, 0x00008000u);
}

}  // namespace
}  // namespace panel

namespace panel {
namespace {

// A tape deck with speech, whose buttons only count their presses.
class CountingTapeDeck final : public TapeDeckPort {
 public:
  // The buttons add to one list, so the order of the presses can be read from it as well as their
  // number.
  QStringList presses;
  bool SpeechCheck() override { return true; }
  void SpeechRelease() override {}
  bool TapeLoad(const QString&, const QString&) override { return true; }
  void TapeNext() override { presses << QStringLiteral("送り"); }
  void TapeBack() override { presses << QStringLiteral("戻し"); }
  void TapeStop() override { presses << QStringLiteral("■"); }
  void TapeAdjust() override { presses << QStringLiteral("調整"); }
  qint32 TapePos() const override { return 0; }
  // 0 keeps the tape keys from stepping the fares, so the stop index in the keyboard test moves by
  // the stepping keys alone.
  qint16 TapeStepFlag(qint32) const override { return 0; }
};

// One keyboard map: every key works the same from the control panel and from the fare panel
// window, and each control it presses names its key in its tooltip.
TEST(KeyboardMap, EveryKeyWorksFromEitherWindow) {
  for (const bool fromPanelWindow : {false, true}) {
    SCOPED_TRACE(fromPanelWindow ? "panel window" : "control panel");
    // This test has no fixture, so it sets the default clock itself. The inner block ends the
    // simulator and its windows before the clock is taken back at the bottom of the loop.
    platform::InstantEventClock clock;
    platform::SetDefaultEventClock(&clock);
    {
      // Declared before the simulator that is given its address, so it is destroyed after it.
      CountingTapeDeck tape;
      Simulator simulator{SimulatorMode{true, false, &clock}};
      simulator.SetTapeDeck(&tape);
      simulator.Start();
      simulator.options().FareDataDir = QStringLiteral(SRM_SOURCE_DIR "/samples");
      FrmCtl& ctl = simulator.controlPanel();
      PanelWindow& window = simulator.panelWindow();
      PanelView view(window, ctl, QString());
      ctl.show();
      window.show();
      QWidget* target = fromPanelWindow ? static_cast<QWidget*>(&window) : &ctl;
      target->activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(target));
      // The state and the route are held by reference, so the conditions in the table see the
      // values left by the latest key.
      const ControlPanelState& state = simulator.controlPanelLogic().state();
      const fare::RouteState& route = simulator.fareOperation().route();
      const auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(target, key, modifiers);
      };

      simulator.controlPanelLogic().SetCtlEntry(0);  // the keypad in front
      for (Qt::Key key : {Qt::Key_F1, Qt::Key_1, Qt::Key_2, Qt::Key_F2, Qt::Key_1}) press(key);
      EXPECT_EQ(state.routeDisplay, QStringLiteral("12"));
      EXPECT_EQ(state.sectionDisplay, QStringLiteral("1"));
      press(Qt::Key_Return);
      EXPECT_EQ(route.StopCount, 24);
      struct Case {
        const char* name;
        Qt::Key key;
        std::function<bool()> done;
      };
      // The rows run in this order and build on each other: the stop goes 0, 1, 2, 1, 0 and the
      // tape presses pile up. F8 comes after F9 and F10, because state 0 would prove nothing at
      // the start. Delete is last, as clearing blocks the stepping.
      const Case cases[] = {
          {"Right", Qt::Key_Right, [&] { return route.CurStop == 1; }},
          {"PageDown", Qt::Key_PageDown, [&] { return route.CurStop == 2; }},
          {"Left", Qt::Key_Left, [&] { return route.CurStop == 1; }},
          {"PageUp", Qt::Key_PageUp, [&] { return route.CurStop == 0; }},
          {"F3", Qt::Key_F3, [&] { return state.lateNightFare; }},
          {"F6", Qt::Key_F6, [&] { return tape.presses.join(' ') == QStringLiteral("送り"); }},
          {"F5", Qt::Key_F5, [&] { return tape.presses.join(' ') == QStringLiteral("送り 戻し"); }},
          {"F7", Qt::Key_F7, [&] { return tape.presses.size() == 3 && tape.presses[2] == "■"; }},
          {"F9", Qt::Key_F9, [&] { return state.backlight == 1; }},
          {"F10", Qt::Key_F10, [&] { return state.backlight == 2; }},
          {"F8", Qt::Key_F8, [&] { return state.backlight == 0; }},
          {"Delete", Qt::Key_Delete, [&] { return state.displayCleared; }},
      };
      for (const Case& c : cases) {
        press(c.key);
        EXPECT_TRUE(c.done()) << c.name;
      }
      press(Qt::Key_Right);  // no stepping while the display is cleared
      // PageUp had brought the stop back to 0, so a step that got through would show as 1.
      EXPECT_EQ(route.CurStop, 0);
      press(Qt::Key_Q, Qt::ControlModifier);  // the question, answered No here
      EXPECT_FALSE(simulator.ended());
      EXPECT_TRUE(ctl.isVisible());
    }
    platform::SetDefaultEventClock(nullptr);
  }
}

// The controls Tab can reach while both frames have been in front once and a route is set.
QList<QWidget*> FocusableControls(FrmCtl& ctl) {
  QList<QWidget*> controls;
  for (QWidget* widget : ctl.findChildren<QWidget*>()) {
    // Controls that are disabled or sit in the frame behind are left out, so the result depends on
    // which frame is in front and whether a route is set.
    if ((widget->focusPolicy() & Qt::TabFocus) && widget->isVisibleTo(&ctl) &&
        widget->isEnabled()) {
      controls << widget;
    }
  }
  return controls;
}

// Every control Tab reaches shows the orange frame around it, drawn over whatever the control
// paints itself, and has a name for a screen reader.
TEST_F(ControlPanelTest, EveryControlShowsTheFocusFrameAndHasAnAccessibleName) {
  ShowActive();
  // A route enables the step and clear buttons, which would otherwise be missing from the controls
  // under test.
  panel_test::TypeRoute(ctl(), QStringLiteral("12"), QStringLiteral("1"));
  for (int front : {1, 0}) {
    // Both frames take their turn in front, so the lists and the keypad keys are both covered.
    simulator.controlPanelLogic().SetCtlEntry(1 - front);
    const QList<QWidget*> controls = FocusableControls(ctl());
    EXPECT_GT(controls.size(), 15);
    for (QWidget* control : controls) {
      const std::string name = control->metaObject()->className() + std::string(" ") +
                               control->accessibleName().toStdString();
      QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
      ASSERT_NE(accessible, nullptr) << name;
      EXPECT_FALSE(accessible->text(QAccessible::Name).isEmpty()) << name;

      // The focus is given with the reason that Tab would give, and the ring has to move to the
      // control at once.
      control->setFocus(Qt::TabFocusReason);
      const FocusRing& ring = *ctl().FocusFrame();
      EXPECT_EQ(ring.Target(), control) << name;
      EXPECT_TRUE(ring.isVisible()) << name;
      const QRect frame = ring.Frame();
      EXPECT_TRUE(frame.contains(QRect(control->mapTo(&ctl(), QPoint(0, 0)), control->size())))
          << name;
      // The picture is in device pixels, so the frame's corner is multiplied by the pixel ratio
      // before it is looked up.
      const QImage shown = ctl().grab().toImage();
      const QPoint corner = frame.topLeft() * shown.devicePixelRatio();
      // The frame of a control at the window's edge may begin outside the picture; such a corner
      // has no pixel to compare.
      if (QRect(QPoint(0, 0), shown.size()).contains(corner)) {
        // The mask drops the alpha byte, leaving the red, green and blue that kColor holds.
        EXPECT_EQ(shown.pixel(corner) & 0xFFFFFF, FocusRing::kColor) << name;
      }
    }
  }
  // With the focus on the window itself no control is framed: the ring must let go of its target
  // and hide.
  ctl().setFocus();
  EXPECT_EQ(ctl().FocusFrame()->Target(), nullptr);
  EXPECT_FALSE(ctl().FocusFrame()->isVisible());
}

// The late-night tick shows on the black group; the keypad keys and the lists look switched off
// while "表示消去" is in.
TEST_F(ControlPanelTest, TheTickShowsAndClearedControlsLookDisabled) {
  // Collects the different colours of a widget's picture without their alpha, so a test can ask
  // whether a colour occurs wherever it is drawn.
  const auto colours = [](QWidget* widget) {
    const QImage image = widget->grab().toImage();
    QSet<QRgb> seen;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) seen << (image.pixel(x, y) & 0xFFFFFF);
    return seen;
  };
  const QSet<QRgb> unticked = colours(ctl().LateNightBox());
  ctl().LateNightBox()->setChecked(true);
  EXPECT_TRUE(colours(ctl().LateNightBox()).contains(0xFF8000));
  // Taken before the tick was set: the colour comes from the tick and is not part of the box
  // itself.
  EXPECT_FALSE(unticked.contains(0xFF8000));

  panel_test::TypeRoute(ctl(), QStringLiteral("12"), QStringLiteral("1"));
  simulator.controlPanelLogic().SetCtlEntry(1);  // the lists in front
  // The keypad is behind the lists now, but grab() also draws a widget that is not on the screen.
  const QImage keyEnabled = ctl().Key(1)->grab().toImage();
  const QImage listEnabled = ctl().RouteList(0)->grab().toImage();
  // Possible because the route typed above has enabled the button.
  ctl().DisplayClearButton()->click();
  EXPECT_NE(ctl().Key(1)->grab().toImage(), keyEnabled);
  EXPECT_NE(ctl().RouteList(0)->grab().toImage(), listEnabled);
  const QImage key = ctl().Key(1)->grab().toImage();
  EXPECT_EQ(key.pixel(key.rect().center() + QPoint(8, 0)) & 0xFFFFFF, 0x8A8A8Au);
}

// The two windows ask the window manager for no minimise or maximise button.
TEST_F(ControlPanelTest, NeitherWindowHasAMinimiseOrMaximiseButton) {
  for (QWidget* window :
       {static_cast<QWidget*>(&ctl()), static_cast<QWidget*>(&simulator.panelWindow())}) {
    const Qt::WindowFlags flags = window->windowFlags();
    // Qt adds the platform's usual title bar buttons unless one of these two hints is set, so the
    // lack of the button hints checked next is not enough by itself.
    EXPECT_TRUE(flags & (Qt::CustomizeWindowHint | Qt::FramelessWindowHint));
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  }
}

// The fare panel tells a screen reader the stop name and the fares it shows.
TEST_F(ControlPanelTest, ThePanelWindowReadsOutTheStopAndItsFares) {
  panel_test::TypeRoute(ctl(), QStringLiteral("12"), QStringLiteral("1"));
  // One step on from section 1, so the text must belong to the second stop and not to the one
  // first shown.
  ctl().StepButton(1)->click();
  QAccessibleInterface* accessible =
      QAccessible::queryAccessibleInterface(&simulator.panelWindow());
  ASSERT_NE(accessible, nullptr);
  const QString text = accessible->text(QAccessible::Description);
  EXPECT_TRUE(text.startsWith(QStringLiteral("停留所：") + simulator.ShownStopName()))
      << text.toStdString();
  // Fares are read out as the full-width label number followed by the amount: label 1 costs 180
  // and label 2 costs 170 at this stop.
  EXPECT_TRUE(text.contains(QStringLiteral("運賃：１ 180、２ 170"))) << text.toStdString();
  EXPECT_EQ(accessible->text(QAccessible::Name), simulator.panelWindow().windowTitle());
}

TEST_F(ControlPanelTest, EveryKeyIsNamedInItsControlsToolTip) {
  // Tape button 0 is back and 1 is forward, so F5 and F6 lie in the order of the buttons. The
  // fourth tape button has no key and is not listed.
  const std::pair<QAbstractButton*, const char*> controls[] = {
      {ctl().Key(kKeyRoute), "(F1)"},        {ctl().Key(kKeySection), "(F2)"},
      {ctl().ResetButton(1), "(Enter)"},     {ctl().StepButton(1), "(→ / PageDown)"},
      {ctl().StepButton(0), "(← / PageUp)"}, {ctl().DisplayClearButton(), "(Delete)"},
      {ctl().LateNightBox(), "(F3)"},        {ctl().TapeButton(0), "(F5)"},
      {ctl().TapeButton(1), "(F6)"},         {ctl().TapeButton(2), "(F7)"},
      {ctl().BacklightButton(0), "(F8)"},    {ctl().BacklightButton(1), "(F9)"},
      {ctl().BacklightButton(2), "(F10)"},
  };
  for (const auto& [control, key] : controls) {
    // Just the end of the tooltip is compared, so its wording before the key may change. The
    // arrows are not ASCII, hence fromUtf8.
    EXPECT_TRUE(control->toolTip().endsWith(QString::fromUtf8(key)))
        << control->toolTip().toStdString();
  }
}

}  // namespace
}  // namespace panel
