// The simulator end to end on the bundled samples: start-up, route setting through the keypad,
// stepping, late-night fares, the quit question, and the whole panel against a baseline picture.
#include "panel/simulator.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include "controls/digit/m_degit.h"
#include "controls/stopname/chimei_ctl_a.h"
#include "keypad.h"
#include "lighting/panel_picture.h"
#include "panel/control_panel.h"
#include "panel/control_panel_logic.h"
#include "panel/panel_window.h"
#include "ticket/ticket_preview.h"

namespace {

class SimulatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetDefaultEventClock(&clock);
    simulator = std::make_unique<panel::Simulator>(panel::SimulatorMode{true, false, &clock});
    simulator->Start();
    simulator->options().FareDataDir = QStringLiteral(SRM_SOURCE_DIR "/samples");
  }
  void TearDown() override {
    simulator.reset();
    platform::SetDefaultEventClock(nullptr);
  }

  // The keypad frame, as the user types on it: "系統", route, "区間", section, "リセット".
  void SetRoute(const QString& route, const QString& section) {
    panel_test::TypeRoute(simulator->controlPanel(), route, section);
  }
  qint16 Cell(int cell) { return simulator->panelWindow().Degit(cell)->Value().value<qint16>(); }

  platform::InstantEventClock clock;
  std::unique_ptr<panel::Simulator> simulator;
};

TEST_F(SimulatorTest, StartUpPreparesBothWindows) {
  panel::PanelWindow& window = simulator->panelWindow();
  EXPECT_EQ(window.windowTitle(), QStringLiteral("ソラミネ - 型番:") + panel::ModelName());
  EXPECT_EQ(window.pos(), QPoint(0, 0));
  EXPECT_FALSE(window.mask().isEmpty());
  EXPECT_FALSE(window.Picture().isNull());
  // The model's defaults: numbers on, style 0, the OFF colour, the three built-in states alike.
  EXPECT_EQ(window.Labels()[1].caption, QStringLiteral("１"));
  EXPECT_EQ(window.Labels()[84].color, 0x00008000u);
  lighting::Backlight& backlight = simulator->backlight();
  EXPECT_EQ(backlight.imgRes[1].cacheKey(), backlight.imgRes[0].cacheKey());
  EXPECT_EQ(backlight.imgRes[2].cacheKey(), backlight.imgRes[0].cacheKey());
  for (int cell = 1; cell <= 84; ++cell)
    EXPECT_EQ(window.Degit(cell)->Value(), QVariant(QString()));
}

TEST_F(SimulatorTest, RouteFromTheKeypadThenStepping) {
  SetRoute(QStringLiteral("00012"), QStringLiteral("1"));
  EXPECT_EQ(clock.sleptMilliseconds(), 3000);  // the lamp test
  EXPECT_EQ(simulator->fareOperation().route().StopCount, 24);
  EXPECT_EQ(Cell(1), 170);
  EXPECT_GT(simulator->panelWindow().ChimeiCtl()->DotsDrawn(), 0);

  panel::FrmCtl& ctl = simulator->controlPanel();
  ctl.StepButton(1)->click();
  ctl.StepButton(1)->click();
  EXPECT_EQ(simulator->fareOperation().route().CurStop, 2);
  EXPECT_EQ(Cell(1), 200);  // ticket 1 at stop 3
  EXPECT_EQ(Cell(3), 170);

  ctl.LateNightBox()->setChecked(true);
  ctl.StepButton(0)->click();
  EXPECT_EQ(Cell(1), 360);  // late night: 180 doubled
}

