// faretool settings and render --settings as users run them: the real executable, real files.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include "settings/settings_file.h"

namespace {

struct ToolRun {
  int exitCode;
  QString out;
  QString err;
};

ToolRun Faretool(const QStringList& arguments) {
  QProcess process;
  process.start(QStringLiteral(FARETOOL_PATH), arguments);
  process.waitForFinished(60000);
  return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
          QString::fromUtf8(process.readAllStandardError())};
}

class SettingsCommand : public ::testing::Test {
 protected:
  QString Write(const QString& name, const settings::SettingsFile& file) {
    const QString path = dir.filePath(name);
    QFile out(path);
    out.open(QIODevice::WriteOnly);
    out.write(settings::WriteSettingsFile(file));
    return path;
  }
  static settings::SettingsFile Defaults() {
    return settings::DefaultSettingsFile(QDate(2026, 5, 6));
  }
  QTemporaryDir dir;
};

TEST_F(SettingsCommand, DefaultFileIs752BytesAndPrintsInFileOrder) {
  const QString path = dir.filePath("SRM-84.in4");
  const ToolRun write = Faretool({"settings", "--default", path});
  ASSERT_EQ(write.exitCode, 0) << write.err.toStdString();
  EXPECT_EQ(QFileInfo(path).size(), 752);

  const ToolRun print = Faretool({"settings", path});
  ASSERT_EQ(print.exitCode, 0) << print.err.toStdString();
  const QStringList lines = print.out.split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 340);
  EXPECT_EQ(lines[0], "FareDataDir = \"\"");
  EXPECT_EQ(lines[8], "PanelAssign.Automatic = -1");
  EXPECT_EQ(lines[33], "ChimeiForeColor = #FFFF00");
  EXPECT_EQ(lines[34], "ChimeiFontMode = -1");
  EXPECT_TRUE(lines[60].startsWith("SeiriFixedDate = \"20")) << lines[60].toStdString();
  EXPECT_EQ(lines[62], "ScrollSpeed = 1");
}

TEST_F(SettingsCommand, DefaultFileWithATicketPluginSwitchesThePreviewOn) {
  const QString path = dir.filePath("SRM-84.in4");
  const QString plugin = SRM_SOURCE_DIR "/samples/tickets/seiriken.4SP";
  ASSERT_EQ(Faretool({"settings", "--default", path, "--ticket-plugin", plugin}).exitCode, 0);
  const ToolRun print = Faretool({"settings", path});
  ASSERT_EQ(print.exitCode, 0) << print.err.toStdString();
  EXPECT_TRUE(print.out.contains("\nUseSeiriPrev = 1\nSeiriPlgFile = \"" + plugin + "\"\n"))
      << print.out.toStdString();
  EXPECT_EQ(Faretool({"settings", "--ticket-plugin", plugin}).exitCode, 2);
}

TEST_F(SettingsCommand, TextsAreDecodedFromCodePage932) {
  settings::SettingsFile file = Defaults();
  file.Sound.TapeSound = QStringLiteral("C:\\放送\\\"ピン\".wav");
  const ToolRun print = Faretool({"settings", Write("jp.in4", file)});
  ASSERT_EQ(print.exitCode, 0);
  EXPECT_TRUE(print.out.contains("\nTapeSound = \"C:\\放送\\\"\"ピン\"\".wav\"\n"))
      << print.out.toStdString();
}

TEST_F(SettingsCommand, RefusalsAndNotes) {
  settings::SettingsFile refused = Defaults();
  refused.SeiriPanel.SeiriNumStyle = 12;
  const QString refusedPath = Write("refused.in4", refused);
  QFile cut(dir.filePath("cut.in4"));
  cut.open(QIODevice::WriteOnly);
  cut.write(settings::WriteSettingsFile(Defaults()).left(140));
  cut.close();

  struct Case {
    const char* name;
    QStringList arguments;
    int exitCode;
    const char* inError;
  };
  const Case cases[] = {
      {"LoadWouldStop",
       {"settings", refusedPath},
       1,
       "内容:プロパティの値が不正です。(SeiriNumStyle = 12)"},
      {"CutShortIsANoteOnly", {"settings", cut.fileName()}, 0, "ends before SeiriFixedDate"},
      {"Missing", {"settings", dir.filePath("none.in4")}, 1, "is not a file"},
      {"NothingToDo", {"settings"}, 2, "give one FILE.in4"},
      {"TwoThingsToDo",
       {"settings", refusedPath, "--default", dir.filePath("d.in4")},
       2,
       "give one FILE.in4"},
      {"RenderRefusesWhatTheLoadStopsOn",
       {"render", "--settings", refusedPath, "--data", SRM_SOURCE_DIR "/samples", "--route", "12",
        "--section", "1"},
       1,
       "faretool render: エラー Code:380\n内容:プロパティの値が不正です。(SeiriNumStyle = 12)\n"
       "モジュール:mdlIniIo.LoadIni()"},
  };
  for (const Case& c : cases) {
    const ToolRun run = Faretool(c.arguments);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.name;
    EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.inError)))
        << c.name << ": " << run.err.toStdString();
  }
}

TEST_F(SettingsCommand, RenderAppliesTheSettingsFile) {
  settings::SettingsFile file = Defaults();
  file.SeiriPanel.SeiriNumAuto = 0;  // no ticket numbers
  file.Degit.InfoRoute = 1;          // the route number in cell 84
  file.Degit.InfoRouteCell = 83;
  file.CtrlData.LateNightFare = 1;
  const ToolRun run =
      Faretool({"render", "--settings", Write("s.in4", file), "--data", SRM_SOURCE_DIR "/samples",
                "--route", "12", "--section", "1", "--json"});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  const QJsonObject json = QJsonDocument::fromJson(run.out.toUtf8()).object();
  EXPECT_EQ(json["cells"].toArray()[83].toString().trimmed(), "12") << run.out.toStdString();
  const ToolRun plain = Faretool(
      {"render", "--data", SRM_SOURCE_DIR "/samples", "--route", "12", "--section", "1", "--json"});
  const QJsonObject plainJson = QJsonDocument::fromJson(plain.out.toUtf8()).object();
  EXPECT_NE(json["cells"].toArray()[0], plainJson["cells"].toArray()[0]);  // late-night doubled
}

TEST_F(SettingsCommand, PagesAreSixPictures) {
  const ToolRun run = Faretool({"settings", "--pages", dir.path()});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  for (int page = 0; page < 6; ++page) {
    const QImage image(dir.filePath(QStringLiteral("options-page-%1.png").arg(page)));
    EXPECT_GT(image.width(), 500) << page;
  }
}

}  // namespace
