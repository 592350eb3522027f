// The switch and the option of the program's own file that turn the outside control on.
#include "remote/remote_switch.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "support/test_files.h"

namespace {

// Runs RemoteControlAsked on command lines and settings files and checks both the decision and the
// problem it reports. Each row may write a settings file into a fresh folder before the call. The
// rows cover the switch, the file's value, their precedence and files that cannot be understood.
struct SwitchCase {
  const char* name;
  QStringList arguments;
  const char* file;  // nullptr: no file
  bool wanted;
  const char* problem;  // a part of the problem line, "" for none
};

class RemoteSwitch : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(RemoteSwitch, AsksForTheServiceOnlyWhenTold) {
  const SwitchCase& c = GetParam();
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("SRM-84.conf"));
  // Without a file the path is still passed on, so the call meets a name that does not exist.
  if (c.file != nullptr)
    testsupport::WriteTestFile(folder.path(), QStringLiteral("SRM-84.conf"), c.file);
  const remote::RemoteRequest request = remote::RemoteControlAsked(c.arguments, path);
  EXPECT_EQ(request.wanted, c.wanted);
  // An empty expectation needs its own check, because contains() is true for an empty string and
  // would let an unexpected problem pass.
  if (*c.problem == '\0') {
    EXPECT_TRUE(request.problem.isEmpty()) << request.problem.toStdString();
  } else {
    EXPECT_TRUE(request.problem.contains(QString::fromUtf8(c.problem)))
        << request.problem.toStdString();
  }
}

// The program's name comes first, as in argv.
const QStringList kPlain{QStringLiteral("SRM-84")};
const QStringList kSwitch{QStringLiteral("SRM-84"), QStringLiteral("--remote")};

// The switch wins over Remote=0 in the file. A bad value or a bad line leaves the control off and
// reports a problem instead of guessing.
INSTANTIATE_TEST_SUITE_P(
    Cases, RemoteSwitch,
    ::testing::Values(
        SwitchCase{"NothingAskedNoFile", kPlain, nullptr, false, ""},
        SwitchCase{"SwitchNoFile", kSwitch, nullptr, true, ""},
        SwitchCase{"SwitchOverFileOff", kSwitch, "Remote=0\n", true, ""},
        SwitchCase{"FileOn", kPlain, "# outside control\nZoom=2\nRemote=1\n", true, ""},
        SwitchCase{"FileOff", kPlain, "Remote=0\n", false, ""},
        SwitchCase{"FileWithoutTheKey", kPlain, "Zoom=2\n", false, ""},
        SwitchCase{"FileValueNotAFlag", kPlain, "Remote=yes\n", false, "Remote は 0 か 1"},
        SwitchCase{"FileNotKeyValue", kPlain, "Remote\n", false, "SRM-84.conf"},
        // The program's own name is no switch, whatever it is called.
        SwitchCase{"ProgramNamedLikeTheSwitch", QStringList{QStringLiteral("--remote")}, nullptr,
                   false, ""}),
    [](const ::testing::TestParamInfo<SwitchCase>& row) { return std::string(row.param.name); });

}  // namespace
