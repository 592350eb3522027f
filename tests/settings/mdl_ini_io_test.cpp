// SaveIni and LoadIni against real files: the default file, restoring, bad files, failed saves
// and the configuration-folder fallback.
#include "settings/mdl_ini_io.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>

#include "fake_panel.h"
#include "support/non_regular_files.h"
#include "support/small_disk.h"

namespace {

using settings::CellFormatEntry;
using settings::ColorRef;
using settings::MdlIniIo;
using settings::SettingsFile;
using settings_test::FakePanel;

// Runs SaveIni and LoadIni of MdlIniIo on real files in temporary folders, with recording fakes in
// place of the windows. A ProgramRun stands for one start of the program, and two of them in a
// row, with only the file between them, show what survives a restart. FakeWindows is both source
// and target: a save reads its fields, a load writes them and logs most of its calls, so their
// order can be checked. Tests either let a save write the file or place crafted bytes first, then
// look at the messages, the windows, the panel and the bytes on disk.
struct FakeWindows : settings::IniWindowsPort {
  // Cells are numbered from 1 and the array from 0, so cell 84 is formats[83]. A cell number
  // outside 1 to 84 must not be passed.
  CellFormatEntry CellFormat(int cell) const override { return formats[cell - 1]; }
  void LoadCell(int cell, const CellFormatEntry& format, ColorRef back, ColorRef,
                ColorRef) override {
    formats[cell - 1] = format;
    cellBack = back;
    calls << QStringLiteral("cell");
  }
  void SetClockColors(ColorRef back, ColorRef, ColorRef) override {
    clockBack = back;
    calls << QStringLiteral("clock");
  }
  void SetChimeiColors(ColorRef back, ColorRef) override {
    chimeiBack = back;
    calls << QStringLiteral("chimei");
  }
  QPoint ControlPanelPosition() const override { return ctl; }
  void MoveControlPanel(const QPoint& p) override {
    ctl = p;
    calls << QStringLiteral("moveCtl");
  }
  qint16 ScrollSpeedBar() const override { return speed; }
  void SetScrollSpeedBar(qint16 v) override {
    speed = v;
    calls << QStringLiteral("speed");
  }
  qint16 ScrollWaitBar() const override { return wait; }
  void SetScrollWaitBar(qint16 v) override {
    wait = v;
    calls << QStringLiteral("wait");
  }
  qint16 CtlEntryMode() const override { return entryMode; }
  // Sets the mode without logging it, so the call lists that the tests expect have no entry for
  // this step.
  void SetCtlEntryMode(qint16 m) override { entryMode = m; }
  qint16 PreviewOpen() const override { return preview; }
  // The ">>" toggle and "深夜料金" box are on or off, as the real ones.
  void SetPreviewOpen(qint16 s) override {
    // A 2 from the file becomes 0 here, so a save cannot learn the greyed state from the window;
    // the file layer has to remember it from the load.
    preview = s == 1 ? 1 : 0;
    calls << QStringLiteral("preview");
  }
  qint16 LateNightFare() const override { return lateNight; }
  void SetLateNightFare(qint16 s) override {
    lateNight = s == 1 ? 1 : 0;
    calls << QStringLiteral("lateNight");
  }
  void EntryFrameDoubleClick(qint16 frame) override {
    calls << QStringLiteral("frame %1").arg(frame);
  }
  QPoint PanelPosition() const override { return panel; }
  void MovePanel(const QPoint& p) override {
    panel = p;
    calls << QStringLiteral("movePanel");
  }
  void OptionsRestored(const settings::Options&) override { calls << QStringLiteral("restored"); }

