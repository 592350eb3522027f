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

TEST_F(SettingsCommand, SetWritesTheNamedFieldsOverTheDefault) {
  const QString path = dir.filePath("set.in4");
  const ToolRun write = Faretool({"settings", "--default", path, "--set", "FareDataDir=.", "--set",
                                  "TapeSound=\"C:\\放送\\\"\"ピン\"\".wav\"", "--set",
                                  "StepSound=\"a, b\".wav", "--set", "ChimeiForeColor=#12aBCd",
                                  "--set", "ScrollWait=3000", "--set", "CtlTop=-150", "--set",
                                  "StepSoundByColumn.On=-1", "--set", "SeiriFixedDate=2026/04/01"});
  ASSERT_EQ(write.exitCode, 0) << write.err.toStdString();
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  settings::SettingsFile read = Defaults();
  ASSERT_TRUE(settings::ReadSettingsFile(file.readAll(), read).complete);

  settings::SettingsFile expected = Defaults();
  expected.DataPath.FareDataDir = ".";
  expected.Sound.TapeSound = "C:\\放送\\\"ピン\".wav";  // quoted: the doubled quotes undone
  expected.Sound.StepSound = "\"a, b\".wav";            // bare: taken as it is
  expected.Chimei.ChimeiForeColor = 0x00CDAB12;
  expected.CtrlData.ScrollWait = 3000;
  expected.CtrlData.CtlTop = -150;
  expected.Sound.StepSoundByColumn[1] = settings::kChoiceSelected;
  expected.SeiriPrev.SeiriFixedDate = "2026/04/01";
  EXPECT_EQ(settings::WriteSettingsFile(read), settings::WriteSettingsFile(expected));
}

TEST_F(SettingsCommand, SetRefusesWhatItCannotWriteAndWritesNothing) {
  struct Case {
    const char* name;
    const char* assignment;
    int exitCode;
    const char* inError;
  };
  const Case cases[] = {
      {"NoEquals", "FareDataDir", 2, "--set needs Name=Value, got 'FareDataDir'"},
      {"UnknownField", "FareDir=.", 2, "no field is named 'FareDir'"},
      {"Int16TooLarge", "CellFormat.3.Shift=32768", 2,
       "CellFormat.3.Shift: needs a whole number from -32768 to 32767, got '32768'"},
      {"NotANumber", "CtlLeft=12px", 2, "CtlLeft: needs a whole number"},
      {"ColourWithoutHash", "DegitLitColor=F8D272", 2, "a colour is written #RRGGBB"},
      {"ColourNotHex", "DegitLitColor=#F8D27G", 2, "a colour is written #RRGGBB"},
      {"LoneQuoteInsideQuotes", "TapeSound=\"a\"b\"", 2, "must be doubled"},
      {"NotInCodePage932", "TapeSound=🚌.wav", 2, "code page 932 cannot hold"},
      {"LoadWouldStop", "ScrollSpeed=0", 1,
       "nothing written:\nエラー Code:380\n内容:プロパティの値が不正です。(ScrollSpeed = 0)"},
  };
  for (const Case& c : cases) {
    const QString path = dir.filePath(QStringLiteral("%1.in4").arg(c.name));
    const ToolRun run =
        Faretool({"settings", "--default", path, "--set", QString::fromUtf8(c.assignment)});
    EXPECT_EQ(run.exitCode, c.exitCode) << c.name;
    EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.inError)))
        << c.name << ": " << run.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(path)) << c.name;
  }
  const ToolRun alone = Faretool({"settings", "--set", "FareDataDir=."});
  EXPECT_EQ(alone.exitCode, 2);
  EXPECT_TRUE(alone.err.contains("--set goes with --default")) << alone.err.toStdString();
}

// The committed sample settings are what their script makes, so a change to either shows.
TEST_F(SettingsCommand, SampleSettingsAreWhatTheirScriptMakes) {
  const QString made = dir.filePath("SRM-84.in4");
  QProcess script;
  script.start("bash", {SRM_SOURCE_DIR "/scripts/make-sample-settings.sh", FARETOOL_PATH, made});
  ASSERT_TRUE(script.waitForFinished(60000));
  ASSERT_EQ(script.exitCode(), 0) << script.readAllStandardError().toStdString();
  QFile committed(SRM_SOURCE_DIR "/samples/SRM-84.in4");
  QFile fresh(made);
  ASSERT_TRUE(committed.open(QIODevice::ReadOnly));
  ASSERT_TRUE(fresh.open(QIODevice::ReadOnly));
  EXPECT_EQ(committed.readAll(), fresh.readAll())
      << "run scripts/make-sample-settings.sh and commit samples/SRM-84.in4";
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
