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
#include "settings/frm_option.h"
#include "support/small_disk.h"
#include "support/special_files.h"

namespace {

using settings::CellFormatEntry;
using settings::ColorRef;
using settings::FrmOption;
using settings::MdlIniIo;
using settings::SettingsFile;
using settings_test::FakePanel;

struct FakeWindows : settings::IniWindowsPort {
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
  void SetCtlEntryMode(qint16 m) override { entryMode = m; }
  qint16 PreviewOpen() const override { return preview; }
  void SetPreviewOpen(qint16 s) override {
    preview = s;
    calls << QStringLiteral("preview");
  }
  qint16 LateNightFare() const override { return lateNight; }
  void SetLateNightFare(qint16 s) override {
    lateNight = s;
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

  std::array<CellFormatEntry, 84> formats{};
  ColorRef cellBack = 0, clockBack = 0, chimeiBack = 0;
  QPoint ctl{700, 500};
  QPoint panel{0, 0};
  qint16 speed = 1, wait = 0, entryMode = 0, preview = 0, lateNight = 0;
  QStringList calls;
};

// One program run: the dialog after the panel defaults, the windows, the file layer.
struct ProgramRun {
  explicit ProgramRun(const settings::SettingsLocation& location)
      : dialog({}, QDate(2026, 12, 20)),
        io(location, dialog, windows, panel, [this](const QString& text) { messages << text; }) {
    dialog.ApplyPanelDefaults();
    dialog.SetPanel(&panel);
  }
  FrmOption dialog;
  FakeWindows windows;
  FakePanel panel;
  QStringList messages;
  MdlIniIo io;
};

class MdlIniIoTest : public ::testing::Test {
 protected:
  settings::SettingsLocation Location() const {
    return {dir.filePath(QStringLiteral("program")), dir.filePath(QStringLiteral("config")),
            QStringLiteral("SRM-84")};
  }
  QString ProgramFile() const { return dir.filePath(QStringLiteral("program/SRM-84.in4")); }
  void SetUp() override { ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("program")))); }
  void WriteProgramFile(const QByteArray& bytes) const {
    QFile file(ProgramFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  QByteArray ReadFile(const QString& path) const {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  QTemporaryDir dir;
};

TEST(SettingsFilePath, OneSeparatorBetweenFolderAndName) {
  EXPECT_EQ(settings::SettingsFilePath("/", "SRM-84"), "/SRM-84.in4");
  EXPECT_EQ(settings::SettingsFilePath("/opt/srm", "SRM-84"), "/opt/srm/SRM-84.in4");
  EXPECT_EQ(settings::SettingsFilePath("/opt/srm/", "SRM-84"), "/opt/srm/SRM-84.in4");
  EXPECT_EQ(settings::SettingsFilePath("/opt/srm", ""), "");
}

TEST_F(MdlIniIoTest, FirstRunReadsNothingSaysNothingAndQuitWritesThe752ByteDefault) {
  ProgramRun run(Location());
  run.io.LoadIni();
  EXPECT_TRUE(run.messages.isEmpty());
  EXPECT_TRUE(run.windows.calls.isEmpty());
  EXPECT_TRUE(run.panel.calls.isEmpty());

  EXPECT_TRUE(run.io.SaveIni());
  const QByteArray bytes = ReadFile(ProgramFile());
  ASSERT_EQ(bytes.size(), 752);
  EXPECT_EQ(qFromLittleEndian<qint32>(bytes.constData() + 162), 700 * 15);  // CtlLeft
  EXPECT_EQ(bytes, settings::WriteSettingsFile(run.io.Records()));
}

TEST_F(MdlIniIoTest, SavedStateComesBackInTheNextRunInLoadOrder) {
  {
    ProgramRun first(Location());
    first.dialog.findChild<QLineEdit*>("Text2(0)")->setText("/運賃");
    first.dialog.findChild<QCheckBox*>("Check4")->click();
    first.dialog.CustColors()[3] = 0x00123456;
    first.windows.formats[83] = {2, 3, 1};
    first.windows.ctl = {40, 60};
    first.windows.panel = {-10, 20};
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
  EXPECT_EQ(second.dialog.options().FareDataDir, "/運賃");
  EXPECT_EQ(second.dialog.options().ChimeiFontBold, 1);
  EXPECT_EQ(second.dialog.CustColors()[3], 0x00123456u);
  EXPECT_EQ(second.windows.formats[83], (CellFormatEntry{2, 3, 1}));
  EXPECT_EQ(second.windows.ctl, QPoint(40, 60));
  EXPECT_EQ(second.windows.panel, QPoint(-10, 20));
  EXPECT_EQ(second.windows.speed, 250);
  EXPECT_EQ(second.windows.wait, 1500);
  EXPECT_EQ(second.windows.preview, 1);
  EXPECT_EQ(second.windows.lateNight, 1);
  QStringList expected(84, QStringLiteral("cell"));
  expected << "clock"
           << "chimei"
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

// A bad file, and how far the load gets: the last window step it reached, whether SetProp ran,
// and the message's first line.
struct BadFileCase {
  const char* name;
  QByteArray (*bytes)();
  const char* lastWindowCall;  // empty: no window step at all
  bool setPropRan;
  const char* message;  // empty: silent
};

void PrintTo(const BadFileCase& c, std::ostream* os) { *os << c.name; }

QByteArray WithChange(void (*change)(SettingsFile&)) {
  SettingsFile file = settings::DefaultSettingsFile(QDate(2026, 1, 2), {0, 100, 0, 0, 0, 30, 45});
  file.DataPath.FareDataDir = QStringLiteral("/from-file");
  change(file);
  return settings::WriteSettingsFile(file);
}

class MdlIniIoBadFile : public MdlIniIoTest, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(MdlIniIoBadFile, EndsAsTheLoadSaysAndNeverCrashes) {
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
    EXPECT_TRUE(run.messages[0].endsWith("\r\nモジュール:mdlIniIo.LoadIni()"));
  }
  EXPECT_EQ(run.windows.calls.isEmpty() ? QString() : run.windows.calls.last(),
            QString::fromLatin1(c.lastWindowCall));
  EXPECT_EQ(run.panel.calls.contains("SetProp"), c.setPropRan);
}

INSTANTIATE_TEST_SUITE_P(
    Files, MdlIniIoBadFile,
    ::testing::Values(
        BadFileCase{"Empty", [] { return QByteArray(); }, "movePanel", true, ""},
        BadFileCase{"ShorterThanTheLayout",
                    [] { return WithChange([](SettingsFile&) {}).left(200); }, "movePanel", true,
                    ""},
        BadFileCase{"CutInsideAText", [] { return WithChange([](SettingsFile&) {}).left(6); },
                    "movePanel", true, ""},
        BadFileCase{
            "SeiriNumStyle12",
            [] { return WithChange([](SettingsFile& f) { f.SeiriPanel.SeiriNumStyle = 12; }); },
            "chimei", false,
            "エラー Code:380\r\n内容:プロパティの値が不正です。(SeiriNumStyle = 12)"},
        BadFileCase{"ScrollSpeed0",
                    [] { return WithChange([](SettingsFile& f) { f.CtrlData.ScrollSpeed = 0; }); },
                    "moveCtl", false, "エラー Code:380"},
        BadFileCase{
            "ScrollWaitPast16Bits",
            [] { return WithChange([](SettingsFile& f) { f.CtrlData.ScrollWait = 1 << 20; }); },
            "speed", false, "エラー Code:6"},
        BadFileCase{
            "CheckState3",
            [] { return WithChange([](SettingsFile& f) { f.SeiriPrev.UseSeiriPrev = 3; }); },
            "chimei", false, "エラー Code:380"},
        BadFileCase{
            "LateNightCheckState3",
            [] { return WithChange([](SettingsFile& f) { f.CtrlData.LateNightFare = 3; }); },
            "preview", false, "エラー Code:380"},
        BadFileCase{"CellCount99",
                    [] { return WithChange([](SettingsFile& f) { f.CellCount = 99; }); },
                    "movePanel", true, ""},
        BadFileCase{"EntryMode2",
                    [] { return WithChange([](SettingsFile& f) { f.CtrlData.CtlEntryMode = 2; }); },
                    "movePanel", true, ""}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(MdlIniIoTest, ARefusedValueKeepsWhatWasAppliedBeforeIt) {
  WriteProgramFile(WithChange([](SettingsFile& f) {
    f.Degit.InfoStop = 1;
    f.Degit.InfoDataColumn = 150;  // one past the last column
    f.Degit.InfoDataCell = 5;
  }));
  ProgramRun run(Location());
  run.io.LoadIni();
  ASSERT_EQ(run.messages.size(), 1);
  EXPECT_EQ(run.dialog.options().FareDataDir, "/from-file");
  EXPECT_EQ(run.dialog.options().InfoStop, 1);
  EXPECT_EQ(run.dialog.options().InfoDataCell, 0);
  EXPECT_EQ(run.windows.cellBack, 0x00808080u);
}

TEST_F(MdlIniIoTest, AnEntryModeOtherThan0And1LeavesTheFramesAndIsWrittenBack) {
  WriteProgramFile(WithChange([](SettingsFile& f) { f.CtrlData.CtlEntryMode = 2; }));
  ProgramRun run(Location());
  run.io.LoadIni();
  EXPECT_TRUE(run.windows.calls.filter("frame").isEmpty());
  ASSERT_TRUE(run.io.SaveIni());
  SettingsFile written;
  settings::ReadSettingsFile(ReadFile(ProgramFile()), written);
  EXPECT_EQ(written.CtrlData.CtlEntryMode, 2);
}

TEST_F(MdlIniIoTest, RandomFilesNeverCrashTheLoad) {
  QRandomGenerator random(7);
  for (int round = 0; round < 40; ++round) {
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
  blocker.open(QIODevice::WriteOnly);
  return blocker.fileName() + QStringLiteral("/folder");
}

TEST_F(MdlIniIoTest, AFailedSaveShowsTheMessageAndKeepsTheOldFile) {
  // The old file stands in a folder that takes no new file: its model name leaves no room in the
  // name for the temporary file the save writes first.
  const QString model(247, u'M');
  const QString oldPath = dir.filePath(QStringLiteral("program/") + model + QStringLiteral(".in4"));
  {
    QFile old(oldPath);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old settings");
  }
  ProgramRun run({dir.filePath(QStringLiteral("program")), UnwritableFolder(dir), model});
  EXPECT_FALSE(run.io.SaveIni());
  ASSERT_EQ(run.messages.size(), 1);
  EXPECT_TRUE(run.messages[0].startsWith("エラー Code:")) << run.messages[0].toStdString();
  EXPECT_TRUE(run.messages[0].contains("\r\n内容:"));
  EXPECT_FALSE(run.messages[0].contains("モジュール"));
  EXPECT_EQ(ReadFile(oldPath), "old settings");
}

TEST_F(MdlIniIoTest, AnUnwritableProgramFolderSavesInTheConfigFolderWhichIsReadFirst) {
  settings::SettingsLocation location = Location();
  location.programDir = UnwritableFolder(dir);
  {
    ProgramRun first(location);
    first.windows.speed = 1999;
    ASSERT_TRUE(first.io.SaveIni());
    EXPECT_TRUE(first.messages.isEmpty());
  }
  const QString configFile = dir.filePath(QStringLiteral("config/SRM-84.in4"));
  EXPECT_EQ(ReadFile(configFile).size(), 752);

  // Read from there even when the program's folder has a file of its own.
  WriteProgramFile(WithChange([](SettingsFile& f) { f.CtrlData.ScrollSpeed = 5; }));
  location.programDir = dir.filePath(QStringLiteral("program"));
  EXPECT_EQ(settings::SettingsFileToRead(location), configFile);
  ProgramRun second(location);
  second.io.LoadIni();
  EXPECT_EQ(second.windows.speed, 1999);
  second.windows.speed = 3;
  ASSERT_TRUE(second.io.SaveIni());  // and written back there
  EXPECT_EQ(qFromLittleEndian<qint32>(ReadFile(configFile).constData() + 150), 3);
}

TEST_F(MdlIniIoTest, TheToolsReaderRefusesWhatTheLoadWouldStopOn) {
  WriteProgramFile(WithChange([](SettingsFile& f) { f.Chimei.ChimeiFontMode = 5; }));
  const auto refused = settings::LoadSettingsFileForTool(ProgramFile(), QDate(2026, 1, 1));
  ASSERT_TRUE(refused.failure.has_value());
  EXPECT_EQ(refused.failure->code, 380);
  WriteProgramFile(WithChange([](SettingsFile&) {}));
  const auto fine = settings::LoadSettingsFileForTool(ProgramFile(), QDate(2026, 1, 1));
  EXPECT_FALSE(fine.failure.has_value());
  EXPECT_EQ(fine.records.DataPath.FareDataDir, "/from-file");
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

const SaveFailureCase kSaveFailures[] = {
    {"FullDisk",
     [](const QString&, testsupport::SmallDisk& disk) {
       disk.Fill();
       return disk.Mounted();
     },
     "エラー Code:61\r\n内容:ディスクの空き容量が不足しています。 (%1: cannot write: No space left "
     "on device)"},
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
  const QString folder = disk.Mounted() ? disk.Path() : plain.path();
  const QString path = QDir(folder).filePath(QStringLiteral("SRM-84.in4"));
  {
    ProgramRun first({folder, QString(), QStringLiteral("SRM-84")});
    ASSERT_TRUE(first.io.SaveIni());
  }
  const QByteArray old = [&] {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }();
  ASSERT_EQ(old.size(), 752);
  if (!GetParam().breakIt(path, disk)) GTEST_SKIP() << "needs a disk of its own (root)";

  ProgramRun run({folder, QString(), QStringLiteral("SRM-84")});
  run.windows.speed = 1999;
  EXPECT_FALSE(run.io.SaveIni());

  ASSERT_EQ(run.messages.size(), 1);
  EXPECT_EQ(run.messages[0], GetParam().message.arg(path));
  if (QFileInfo(path).isFile()) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), old);
  }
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
  ASSERT_EQ(path, folder.filePath(QStringLiteral("SRM-84.in4")));
  ProgramRun run({folder.path(), QString(), QStringLiteral("SRM-84")});

  QElapsedTimer timer;
  timer.start();
  run.io.LoadIni();
  EXPECT_LT(timer.elapsed(), 100);

  ASSERT_EQ(run.messages.size(), 1);
  EXPECT_TRUE(
      run.messages[0].startsWith(QStringLiteral("エラー Code:75\r\n内容:パス名が無効です。 (%1: %2")
                                     .arg(path, GetParam().message)))
      << run.messages[0].toStdString();
  EXPECT_TRUE(run.messages[0].endsWith(QStringLiteral("モジュール:mdlIniIo.LoadIni()")));
  EXPECT_EQ(run.windows.speed, 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, LoadIniOfASpecialFile,
                         ::testing::ValuesIn(testsupport::SpecialFilesAtAName()),
                         [](const auto& row) { return std::string(row.param.kind); });

}  // namespace
