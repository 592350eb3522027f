// faretool remote as a script runs it: words it refuses before asking the bus, and the message
// when nobody answers.
#include <gtest/gtest.h>

#include "support/faretool_run.h"
#include "support/private_bus.h"

namespace {

// Runs the remote command as a separate process and checks how it fails. Words it cannot use give
// exit code 2, and a bus without an answer gives 3, so a script can tell a typing error from a
// simulator that is not running. The first test needs no bus of its own, while the second points
// the tool at one through the environment.
struct Refused {
  const char* name;
  QStringList words;
  const char* text;  // a part of the error line
};

TEST(FaretoolRemote, RefusesWordsNoButtonTakesBeforeAskingTheBus) {
  const Refused cases[] = {
      {"no command", {}, "a command is needed"},
      {"unknown command", {"jump"}, "unknown command 'jump'"},
      {"route without a section", {"route", "12"}, "route takes ROUTE SECTION"},
      {"next with a word", {"next", "2"}, "next takes no arguments"},
      {"clear neither on nor off", {"clear", "maybe"}, "clear takes on or off, not 'maybe'"},
      {"late-night without a word", {"late-night"}, "late-night takes on or off"},
      {"backlight 3", {"backlight", "3"}, "backlight takes 0, 1 or 2, not '3'"},
      {"tape play", {"tape", "play"}, "tape takes next, back or stop, not 'play'"},
      {"unknown option", {"state", "--yaml"}, "Unknown option 'yaml'"},
  };
  // The words follow "remote" in a list of their own, so the empty first case runs the bare
  // command.
  for (const Refused& c : cases) {
    const testsupport::ToolRun run =
        testsupport::RunFaretool(QStringList{QStringLiteral("remote")} + c.words);
    // Code 2 also shows that the words are checked first: a failed connection would have given 3.
    EXPECT_EQ(run.exitCode, 2) << c.name;
    EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.text)))
        << c.name << ": " << run.err.toStdString();
  }
  const testsupport::ToolRun help = testsupport::RunFaretool({"remote", "--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_TRUE(help.out.startsWith(QStringLiteral("Usage: faretool remote COMMAND [ARGS]")));
}

TEST(FaretoolRemote, SaysSoWhenNoSimulatorOrNoBusIsThere) {
  testsupport::PrivateBus bus;
  ASSERT_TRUE(bus.ok());
  const QByteArray previous = qgetenv("DBUS_SESSION_BUS_ADDRESS");
  // The tool inherits the environment of the test process, so changing the variable here decides
  // which bus it asks. It has to be set before each run.
  qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address().toUtf8());
  const testsupport::ToolRun nobody = testsupport::RunFaretool({"remote", "next"});
  // The first run reached a working bus that has no simulator on it; this address leads to no bus
  // at all. Both exit with 3, and only the message tells them apart.
  qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
  const testsupport::ToolRun noBus = testsupport::RunFaretool({"remote", "state"});
  qputenv("DBUS_SESSION_BUS_ADDRESS", previous);
  EXPECT_EQ(nobody.exitCode, 3);
  EXPECT_TRUE(nobody.err.contains(QStringLiteral("no simulator is running")))
      << nobody.err.toStdString();
  EXPECT_EQ(noBus.exitCode, 3);
  EXPECT_TRUE(noBus.err.contains(QStringLiteral("no D-Bus session bus")))
      << noBus.err.toStdString();
}

}  // namespace
