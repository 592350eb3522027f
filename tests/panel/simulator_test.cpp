// The simulator end to end on the bundled samples: route setting, stepping, late-night fares.
#include "panel/simulator.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>

#include "controls/digit/m_degit.h"
#include "controls/stopname/chimei_ctl_a.h"
#include "panel/control_panel.h"
#include "panel/panel_window.h"

namespace {

class SimulatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetDefaultEventClock(&clock);
    previous = QDir::currentPath();
    QDir::setCurrent(QStringLiteral(SRM_SOURCE_DIR "/samples"));
    simulator = std::make_unique<panel::Simulator>();
  }
  void TearDown() override {
    simulator.reset();
    QDir::setCurrent(previous);
    platform::SetDefaultEventClock(nullptr);
  }

  void Enter(const QString& route, const QString& section) {
    auto edits = simulator->controlPanel().findChildren<QLineEdit*>();
    ASSERT_EQ(edits.size(), 2);
    edits[0]->setText(route);
    edits[1]->setText(section);
  }
  QPushButton* Button(const QString& caption) {
    for (auto* button : simulator->controlPanel().findChildren<QPushButton*>()) {
      if (button->text() == caption) return button;
    }
    return nullptr;
  }
  qint16 Cell(int cell) { return simulator->panelWindow().Degit(cell)->Value().value<qint16>(); }

  platform::InstantEventClock clock;
  QString previous;
  std::unique_ptr<panel::Simulator> simulator;
};

TEST_F(SimulatorTest, ResetLoadsTheSampleRouteAndStepsThroughIt) {
  EXPECT_FALSE(Button(QStringLiteral("データ送り"))->isEnabled());
  Enter(QStringLiteral("00012"), QStringLiteral("1"));
  Button(QStringLiteral("リセット"))->click();
  EXPECT_EQ(clock.sleptMilliseconds(), 3000);  // the lamp test
  EXPECT_EQ(simulator->fareOperation().route().StopCount, 24);
  EXPECT_EQ(Cell(1), 170);
  EXPECT_GT(simulator->panelWindow().ChimeiCtl()->DotsDrawn(), 0);

  ASSERT_TRUE(Button(QStringLiteral("データ送り"))->isEnabled());
  Button(QStringLiteral("データ送り"))->click();
  Button(QStringLiteral("データ送り"))->click();
  EXPECT_EQ(simulator->fareOperation().route().CurStop, 2);
  EXPECT_EQ(Cell(1), 200);  // ticket 1 at stop 3
  EXPECT_EQ(Cell(3), 170);

  simulator->controlPanel().findChild<QCheckBox*>()->setChecked(true);
  Button(QStringLiteral("データ戻し"))->click();
  EXPECT_EQ(Cell(1), 360);  // late night: 180 doubled
}

// The whole panel at one stop, against a baseline picture. SRM_REBASELINE=1 writes the baseline
// anew on purpose; a mismatch saves the picture taken beside the test for a look.
TEST_F(SimulatorTest, PanelAtAStopMatchesItsBaselinePicture) {
  Enter(QStringLiteral("12"), QStringLiteral("5"));
  Button(QStringLiteral("リセット"))->click();
  Button(QStringLiteral("データ送り"))->click();  // 県立図書館: five characters, no scroll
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
  if (differing != 0) taken.save(QStringLiteral("panel-route12-stop6.actual.png"));
  EXPECT_EQ(differing, 0) << "pixels differ from the baseline";
}

}  // namespace