  std::array<CellFormatEntry, 84> formats{};
  ColorRef cellBack = 0, clockBack = 0, chimeiBack = 0;
  // In pixels. The file holds 15 units to a pixel, so the 700 here is stored as 10500.
  QPoint ctl{700, 500};
  QPoint panel{0, 0};
  // A speed of 1 also serves as a sign that no load has touched the windows, which the special
  // file test relies on.
  qint16 speed = 1, wait = 0, entryMode = 0, preview = 0, lateNight = 0;
  QStringList calls;
};

// One program run: the live settings at their start-up values, the windows, the file layer.
struct ProgramRun {
  // The file layer is given the run's own settings and fakes, so a test can change them before a
  // save or read them after a load without further wiring. Messages go into a list and never open
  // a box.
  explicit ProgramRun(const settings::SettingsLocation& location)
      : io(location, options, custColors, {.windows = windows, .appearance = panel},
           [this](const QString& text) { messages << text; }) {}
  settings::Options options = settings::DefaultOptions(QDate(2026, 12, 20));
  settings::CustColorBlock custColors{};
  FakeWindows windows;
  FakePanel panel;
  QStringList messages;
  // Declared last because members are built in order of declaration: the settings and fakes handed
  // to it exist before it and are destroyed after it.
  MdlIniIo io;
};

class MdlIniIoTest : public ::testing::Test {
 protected:
  settings::SettingsLocation Location() const {
    return {dir.filePath(QStringLiteral("program")), dir.filePath(QStringLiteral("config")),
            QStringLiteral("SRM-84")};
  }
  QString ProgramFile() const { return dir.filePath(QStringLiteral("program/SRM-84.in4")); }
  // Only the program folder is made. The config folder does not exist at the start, so a save that
  // falls back to it has to create it.
  void SetUp() override { ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("program")))); }
  void WriteProgramFile(const QByteArray& bytes) const {
    QFile file(ProgramFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  QByteArray ReadFile(const QString& path) const {
    QFile file(path);
    // A file that cannot be opened gives an empty array, so the tests check the size or the
    // content before they rely on it.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  QTemporaryDir dir;
};

// A separator is added only where the folder does not end in one, which also keeps "/" from
// turning into "//". An empty model name gives an empty path, not a file called ".in4".
TEST(SettingsFilePath, OneSeparatorBetweenFolderAndName) {
  EXPECT_EQ(settings::SettingsFilePath("/", "SRM-84"), "/SRM-84.in4");
  EXPECT_EQ(settings::SettingsFilePath("/opt/srm", "SRM-84"), "/opt/srm/SRM-84.in4");
  EXPECT_EQ(settings::SettingsFilePath("/opt/srm/", "SRM-84"), "/opt/srm/SRM-84.in4");
  EXPECT_EQ(settings::SettingsFilePath("/opt/srm", ""), "");
}

// No file is the normal state on a first start, so the load says nothing and does not touch the
// windows or the panel. The first file appears with the save.
TEST_F(MdlIniIoTest, FirstRunReadsNothingSaysNothingAndQuitWritesThe752ByteDefault) {
  ProgramRun run(Location());
  run.io.LoadIni();
  EXPECT_TRUE(run.messages.isEmpty());
  EXPECT_TRUE(run.windows.calls.isEmpty());
  EXPECT_TRUE(run.panel.calls.isEmpty());

  EXPECT_TRUE(run.io.SaveIni());
  const QByteArray bytes = ReadFile(ProgramFile());
  // An ASSERT, because the next line reads at a fixed offset and needs that many bytes to be
  // there.
  ASSERT_EQ(bytes.size(), 752);
  // The control panel's left edge is a little-endian 32-bit number at byte 162: 700 pixels times
  // 15 is 10500.
  EXPECT_EQ(qFromLittleEndian<qint32>(bytes.constData() + 162), 700 * 15);  // CtlLeft
  EXPECT_EQ(bytes, settings::WriteSettingsFile(run.io.Records()));
}

TEST_F(MdlIniIoTest, SavedStateComesBackInTheNextRunInLoadOrder) {
  {
    // The block ends the first run before the second begins, so whatever the second one shows can
    // have come only from the file.
    ProgramRun first(Location());
    first.options.FareDataDir = QStringLiteral("/運賃");
    first.options.ChimeiFontBold = 1;
    first.custColors[3] = 0x00123456;
    first.windows.formats[83] = {2, 3, 1};
    first.windows.ctl = {40, 60};
    first.windows.panel = {-10, 20};
    // A negative position is kept as it is, since a window may stand partly to the left of the
    // screen's origin.
    first.windows.speed = 250;
    first.windows.wait = 1500;
    first.windows.entryMode = 1;
    first.windows.preview = 1;
    first.windows.lateNight = 1;
    ASSERT_TRUE(first.io.SaveIni());
  }
  ProgramRun second(Location());
  second.io.LoadIni();
  EXPECT_TRUE(second.messages.isEmpty());
  EXPECT_EQ(second.options.FareDataDir, "/運賃");
  EXPECT_EQ(second.options.ChimeiFontBold, 1);
  EXPECT_EQ(second.custColors[3], 0x00123456u);
  EXPECT_EQ(second.windows.formats[83], (CellFormatEntry{2, 3, 1}));
  EXPECT_EQ(second.windows.ctl, QPoint(40, 60));
  EXPECT_EQ(second.windows.panel, QPoint(-10, 20));
  EXPECT_EQ(second.windows.speed, 250);
  EXPECT_EQ(second.windows.wait, 1500);
  EXPECT_EQ(second.windows.preview, 1);
  EXPECT_EQ(second.windows.lateNight, 1);
  // One entry for each of the 84 cells, then the remaining steps in their fixed order. "frame 1"
  // follows from the entry mode 1 saved above, and "restored" comes before the control panel is
  // set.
  QStringList expected(84, QStringLiteral("cell"));
  expected << "clock"
           << "chimei"
           << "restored"
           << "moveCtl"
           << "speed"
           << "wait"
           << "preview"
           << "lateNight"
           << "frame 1"
           << "movePanel";
  EXPECT_EQ(second.windows.calls, expected);
  EXPECT_EQ(second.panel.calls.last(), "SetProp");  // SetProp ran last
  EXPECT_EQ(second.panel.applied->ChimeiFontBold, 1);
}

// A bad file: the load always runs to its end (every window step, then SetProp); the message's
// first line, or silence.
struct BadFileCase {
  const char* name;
  // Builds the bytes when the test runs and not while the table is set up. It is a function
  // pointer, so the lambdas capture nothing.
  QByteArray (*bytes)();
  const char* message;  // empty: silent
};

void PrintTo(const BadFileCase& c, std::ostream* os) { *os << c.name; }

// Makes a valid file with a single deviation. The writer stores values outside their range as they
// are, which is how a bad value gets into the bytes. The folder "/from-file" marks options that
// really were read from the file.
QByteArray WithChange(void (*change)(SettingsFile&)) {
  SettingsFile file = settings::DefaultSettingsFile(QDate(2026, 1, 2), {0, 100, 0, 0, 0, 30, 45});
  file.options.FareDataDir = QStringLiteral("/from-file");
  change(file);
  return settings::WriteSettingsFile(file);
}

// Joins the fixture and its temporary folder with gtest's parameter interface, since TestWithParam
// would bring in a second Test base class.
class MdlIniIoBadFile : public MdlIniIoTest, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(MdlIniIoBadFile, RunsToItsEndAndShowsAtMostOneMessage) {
  const BadFileCase& c = GetParam();
  WriteProgramFile(c.bytes());
  ProgramRun run(Location());
  run.io.LoadIni();
  if (*c.message == 0) {
    EXPECT_TRUE(run.messages.isEmpty()) << run.messages.join(u'\n').toStdString();
  } else {
    ASSERT_EQ(run.messages.size(), 1);
    EXPECT_TRUE(run.messages[0].startsWith(QString::fromUtf8(c.message)))
        << run.messages[0].toStdString();
    // Messages of a load end with the module line; those of a failed save do not have it.
    EXPECT_TRUE(run.messages[0].endsWith("\r\nモジュール:mdlIniIo.LoadIni()"));
  }
  // The last step of each kind is enough to show that the load did not stop at the bad value.
  ASSERT_FALSE(run.windows.calls.isEmpty());
  EXPECT_EQ(run.windows.calls.last(), "movePanel");
  EXPECT_EQ(run.panel.calls.last(), "SetProp");
}

// Files cut short are silent. A value outside its range gives code 380, and one that does not fit
// 16 bits gives code 6: 1 << 20 is 1048576, while the limit is 32767. A cell count of 99 and an
// entry mode of 2 are accepted without a message.
INSTANTIATE_TEST_SUITE_P(
    Files, MdlIniIoBadFile,
    ::testing::Values(
        BadFileCase{"Empty", [] { return QByteArray(); }, ""},
        BadFileCase{"ShorterThanTheLayout",
                    [] { return WithChange([](SettingsFile&) {}).left(200); }, ""},
        BadFileCase{"CutInsideAText", [] { return WithChange([](SettingsFile&) {}).left(6); }, ""},
        BadFileCase{
            "SeiriNumStyle12",
            [] { return WithChange([](SettingsFile& f) { f.options.SeiriNumStyle = 12; }); },
            "エラー Code:380\r\n内容:プロパティの値が不正です。(SeiriNumStyle = 12)"},
        BadFileCase{"ScrollSpeed0",
                    [] { return WithChange([](SettingsFile& f) { f.CtrlData.ScrollSpeed = 0; }); },
                    "エラー Code:380"},
        BadFileCase{
            "ScrollWaitPast16Bits",
            [] { return WithChange([](SettingsFile& f) { f.CtrlData.ScrollWait = 1 << 20; }); },
            "エラー Code:6"},
        BadFileCase{"AnOptionAndAControlPanelValueShowTheFirst",
                    [] {
                      // Both values are out of range, and the message names UseSeiriPrev although
                      // LateNightFare is set first here. The order of checking counts: options
                      // come before the control panel's values.
                      return WithChange([](SettingsFile& f) {
                        f.CtrlData.LateNightFare = 3;
                        f.options.UseSeiriPrev = 3;
                      });
                    },
                    "エラー Code:380\r\n内容:プロパティの値が不正です。(UseSeiriPrev = 3)"},
        BadFileCase{"CellCount99",
                    [] { return WithChange([](SettingsFile& f) { f.CellCount = 99; }); }, ""},
        BadFileCase{"EntryMode2",
                    [] { return WithChange([](SettingsFile& f) { f.CtrlData.CtlEntryMode = 2; }); },
                    ""}),
    [](const auto& p) { return std::string(p.param.name); });

// One bad byte loses nothing else: the refused value takes its start-up value, every other setting
// of the file applies and is written back at the next quit.
TEST_F(MdlIniIoTest, ARefusedValueTakesItsDefaultAndEveryOtherSettingIsKept) {
  // One value is refused, while the others are spread over the options, the control panel, the
  // colour block and the last cell, so a load that stopped early or fell back to the defaults as a
  // whole would lose at least one of them.
  const QByteArray file = WithChange([](SettingsFile& f) {
    f.options.SeiriNumStyle = 12;
    f.options.InfoStop = 1;
    f.options.ChimeiForeColor = 0x00123456;
    f.options.TapeSound = QStringLiteral("chime.mp3");
    f.options.SeiriPlgFile = QStringLiteral("券.4SP");
    f.CtrlData.ScrollSpeed = 40;
    f.CustColors[16] = 0x00ABCDEF;
    f.CellFormat[83] = {1, 2, 1};
  });
  WriteProgramFile(file);
  ProgramRun run(Location());
  run.windows.ctl = {2, 3};
  run.io.LoadIni();
  ASSERT_EQ(run.messages.size(), 1);
  EXPECT_TRUE(run.messages[0].contains("SeiriNumStyle = 12"));
  EXPECT_EQ(run.options.SeiriNumStyle, 0);
  EXPECT_EQ(run.options.InfoStop, 1);
  EXPECT_EQ(run.options.ChimeiForeColor, 0x00123456u);
  EXPECT_EQ(run.options.TapeSound, "chime.mp3");
  EXPECT_EQ(run.windows.speed, 40);
  EXPECT_EQ(run.panel.applied->ChimeiForeColor, 0x00123456u);

  ASSERT_TRUE(run.io.SaveIni());
  // The expected file is the original with only the refused style put back to 0. Comparing all
  // bytes covers each setting, including those not checked one by one above.
  SettingsFile expected;
  ASSERT_TRUE(settings::ReadSettingsFile(file, expected).complete());
  expected.options.SeiriNumStyle = 0;
  EXPECT_EQ(ReadFile(ProgramFile()), settings::WriteSettingsFile(expected));
}

// A greyed ">>" or "深夜料金" read from the file is shown off and written back greyed while the
// user leaves it off; switched on, it is written as on.
TEST_F(MdlIniIoTest, CheckState2OfTheControlPanelIsWrittenBackUnchanged) {
  WriteProgramFile(WithChange([](SettingsFile& f) {
    f.CtrlData.PreviewOpen = 2;
    f.CtrlData.LateNightFare = 2;
  }));
  ProgramRun run(Location());
  run.io.LoadIni();
  EXPECT_TRUE(run.messages.isEmpty());
  EXPECT_EQ(run.windows.preview, 0);
  // Stands for the user switching the box on between load and save. The preview stays at 0, the
  // value the load left, and so its 2 must return.
  run.windows.lateNight = 1;
  ASSERT_TRUE(run.io.SaveIni());
  SettingsFile written;
  settings::ReadSettingsFile(ReadFile(ProgramFile()), written);
  EXPECT_EQ(written.CtrlData.PreviewOpen, 2);
  EXPECT_EQ(written.CtrlData.LateNightFare, 1);
}

TEST_F(MdlIniIoTest, AnEntryModeOtherThan0And1LeavesTheFramesAndIsWrittenBack) {
  WriteProgramFile(WithChange([](SettingsFile& f) { f.CtrlData.CtlEntryMode = 2; }));
  ProgramRun run(Location());
  run.io.LoadIni();
  // Only the frame step is skipped; the save below must still write the 2, not the mode the window
  // started with.
  EXPECT_TRUE(run.windows.calls.filter("frame").isEmpty());
  ASSERT_TRUE(run.io.SaveIni());
  SettingsFile written;
  settings::ReadSettingsFile(ReadFile(ProgramFile()), written);
  EXPECT_EQ(written.CtrlData.CtlEntryMode, 2);
}

TEST_F(MdlIniIoTest, RandomFilesNeverCrashTheLoad) {
  // A fixed seed gives the same 40 files in each run, so a failure can be repeated.
  QRandomGenerator random(7);
  for (int round = 0; round < 40; ++round) {
    // The sizes run from 0 to 899, on both sides of the 752 bytes of a default file. The array
    // starts uninitialized because the loop below fills each byte.
    QByteArray bytes(random.bounded(0, 900), Qt::Uninitialized);
    for (char& b : bytes) b = static_cast<char>(random.bounded(256));
    WriteProgramFile(bytes);
    ProgramRun run(Location());
    run.io.LoadIni();
    EXPECT_LE(run.messages.size(), 1);
  }
}

// A folder nothing can be written into, even by an administrator: a path through a plain file.
QString UnwritableFolder(const QTemporaryDir& dir) {
  QFile blocker(dir.filePath(QStringLiteral("blocker")));
  // Opening for writing creates the file, and it may stay empty: it only has to be there, since no
  // folder can be made beneath a plain file.
  blocker.open(QIODevice::WriteOnly);
  return blocker.fileName() + QStringLiteral("/folder");
}

TEST_F(MdlIniIoTest, AFailedSaveShowsTheMessageAndKeepsTheOldFile) {
  // The old file stands in a folder that takes no new file: its model name leaves no room in the
  // name for the temporary file the save writes first.
  const QString model(247, u'M');
  // The 247 letters and ".in4" make 251 characters. Common file systems allow names of 255 bytes,
  // so the old file can exist, but a temporary name with a longer ending cannot.
  const QString oldPath = dir.filePath(QStringLiteral("program/") + model + QStringLiteral(".in4"));
  {
    QFile old(oldPath);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old settings");
  }
  // The config folder is unusable as well, so the save has nowhere to fall back to and must report
  // the failure.
  ProgramRun run({dir.filePath(QStringLiteral("program")), UnwritableFolder(dir), model});
  EXPECT_FALSE(run.io.SaveIni());
  ASSERT_EQ(run.messages.size(), 1);
  EXPECT_TRUE(run.messages[0].startsWith("エラー Code:")) << run.messages[0].toStdString();
  EXPECT_TRUE(run.messages[0].contains("\r\n内容:"));
  EXPECT_FALSE(run.messages[0].contains("モジュール"));
  EXPECT_EQ(ReadFile(oldPath), "old settings");
}

// A full disk is said with its cause; the old file keeps every byte and no file appears elsewhere.
TEST_F(MdlIniIoTest, AFullDiskShowsTheSaveMessageWithItsCauseAndKeepsTheOldFile) {
  testsupport::SmallDisk disk(64 * 1024);
  // Mounting needs rights that an ordinary run does not have, so the test is skipped there and not
  // failed.
  if (!disk.Mounted()) GTEST_SKIP() << "needs a small tmpfs, which only root can mount";
  const QString oldPath = QDir(disk.Path()).filePath(QStringLiteral("SRM-84.in4"));
  {
    QFile old(oldPath);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old settings");
  }
  // Filled only after the old file is written, so that there is something to keep.
  disk.Fill();
  ProgramRun run({disk.Path(), dir.filePath(QStringLiteral("config")), QStringLiteral("SRM-84")});
  EXPECT_FALSE(run.io.SaveIni());
  ASSERT_EQ(run.messages.size(), 1);
  EXPECT_TRUE(
      run.messages[0].startsWith("エラー Code:61\r\n内容:ディスクの空き容量が不足しています。 ("))
      << run.messages[0].toStdString();
  EXPECT_TRUE(run.messages[0].contains(oldPath)) << run.messages[0].toStdString();
  EXPECT_EQ(ReadFile(oldPath), "old settings");
  // The config folder could have been written here. A full disk is reported and not treated as a
  // reason to fall back, which would leave two settings files with different contents.
  EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("config/SRM-84.in4"))));
}

