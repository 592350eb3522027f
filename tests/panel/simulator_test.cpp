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

  const QImage panel = simulator->panelWindow().grab().toImage();
  EXPECT_EQ(panel.size(), QSize(938, 284) * panel.devicePixelRatio());
  if (qEnvironmentVariableIsSet("SRM_SAVE_SCREENSHOTS")) panel.save(QStringLiteral("panel.png"));
}

}  // namespace
