// faretool settings and render --settings as users run them: the real executable, real files.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "settings/settings_file.h"
#include "support/faretool_run.h"

namespace {

using testsupport::ToolRun;

// Checks the settings command and the way render takes a settings file, using the real tool on
// files in a temporary folder. Test files are made from the library's defaults with a few fields
// changed and written by Write; the tool then prints or applies them, or creates a file of its own
// that is read back with the library. The same file often goes through both commands, because
// settings reports a refused value with exit code 1 while render shows the message and carries on.
// Exit code 2 is kept for misused options.
ToolRun Faretool(const QStringList& arguments) { return testsupport::RunFaretool(arguments); }

class SettingsCommand : public ::testing::Test {
 protected:
  // Returns the path so that the call can stand inside an argument list. The file is closed when
  // out goes out of scope, before the tool is started.
  QString Write(const QString& name, const settings::SettingsFile& file) {
    const QString path = dir.filePath(name);
    QFile out(path);
    out.open(QIODevice::WriteOnly);
    out.write(settings::WriteSettingsFile(file));
    return path;
  }
  // A fixed day goes into the defaults, so files made here do not change with the date of the test
  // run.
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
  // "-" gives the same file on standard output and leaves no file named "-".
  const testsupport::BytesRun piped =
      testsupport::RunFaretoolWithInput({"settings", "--default", "-"});
  // Compared as bytes, since the settings file is binary.
  ASSERT_EQ(piped.exitCode, 0) << piped.err.toStdString();
  QFile written(path);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  const QByteArray fileBytes = written.readAll();
  EXPECT_EQ(piped.out, fileBytes);
  EXPECT_FALSE(QFileInfo::exists(QStringLiteral("-")));

  const ToolRun print = Faretool({"settings", path});
  ASSERT_EQ(print.exitCode, 0) << print.err.toStdString();
  // The output ends in a line break, which would leave an empty last piece; skipping it makes the
  // size the number of fields printed.
  const QStringList lines = print.out.split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 340);
  // Checking lines at fixed positions pins the order of the fields as well as their values; a
  // field moved or left out shifts the ones after it.
  EXPECT_EQ(lines[0], "FareDataDir = \"\"");
  EXPECT_EQ(lines[8], "PanelAssign.Automatic = -1");
  EXPECT_EQ(lines[33], "ChimeiForeColor = #FFFF00");
  EXPECT_EQ(lines[34], "ChimeiFontMode = -1");
  // Only the start of the year is checked, because the tool fills in this date itself.
  EXPECT_TRUE(lines[60].startsWith("SeiriFixedDate = \"20")) << lines[60].toStdString();
  EXPECT_EQ(lines[62], "ScrollSpeed = 1");
}

TEST_F(SettingsCommand, DefaultFileWithATicketPluginSwitchesThePreviewOn) {
  const QString path = dir.filePath("SRM-84.in4");
  const QString plugin = SRM_SOURCE_DIR "/samples/tickets/seiriken.4SP";
  ASSERT_EQ(Faretool({"settings", "--default", path, "--ticket-plugin", plugin}).exitCode, 0);
  const ToolRun print = Faretool({"settings", path});
  ASSERT_EQ(print.exitCode, 0) << print.err.toStdString();
  // One text spanning two lines also proves that the fields stand next to each other and that the
  // preview was switched on without a --set.
  EXPECT_TRUE(print.out.contains("\nUseSeiriPrev = 1\nSeiriPlgFile = \"" + plugin + "\"\n"))
      << print.out.toStdString();
  // The option changes a file being made, so without --default it is a usage error.
  EXPECT_EQ(Faretool({"settings", "--ticket-plugin", plugin}).exitCode, 2);
}

TEST_F(SettingsCommand, TextsAreDecodedFromCodePage932) {
  settings::SettingsFile file = Defaults();
  // Holds Japanese characters, backslashes and quotes at once. On printing, the text is put in
  // quotes and each quote inside is doubled, while backslashes stay single.
  file.options.TapeSound = QStringLiteral("C:\\放送\\\"ピン\".wav");
  const ToolRun print = Faretool({"settings", Write("jp.in4", file)});
  ASSERT_EQ(print.exitCode, 0);
  EXPECT_TRUE(print.out.contains("\nTapeSound = \"C:\\放送\\\"\"ピン\"\".wav\"\n"))
      << print.out.toStdString();
}