// Each change is a signal: a listener connected beside the simulator's own wiring hears it, and
// the windows still show it.
TEST_F(SimulatorTest, TwoListenersBothHearEachChange) {
  panel::FrmCtl& ctl = simulator->controlPanel();
  panel::ControlPanelLogic& logic = simulator->controlPanelLogic();
  panel::PanelWindow& window = simulator->panelWindow();
  int stateChanges = 0;
  QList<int> shownToEvents;
  QList<int> shownToSecond;
  QList<bool> dialogShown;
  QObject listener;  // ends its connections before what they write to goes
  QObject::connect(&logic, &panel::ControlPanelLogic::StateChanged, &listener,
                   [&] { ++stateChanges; });
  QObject::connect(&simulator->events(), &panel::SimulatorEvents::stopShown, &listener,
                   [&](int row) { shownToEvents << row; });
  QObject::connect(&simulator->fareOperation(), &fare::FareOperation::StopShown, &listener,
                   [&](qint16 row) { shownToSecond << row; });
  QObject::connect(&window, &panel::PanelWindow::FormatDialogShown, &listener,
                   [&](bool shown) { dialogShown << shown; });

  logic.PressKey(panel::kKeyRoute);
  logic.PressKey(1);
  EXPECT_EQ(stateChanges, 2);
  EXPECT_EQ(ctl.RouteDisplay()->text(), QStringLiteral("1"));

  SetRoute(QStringLiteral("12"), QStringLiteral("1"));
  ctl.StepButton(1)->click();
  EXPECT_EQ(shownToEvents, (QList<int>{1, 2}));
  EXPECT_EQ(shownToSecond, shownToEvents);

  bool controlPanelEnabledInDialog = true;
  window.showSetDlg = [&](digit::M_Degit&) {
    controlPanelEnabledInDialog = ctl.isEnabled();
    return qint32(2);
  };
  window.FormatCellsLike(10);
  window.showSetDlg = nullptr;
  EXPECT_FALSE(controlPanelEnabledInDialog);
  EXPECT_TRUE(ctl.isEnabled());
  EXPECT_EQ(dialogShown, (QList<bool>{true, false}));
}

// Without a display the picture error is collected like every other message, and the picture
// shown stays.
TEST_F(SimulatorTest, APanelPictureThatCannotBeReadIsCollectedAsAMessage) {
  QTemporaryDir folder;
  const QString broken = folder.filePath(QStringLiteral("on1.bmp"));
  QFile file(broken);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(QByteArray(512, '\x37'));
  file.close();
  settings::Options& options = simulator->options();
  options.PanelAssign = settings::PanelAssignChoice::Individual;
  options.PanelSource[1] = settings::PanelSourceChoice::UserPicture;
  options.PanelFile[1] = broken;
  const qint64 shown = simulator->panelWindow().Picture().cacheKey();
  simulator->controlPanelLogic().SelectBacklight(1);
  EXPECT_EQ(simulator->messages(), QStringList{lighting::PictureErrorText(481)});
  EXPECT_EQ(simulator->panelWindow().Picture().cacheKey(), shown);
}

TEST_F(SimulatorTest, QuitAnsweredNoKeepsRunning) {
  simulator->controlPanel().close();
  EXPECT_FALSE(simulator->ended());
  EXPECT_TRUE(simulator->controlPanel().isEnabled());
}

TEST(SimulatorQuit, QuitAnsweredYesEndsTheProgram) {
  platform::InstantEventClock clock;
  panel::Simulator simulator(panel::SimulatorMode{true, true, &clock});
  simulator.Start();
  simulator.controlPanel().close();
  EXPECT_TRUE(simulator.ended());
  EXPECT_EQ(simulator.ShownStopName(), QString());
}

