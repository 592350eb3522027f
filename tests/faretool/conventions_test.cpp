// What every faretool command does alike: its help, its suggestions for a mistyped word, "-" for
// standard output, and the ranges it names when it refuses a value.
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include "support/faretool_run.h"

namespace {

using testsupport::RunFaretool;
using testsupport::RunFaretoolWithInput;

// Runs the tool as a separate process and checks its exit code and output against habits the
// commands share. The help test goes through a list of commands, the others pick a few commands or
// options as examples. Exit code 2 stands for words the tool cannot understand and 1 for a
// well-formed value it refuses.
TEST(FaretoolConventions, EveryHelpStartsWithUsageAndASentence) {
  for (const char* command : {"dump", "build", "digit", "strip", "render", "import-gtfs", "ticket",
                              "speak", "settings"}) {
    SCOPED_TRACE(command);
    const testsupport::ToolRun help = RunFaretool({command, "--help"});
    EXPECT_EQ(help.exitCode, 0);
    const QStringList lines = help.out.split('\n');
    ASSERT_GE(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Usage: faretool %1").arg(command)))
        << lines[0].toStdString();
    EXPECT_FALSE(lines[1].trimmed().isEmpty()) << "a sentence of what it does follows";
    EXPECT_TRUE(lines[1].at(0).isUpper()) << lines[1].toStdString();
  }
}

TEST(FaretoolConventions, AMistypedCommandOrOptionSuggestsTheClosest) {
  const struct {
    QStringList words;
    // Matched as a part of the error output, so a case may give the whole line or just its end.
    const char* suggestion;
  } cases[] = {
      {{"rendr"}, "faretool: unknown command 'rendr' (did you mean render?)"},
      {{"import-gfts"}, "(did you mean import-gtfs?)"},
      {{"render", "--rout", "12"}, "Unknown option 'rout' (did you mean --route?)"},
      {{"strip", "港", "--jsno"}, "(did you mean --json?)"},
      {{"import-gtfs", "feed", "--pole-name"}, "(did you mean --pole-names?)"},
  };
  for (const auto& c : cases) {
    const testsupport::ToolRun run = RunFaretool(c.words);
    EXPECT_EQ(run.exitCode, 2) << c.suggestion;
    EXPECT_TRUE(run.err.contains(c.suggestion)) << run.err.toStdString();
  }
  // A word that resembles no option must get no suggestion, rather than the least bad one.
  const testsupport::ToolRun far = RunFaretool({"strip", "港", "--zzzzzz"});
  EXPECT_FALSE(far.err.contains("did you mean")) << far.err.toStdString();
}

TEST(FaretoolConventions, ADashWritesThePictureToStandardOutput) {
  const QList<QStringList> commands = {
      {"strip", "港北町5丁目", "--png", "-"},
      {"digit", "--value", "230", "--png", "-"},
      {"render", "--data", SRM_SOURCE_DIR "/samples", "--route", "12", "--section", "1", "--png",
       "-"},
  };
  for (const QStringList& words : commands) {
    SCOPED_TRACE(words.join(' ').toStdString());
    // The picture is binary, so the run is taken as bytes; turning it into text would damage it.
    // Anything else printed before the picture would make the PNG unreadable and fail the check
    // below.
    const testsupport::BytesRun run = RunFaretoolWithInput(words);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_FALSE(QImage::fromData(run.out, "PNG").isNull());
  }
}

TEST(FaretoolConventions, ARefusedSettingNamesItsRange) {
  QTemporaryDir dir;
  const testsupport::ToolRun run =
      RunFaretool({"settings", "--default", dir.filePath("a.in4"), "--set", "ScrollSpeed=5000"});
  // 5000 is a valid number but lies above the limit of 2000, so this is a refusal with code 1 and
  // not a usage error with code 2.
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(run.err.contains("ScrollSpeed takes 1 to 2000\n")) << run.err.toStdString();
}

}  // namespace