TEST_F(MdlIniIoTest, AnUnwritableProgramFolderSavesInTheConfigFolderWhichIsReadFirst) {
  settings::SettingsLocation location = Location();
  location.programDir = UnwritableFolder(dir);
  {
    ProgramRun first(location);
    first.windows.speed = 1999;
    // The save counts as successful although the program folder refused it, because the config
    // folder took the file.
    ASSERT_TRUE(first.io.SaveIni());
    // Once, the first time: where the settings now live.
    ASSERT_EQ(first.messages.size(), 1);
    EXPECT_EQ(first.messages[0],
              settings::FallbackNotice(dir.filePath(QStringLiteral("config/SRM-84.in4"))));
  }
  const QString configFile = dir.filePath(QStringLiteral("config/SRM-84.in4"));
  EXPECT_EQ(ReadFile(configFile).size(), 752);

  // Read from there even when the program's folder has a file of its own.
  WriteProgramFile(WithChange([](SettingsFile& f) { f.CtrlData.ScrollSpeed = 5; }));
  // The program folder is usable now and holds a file with speed 5. The load still gives 1999, so
  // the config file wins whenever it exists.
  location.programDir = dir.filePath(QStringLiteral("program"));
  EXPECT_EQ(settings::SettingsFileToRead(location), configFile);
  ProgramRun second(location);
  second.io.LoadIni();
  EXPECT_EQ(second.windows.speed, 1999);
  second.windows.speed = 3;
  ASSERT_TRUE(second.io.SaveIni());  // and written back there, without a word
  EXPECT_TRUE(second.messages.isEmpty());
  // The scroll speed is a little-endian 32-bit number at byte 150. The array from ReadFile lives
  // until the end of the full expression, so its pointer stays valid while the number is read.
  EXPECT_EQ(qFromLittleEndian<qint32>(ReadFile(configFile).constData() + 150), 3);
}