// A step press handled inside a stop display, in its own event pass or in the one the strip runs
// before drawing: the panel ends on the newer stop's fares and name, and the older name, short or
// long, is not drawn over it and does not scroll.
TEST(SimulatorNesting, NewerStopShownInsideAStopDisplayKeepsItsFaresAndName) {
  struct Case {
    const char* name;
    qint16 olderRow;  // route 12: row 5 "営業所前", row 9 "ニュータウン中央" (eight characters)
    int pass;  // the event pass, counted from the older display's start, of the press
  };
  const Case cases[] = {{"ShortOlderNameStopDisplayPass", 5, 1},
                        {"ShortOlderNameStripPass", 5, 2},
                        {"LongOlderNameStopDisplayPass", 9, 1},
                        {"LongOlderNameStripPass", 9, 2}};
  constexpr qint16 kNewerRow = 4;  // "中央病院"
  for (const Case& c : cases) {
    platform::InstantEventClock clock;
    platform::SetDefaultEventClock(&clock);
    {
      panel::Simulator simulator(panel::SimulatorMode{false, false, &clock});
      simulator.Start();
      simulator.options().FareDataDir = QStringLiteral(SRM_SOURCE_DIR "/samples");
      panel::ControlPanelLogic& logic = simulator.controlPanelLogic();
      for (int key : {panel::kKeyRoute, 1, 2, panel::kKeySection, 1}) logic.PressKey(key);
      logic.Reset(1);
      stopname::ChimeiCtl_A& strip = *simulator.panelWindow().ChimeiCtl();
      fare::FareOperation& operation = simulator.fareOperation();

      int passes = 0;
      bool scrolled = false;
      bool stopped = false;
      clock.SetEventHook([&] {
        ++passes;
        if (passes == c.pass) operation.DispData(kNewerRow);
        if (strip.IsScrolling() && !stopped) {
          // An older long name that scrolls after all is ended, so the case fails, not hangs.
          scrolled = true;
          stopped = true;
          strip.SetChimei(QStringLiteral("終点"));
        }
      });
      operation.DispData(c.olderRow);
      clock.SetEventHook({});
      const QImage shown = strip.Picture1()->image().LogicalImage();

      EXPECT_FALSE(scrolled) << c.name;
      EXPECT_EQ(simulator.ShownStopName(), QStringLiteral("中央病院")) << c.name;
      for (int cell = 1; cell <= 84; ++cell) {
        EXPECT_EQ(simulator.panelWindow().Degit(cell)->Value().value<qint16>(),
                  operation.dataIo().FareTable(kNewerRow).fare(cell))
            << c.name << " cell " << cell;
      }
      operation.DispData(kNewerRow);
      EXPECT_EQ(shown, strip.Picture1()->image().LogicalImage()) << c.name;
    }
    platform::SetDefaultEventClock(nullptr);
  }
}

// The whole panel at one stop, against a baseline picture. SRM_REBASELINE=1 writes the baseline
// anew on purpose; a mismatch saves the picture taken beside the test program for a look.
TEST_F(SimulatorTest, PanelAtAStopMatchesItsBaselinePicture) {
  SetRoute(QStringLiteral("12"), QStringLiteral("5"));
  simulator->controlPanel().StepButton(1)->click();  // 県立図書館: five characters, no scroll
  const QImage taken =
      simulator->panelWindow().grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(taken.size(), QSize(938, 284));

  const QString baseline =
      QStringLiteral(SRM_SOURCE_DIR "/tests/panel/golden/panel-route12-stop6.png");
  if (qEnvironmentVariableIsSet("SRM_REBASELINE")) {
    ASSERT_TRUE(taken.save(baseline));
    GTEST_SKIP() << "baseline written";
  }
  const QImage expected = QImage(baseline).convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(expected.isNull()) << "no baseline; run with SRM_REBASELINE=1";
  int differing = 0;
  for (int y = 0; y < taken.height(); ++y) {
    for (int x = 0; x < taken.width(); ++x) differing += taken.pixel(x, y) != expected.pixel(x, y);
  }
  // Saved beside the test program, in the build tree, whatever folder the test runs in.
  const QString actual =
      QCoreApplication::applicationDirPath() + QStringLiteral("/panel-route12-stop6.actual.png");
  if (differing != 0) taken.save(actual);
  EXPECT_EQ(differing, 0) << "pixels differ from the baseline; see " << actual.toStdString();
}

TEST_F(SimulatorTest, EveryStopDrawsTheTicketIntoTheControlPanelsPreview) {
  ticket::TicketPreview& preview = simulator->ticketPreview();
  panel::FrmCtl& ctl = simulator->controlPanel();
  preview.Check4()->click();
  EXPECT_EQ(ctl.width(), panel::kControlPanelSize.width() + ticket::kPreviewAreaWidth)
      << "the window widens by the preview area";
  EXPECT_EQ(preview.Pane()->parentWidget(), &ctl);

  auto ink = [&preview] {
    const QImage& image = preview.Surface();
    int dark = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) dark += qGray(image.pixel(x, y)) < 128;
    }
    return dark;
  };
  simulator->options().UseSeiriPrev = settings::kCheckOn;
  simulator->options().SeiriPlgFile =
      QStringLiteral(SRM_SOURCE_DIR "/samples/tickets/seiriken.4SP");
  SetRoute(QStringLiteral("12"), QStringLiteral("1"));
  EXPECT_GT(ink(), 500);

  // With the preview off, a step still clears the picture, which then stays blank.
  simulator->options().UseSeiriPrev = settings::kCheckOff;
  ctl.StepButton(1)->click();
  EXPECT_EQ(ink(), 0);
}

}  // namespace
