// The settings an installed program starts on: the installed samples' only while the user has no
// settings file of their own.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "panel/simulator_program.h"
#include "support/test_files.h"

namespace {

struct FirstStartCase {
  const char* name;
  bool programFile;  // a settings file beside the program
  bool configFile;   // one in the user's configuration folder
  bool samplesFile;  // the installed samples' settings
  bool startsOnSamples;
};

class FirstStartTest : public testing::TestWithParam<FirstStartCase> {};

TEST_P(FirstStartTest, SamplesOnlyWithoutSettingsOfTheUsersOwn) {
  const FirstStartCase& c = GetParam();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  for (const char* folder : {"bin", "config/SRM-84", "share/srm-84/samples"}) {
    ASSERT_TRUE(QDir(dir.path()).mkpath(QString::fromLatin1(folder)));
  }
  const settings::SettingsLocation location{dir.filePath("bin"), dir.filePath("config/SRM-84"),
                                            QStringLiteral("SRM-84")};
  const QString samples = dir.filePath("share/srm-84/samples");
  if (c.programFile) testsupport::WriteTestFile(location.programDir, "SRM-84.in4", "mine");
  if (c.configFile) testsupport::WriteTestFile(location.configDir, "SRM-84.in4", "mine");
  if (c.samplesFile) testsupport::WriteTestFile(samples, "SRM-84.in4", "samples");

  EXPECT_EQ(panel::FirstStartSettingsFile(location, samples),
            c.startsOnSamples ? samples + QStringLiteral("/SRM-84.in4") : QString());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FirstStartTest,
    testing::Values(FirstStartCase{"FirstStart", false, false, true, true},
                    FirstStartCase{"SettingsBesideTheProgram", true, false, true, false},
                    FirstStartCase{"SettingsInTheConfigurationFolder", false, true, true, false},
                    FirstStartCase{"NotInstalled", false, false, false, false}),
    [](const testing::TestParamInfo<FirstStartCase>& row) { return row.param.name; });

}  // namespace