// The reader for tools needs no windows and shows no message: it returns refused values as a list
// and sets failure only when the file as a whole cannot be read. The refused font mode 5 becomes
// -1, the rest of the file is kept, and a missing file gives code 53.
TEST_F(MdlIniIoTest, TheToolsReaderTakesTheFileAsTheLoadDoes) {
  WriteProgramFile(WithChange([](SettingsFile& f) { f.options.ChimeiFontMode = 5; }));
  const auto refused = settings::LoadSettingsFileForTool(ProgramFile(), QDate(2026, 1, 1));
  EXPECT_FALSE(refused.failure.has_value());
  ASSERT_EQ(refused.refused.size(), 1);
  EXPECT_EQ(refused.refused[0].code, 380);
  EXPECT_EQ(refused.refused[0].field, "ChimeiFontMode");
  EXPECT_EQ(refused.records.options.ChimeiFontMode, -1);
  EXPECT_EQ(refused.records.options.FareDataDir, "/from-file");
  EXPECT_EQ(settings::LoadSettingsFileForTool(ProgramFile() + "x", QDate()).failure->code, 53);
}

// A save that fails for real: the message names the file and the reason, and the old file stays.
struct SaveFailureCase {
  const char* name;
  // Makes `path` fail to save; false when this machine cannot (a test run without root).
  std::function<bool(const QString& path, testsupport::SmallDisk& disk)> breakIt;
  QString message;  // %1 is the file
};

