// Stepping stop by stop: the end rules, the step sound, and the 301-row limit.
#include <gtest/gtest.h>

#include "fake_fare_ports.h"

namespace fare::testing {
namespace {

class Stepping : public ::testing::Test {
 protected:
  void SetUp() override {
    QList<FareRecord> records;
    for (int r = 1; r <= 4; ++r) records << MadeRecord(r);
    records[1].Fare[99] = 2;  // row 2, value 100: the second sound
    records[2].Fare[99] = 4;  // row 3: no sound
    rig.WriteFile(QStringLiteral("1.hy3"), FareFileBytes(records));
    rig.SetRoute(QStringLiteral("1"), QStringLiteral("1"));
    rig.services.log.clear();
    rig.panel.names.clear();
  }
  FareRig rig;
};

TEST_F(Stepping, StopsAtBothEndsWithoutSoundOrDisplay) {
  rig.settings.values.stepSound = QStringLiteral("step.wav");
  rig.operation.StepStop(0);  // already at the first stop
  EXPECT_TRUE(rig.services.log.isEmpty());
  for (int i = 0; i < 5; ++i) rig.operation.StepStop(1);
  EXPECT_EQ(rig.operation.route().CurStop, 3);
  EXPECT_EQ(rig.panel.names, (QStringList{"停留所2", "停留所3", "停留所4"}));
  EXPECT_EQ(rig.services.log.size(), 3);
  EXPECT_EQ(rig.services.log[0], QStringLiteral("sound step.wav S2 0 0"));
  rig.operation.StepStop(0);
  EXPECT_EQ(rig.panel.names.last(), QStringLiteral("停留所3"));
}

TEST_F(Stepping, SoundChosenByTheNewStopsColumn) {
  auto& v = rig.settings.values;
  v.stepSoundByColumn = true;
  v.stepSoundColumn = 99;
  v.stepSoundSync = true;
  v.stepSoundByValue = {QStringLiteral("a.wav"), QStringLiteral("b.wav"), QStringLiteral("c.wav")};
  rig.operation.StepStop(1);  // row 2 holds 2
  rig.operation.StepStop(1);  // row 3 holds 4: the fares change without a sound
  EXPECT_EQ(rig.services.log, QStringList{QStringLiteral("sound b.wav S2 -1 0")});
  EXPECT_EQ(rig.panel.names, (QStringList{"停留所2", "停留所3"}));
}

TEST_F(Stepping, NeverStepsPastTheTablesLastRow) {
  // A rejected file leaves a count of 0, which sets no forward limit of its own.
  rig.WriteFile(QStringLiteral("2.hy3"), WithCount(0));
  rig.SetRoute(QStringLiteral("2"), QStringLiteral("1"));
  for (int i = 0; i < 400; ++i) rig.operation.StepStop(1);
  EXPECT_EQ(rig.operation.route().CurStop, 300);
  EXPECT_EQ(rig.panel.names.last(), QString());  // row 301 is empty
}

}  // namespace
}  // namespace fare::testing