TEST_F(SettingsCommand, RefusalsAndNotes) {
  settings::SettingsFile refused = Defaults();
  // 12 is a value the file format can hold but the program refuses, so the library writes it and
  // the tool has to object.
  refused.options.SeiriNumStyle = 12;
  const QString refusedPath = Write("refused.in4", refused);
  QFile cut(dir.filePath("cut.in4"));
  cut.open(QIODevice::WriteOnly);
  // 140 bytes end four bytes into the field that starts at byte 136, so that field counts as
  // missing and is named in the note.
  cut.write(settings::WriteSettingsFile(Defaults()).left(140));
  cut.close();

  struct Case {
    const char* name;
    QStringList arguments;
    int exitCode;
    const char* inError;
  };
  // Code 1 is for a file that is refused or not there, 2 for a command line that names no task or
  // two at once. A file cut short still gives 0, and so does render with a refused value.
  const Case cases[] = {
      {"RefusedValue",
       {"settings", refusedPath},
       1,
       "内容:プロパティの値が不正です。(SeiriNumStyle = 12)"},
      {"CutShortIsANoteOnly",
       {"settings", cut.fileName()},
       0,
       "byte 136, SeiriFixedDate: the file ends before this field"},
      {"Missing", {"settings", dir.filePath("none.in4")}, 1, "is not a file"},
      {"NothingToDo", {"settings"}, 2, "give one FILE.in4"},
      {"TwoThingsToDo",
       {"settings", refusedPath, "--default", dir.filePath("d.in4")},
       2,
       "give one FILE.in4"},
      {"RenderShowsTheRefusalAndGoesOn",
       {"render", "--settings", refusedPath, "--data", SRM_SOURCE_DIR "/samples", "--route", "12",
        "--section", "1"},
       0,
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
  // The tool starts from defaults of its own, made on the day of the run. Setting SeiriFixedDate
  // too replaces that day's date, which lets the result be compared with defaults for a fixed day.
  const ToolRun write = Faretool({"settings", "--default", path, "--set", "FareDataDir=.", "--set",
                                  "TapeSound=\"C:\\放送\\\"\"ピン\"\".wav\"", "--set",
                                  "StepSound=\"a, b\".wav", "--set", "ChimeiForeColor=#12aBCd",
                                  "--set", "ScrollWait=3000", "--set", "CtlTop=-150", "--set",
                                  "StepSoundByColumn.On=-1", "--set", "SeiriFixedDate=2026/04/01"});
  ASSERT_EQ(write.exitCode, 0) << write.err.toStdString();
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  settings::SettingsFile read = Defaults();
  // Reading starts from filled-in defaults, so a field missing in the file could pass unnoticed.
  // complete() rules that out.
  ASSERT_TRUE(settings::ReadSettingsFile(file.readAll(), read).complete());

  settings::SettingsFile expected = Defaults();
  expected.options.FareDataDir = ".";
  expected.options.TapeSound = "C:\\放送\\\"ピン\".wav";  // quoted: the doubled quotes undone
  expected.options.StepSound = "\"a, b\".wav";            // bare: taken as it is
  // The stored number has red in its lowest byte: #12aBCd is red 12, green AB, blue CD and becomes
  // 0x00CDAB12. Small and capital hex digits are both taken.
  expected.options.ChimeiForeColor = 0x00CDAB12;
  expected.CtrlData.ScrollWait = 3000;
  expected.CtrlData.CtlTop = -150;
  expected.options.StepSoundByColumn = settings::SoundSourceChoice::ByData;
  expected.options.SeiriFixedDate = "2026/04/01";
  // Comparing the written bytes covers the whole settings, so a --set that also changed a field it
  // did not name would fail here.
  EXPECT_EQ(settings::WriteSettingsFile(read), settings::WriteSettingsFile(expected));
}

TEST_F(SettingsCommand, SetRefusesWhatItCannotWriteAndWritesNothing) {
  struct Case {
    const char* name;
    const char* assignment;
    int exitCode;
    const char* inError;
  };
  // Most cases fail while the assignment is read and give 2: 32768 is one above the 16-bit limit,
  // and G is no hex digit. ScrollSpeed=0 is a proper number that the program itself refuses, so it
  // gives 1 and the program's own message.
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
      {"Refused", "ScrollSpeed=0", 1,
       "nothing written:\nエラー Code:380\n内容:プロパティの値が不正です。(ScrollSpeed = 0)"},
  };
  for (const Case& c : cases) {
    // Each case has its own file name, so the check that nothing was written cannot be misled by
    // an earlier case.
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
  // The script is given the tool and a target path, so the fresh file lands in the temporary
  // folder and the committed one stays as it is.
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
  file.options.SeiriNumAuto = 0;  // no ticket numbers
  // Cell settings count from 0, so 83 is the last of the 84 cells; the JSON array is indexed in
  // the same way.
  file.options.InfoRoute = 1;     // the route number in cell 84
  file.options.InfoRouteCell = 83;
  file.CtrlData.LateNightFare = 1;
  const ToolRun run =
      Faretool({"render", "--settings", Write("s.in4", file), "--data", SRM_SOURCE_DIR "/samples",
                "--route", "12", "--section", "1", "--json"});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  const QJsonObject json = QJsonDocument::fromJson(run.out.toUtf8()).object();
  EXPECT_EQ(json["cells"].toArray()[83].toString().trimmed(), "12") << run.out.toStdString();
  // The same stop without a settings file, for comparison: the first cell has to differ once the
  // settings are applied.
  const ToolRun plain = Faretool(
      {"render", "--data", SRM_SOURCE_DIR "/samples", "--route", "12", "--section", "1", "--json"});
  const QJsonObject plainJson = QJsonDocument::fromJson(plain.out.toUtf8()).object();
  EXPECT_NE(json["cells"].toArray()[0], plainJson["cells"].toArray()[0]);  // late-night doubled
}

// Every value the program refuses, through the tool and through the program's own load (render
// --settings runs it): the same message, the refused item at its default, every other item kept.
TEST_F(SettingsCommand, ARefusedValueKeepsEveryOtherSettingInTheToolAndTheProgram) {
  struct Case {
    const char* name;
    // A plain function pointer is enough, since the lambdas capture nothing. Each one spoils a
    // single field of a file that is otherwise accepted.
    void (*damage)(settings::SettingsFile&);
    const char* message;
    const char* defaultLine;  // the refused field as the tool prints what the program takes
  };
  // Several values lie just past a limit: cell index 84 after 83, column index 150 after 149,
  // scroll speed 0 below 1. ScrollWait = 40000 fits the file's field but not 16 bits, so it gives
  // error code 6, overflow, where the other codes shown are 380.
  const Case cases[] = {
      {"SeiriNumStyle12", [](settings::SettingsFile& f) { f.options.SeiriNumStyle = 12; },
       "エラー Code:380\n内容:プロパティの値が不正です。(SeiriNumStyle = 12)", "SeiriNumStyle = 0"},
      {"CheckState3", [](settings::SettingsFile& f) { f.options.InfoStop = 3; },
       "エラー Code:380\n内容:プロパティの値が不正です。(InfoStop = 3)", "InfoStop = 0"},
      {"CheckStateMinus32768", [](settings::SettingsFile& f) { f.options.UseSeiriPrev = -32768; },
       "(UseSeiriPrev = -32768)", "UseSeiriPrev = 0"},
      {"CellIndex84", [](settings::SettingsFile& f) { f.options.InfoDataCell = 84; },
       "(InfoDataCell = 84)", "InfoDataCell = 0"},
      {"FontModeMinus2", [](settings::SettingsFile& f) { f.options.ChimeiFontMode = -2; },
       "(ChimeiFontMode = -2)", "ChimeiFontMode = -1"},
      {"ColumnIndex150", [](settings::SettingsFile& f) { f.options.StepSoundColumn = 150; },
       "(StepSoundColumn = 150)", "StepSoundColumn = 0"},
      {"ScrollSpeed0", [](settings::SettingsFile& f) { f.CtrlData.ScrollSpeed = 0; },
       "エラー Code:380\n内容:プロパティの値が不正です。(ScrollSpeed = 0)", "ScrollSpeed = 1"},
      {"ScrollWaitPast16Bits", [](settings::SettingsFile& f) { f.CtrlData.ScrollWait = 40000; },
       "エラー Code:6\n内容:オーバーフローしました。(ScrollWait = 40000)", "ScrollWait = 0"},
      {"LateNightFare3", [](settings::SettingsFile& f) { f.CtrlData.LateNightFare = 3; },
       "(LateNightFare = 3)", "LateNightFare = 0"},
  };
  for (const Case& c : cases) {
    settings::SettingsFile file = Defaults();
    // These four fields differ from the defaults on purpose. If a refusal made the tool fall back
    // to defaults altogether, the checks on the kept lines would notice.
    file.options.SeiriNumAuto = 0;
    file.options.InfoRoute = 1;  // the route number in cell 84, which the program must keep
    file.options.InfoRouteCell = 83;
    file.options.ChimeiForeColor = 0x00123456;
    // Comes after the common changes, so the bad value is the last thing put into the file.
    c.damage(file);
    const QString path = Write(QStringLiteral("%1.in4").arg(c.name), file);

    const ToolRun print = Faretool({"settings", path});
    // The exit code reports the refusal, yet the settings are still printed in full, with the
    // default in place of the refused value.
    EXPECT_EQ(print.exitCode, 1) << c.name;
    EXPECT_TRUE(print.err.contains(QString::fromUtf8(c.message)))
        << c.name << ": " << print.err.toStdString();
    // The line breaks on both sides make this a match of a whole line: "ScrollSpeed = 1" does not
    // match "ScrollSpeed = 10".
    EXPECT_TRUE(print.out.contains(QStringLiteral("\n%1\n").arg(QString::fromUtf8(c.defaultLine))))
        << c.name;
    // The colour is stored as 0x00123456 with red lowest, so it is printed in the reverse order as
    // #563412.
    for (const char* kept :
         {"SeiriNumAuto = 0", "InfoRoute = 1", "InfoRouteCell = 83", "ChimeiForeColor = #563412"}) {
      EXPECT_TRUE(print.out.contains(QStringLiteral("\n%1\n").arg(QString::fromLatin1(kept))))
          << c.name << ": " << kept;
    }

    const ToolRun render =
        Faretool({"render", "--settings", path, "--data", SRM_SOURCE_DIR "/samples", "--route",
                  "12", "--section", "1", "--json"});
    // The same file that made settings exit with 1 does not stop render, which shows the message
    // and draws with the remaining settings.
    EXPECT_EQ(render.exitCode, 0) << c.name << ": " << render.err.toStdString();
    EXPECT_TRUE(render.err.contains(QString::fromUtf8(c.message)))
        << c.name << ": " << render.err.toStdString();
    // One bad field must give one message, neither repeated nor followed by errors about other
    // fields.
    EXPECT_EQ(render.err.count(QStringLiteral("エラー Code:")), 1) << c.name;
    const QJsonObject json = QJsonDocument::fromJson(render.out.toUtf8()).object();
    // The route number in the last cell proves that InfoRoute and InfoRouteCell were really
    // applied, beyond being printed by the settings command.
    EXPECT_EQ(json["cells"].toArray()[83].toString().trimmed(), "12") << c.name;
  }
}

TEST_F(SettingsCommand, PagesAreSixPictures) {
  const ToolRun run = Faretool({"settings", "--pages", dir.path()});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  for (int page = 0; page < 6; ++page) {
    // A missing or unreadable picture loads as an empty image of width 0, so the width check
    // covers that as well. The pages are numbered from 0 to 5.
    const QImage image(dir.filePath(QStringLiteral("options-page-%1.png").arg(page)));
    EXPECT_GT(image.width(), 500) << page;
  }
}

}  // namespace