void PrintTo(const SaveFailureCase& c, std::ostream* os) { *os << c.name; }

// The texts are compared in full, so they fix the code, the path and the system's reason. The
// second case swaps the settings file for a folder of the same name, which needs no mounted disk.
const SaveFailureCase kSaveFailures[] = {
    {"ReadOnlyDisk",
     [](const QString&, testsupport::SmallDisk& disk) { return disk.MakeReadOnly(); },
     "エラー Code:70\r\n内容:書き込みできません。 (%1: cannot create a file in its folder: "
     "Read-only file system)"},
    {"FolderWhereTheFileShouldBe",
     [](const QString& path, testsupport::SmallDisk&) {
       return QFile::remove(path) && QDir().mkdir(path);
     },
     "エラー Code:75\r\n内容:パス名が無効です。 (%1: cannot write: Is a directory)"},
};

class SaveIniFailure : public ::testing::TestWithParam<SaveFailureCase> {};

TEST_P(SaveIniFailure, ShowsTheFileAndTheReasonAndKeepsTheOldFile) {
  testsupport::SmallDisk disk(256 * 1024);
  QTemporaryDir plain;
  // Falls back to an ordinary temporary folder, so a case that needs no disk of its own can run
  // without root.
  const QString folder = disk.Mounted() ? disk.Path() : plain.path();
  const QString path = QDir(folder).filePath(QStringLiteral("SRM-84.in4"));
  {
    ProgramRun first({folder, QString(), QStringLiteral("SRM-84")});
    ASSERT_TRUE(first.io.SaveIni());
  }
  // Read before the disk is broken, because the second case removes the file.
  const QByteArray old = [&] {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }();
  ASSERT_EQ(old.size(), 752);
  if (!GetParam().breakIt(path, disk)) GTEST_SKIP() << "needs a disk of its own (root)";

  ProgramRun run({folder, QString(), QStringLiteral("SRM-84")});
  // Differs from the saved speed, so a save that went through despite the error would change the
  // bytes compared below.
  run.windows.speed = 1999;
  EXPECT_FALSE(run.io.SaveIni());

  ASSERT_EQ(run.messages.size(), 1);
  EXPECT_EQ(run.messages[0], GetParam().message.arg(path));
  // In the folder case the path is no longer a file, so there are no old bytes to compare.
  if (QFileInfo(path).isFile()) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), old);
  }
  // Hidden and system entries are listed too, because a leftover temporary file may have a name
  // that starts with a dot.
  const QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
  EXPECT_TRUE(left.filter(QStringLiteral(".tmp")).isEmpty()) << left.join(u' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Failures, SaveIniFailure, ::testing::ValuesIn(kSaveFailures),
                         [](const auto& row) { return std::string(row.param.name); });

class LoadIniOfASpecialFile : public ::testing::TestWithParam<testsupport::SpecialFile> {};

// The settings file that is not a plain file is refused at once; the settings keep their values.
TEST_P(LoadIniOfASpecialFile, IsRefusedAtOnceWithItsReason) {
  QTemporaryDir folder;
  const QString path = GetParam().make(folder.path(), QStringLiteral("SRM-84.in4"));
  // Makes sure the special file stands at the very name the load will try; otherwise the load
  // would find nothing and stay silent.
  ASSERT_EQ(path, folder.filePath(QStringLiteral("SRM-84.in4")));
  ProgramRun run({folder.path(), QString(), QStringLiteral("SRM-84")});

  QElapsedTimer timer;
  timer.start();
  run.io.LoadIni();
  // Opening some special files can block: a named pipe opened for reading waits for a writer. The
  // limit of 100 ms shows that the load did not wait like that.
  EXPECT_LT(timer.elapsed(), 100);

  ASSERT_EQ(run.messages.size(), 1);
  // Both values go into a single arg call, which fills the places in one pass, so a "%1" inside
  // the path would not be replaced in turn.
  EXPECT_TRUE(
      run.messages[0].startsWith(QStringLiteral("エラー Code:75\r\n内容:パス名が無効です。 (%1: %2")
                                     .arg(path, GetParam().message)))
      << run.messages[0].toStdString();
  EXPECT_TRUE(run.messages[0].endsWith(QStringLiteral("モジュール:mdlIniIo.LoadIni()")));
  // Still the start value of FakeWindows, so the refused load pushed no scroll speed.
  EXPECT_EQ(run.windows.speed, 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, LoadIniOfASpecialFile,
                         ::testing::ValuesIn(testsupport::SpecialFilesAtAName()),
                         [](const auto& row) { return std::string(row.param.kind); });

}  // namespace
