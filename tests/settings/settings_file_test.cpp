// The settings file's bytes: layout of the default file, texts, round trips, cut-short and bad
// files.
#include "settings/settings_file.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <QtEndian>

namespace {

using settings::SettingsFile;

qint16 Int16At(const QByteArray& bytes, qsizetype offset) {
  return qFromLittleEndian<qint16>(bytes.constData() + offset);
}
qint32 Int32At(const QByteArray& bytes, qsizetype offset) {
  return qFromLittleEndian<qint32>(bytes.constData() + offset);
}

SettingsFile Defaults() {
  return settings::DefaultSettingsFile(QDate(2026, 12, 20), {0, 1, 0, 0, 0, 9000, 7500});
}

TEST(SettingsFileLayout, DefaultFileIs752BytesWithEachItemWhereItBelongs) {
  const QByteArray bytes = settings::WriteSettingsFile(Defaults());
  ASSERT_EQ(bytes.size(), 752);
  struct Field {
    const char* name;
    qsizetype offset;
    qint32 value;
    bool wide;
  };
  const Field fields[] = {
      {"FareDataDir count", 0, 0, false},
      {"TapeDataDir count", 2, 0, false},
      {"SeiriNumAuto", 4, 1, false},
      {"SeiriNumColor OFF", 6, 0x00008000, true},
      {"SeiriNumColor ON2", 14, 0x0000C000, true},
      {"SeiriNumStyle", 18, 0, false},
      {"PanelAssign automatic", 22, -1, false},
      {"PanelAssign individual", 24, 0, false},
      {"PanelSource ON2 built-in", 34, -1, false},
      {"PanelFile ON2 count", 42, 0, false},
      {"DegitBackColor", 44, 0x00808080, true},
      {"DegitLitColor", 52, 0x0072D2F8, true},
      {"InfoDataCell", 74, 0, false},
      {"ChimeiForeColor", 80, 0x0000FFFF, true},
      {"ChimeiFontMode", 84, -1, false},
      {"StepSoundByColumn off", 92, -1, false},
      {"StepSoundSync on", 96, 0, false},
      {"StepSoundSync off", 98, -1, false},
      {"TapeSoundSync on", 114, -1, false},
      {"TapeSoundByValue 3 count", 124, 0, false},
      {"SeiriDateMode 0", 130, -1, false},
      {"SeiriFixedDate count", 136, 10, false},
      {"CtlEntryMode", 148, 0, false},
      {"ScrollSpeed", 150, 1, true},
      {"CtlLeft", 162, 9000, true},
      {"CtlTop", 166, 7500, true},
      {"PanelLeft", 170, 0, true},
      {"CustColors slot 0", 178, 0, true},
      {"cell count", 246, 84, false},
      {"CellFormat cell 84 FillZero", 750, 0, false},
  };
  for (const Field& f : fields) {
    EXPECT_EQ(f.wide ? Int32At(bytes, f.offset) : Int16At(bytes, f.offset), f.value) << f.name;
  }
  EXPECT_EQ(bytes.mid(138, 10), QByteArray("2026/12/20"));
}

TEST(SettingsFileLayout, TextsAreStoredAsCodePage932WithTheirByteCount) {
  SettingsFile file = Defaults();
  file.DataPath.FareDataDir = QStringLiteral("運賃データ");  // five full-width characters
  file.DataPath.TapeDataDir = QStringLiteral("tp");
  const QByteArray bytes = settings::WriteSettingsFile(file);
  EXPECT_EQ(Int16At(bytes, 0), 10);
  EXPECT_EQ(bytes.mid(2, 10), QByteArray("\x89\x5e\x92\xc0\x83\x66\x81\x5b\x83\x5e"));
  EXPECT_EQ(Int16At(bytes, 12), 2);
  EXPECT_EQ(bytes.size(), 752 + 12);
}

// Every field gets a value other than its default, so a field the reader or writer skips or swaps
// shows as a difference.
SettingsFile EveryFieldChanged() {
  SettingsFile f = Defaults();
  f.DataPath = {QStringLiteral("C:\\運賃"), QStringLiteral("D:\\放送")};
  auto& p = f.SeiriPanel;
  p.SeiriNumAuto = 0;
  p.SeiriNumColor = {0x00010203, 0x00040506, 0x00070809};
  p.SeiriNumStyle = 11;
  p.SeiriNumZero = 1;
  p.PanelAssign = {0, -1};
  p.PanelSource = {{{0, -1}, {-1, 0}, {0, -1}}};
  p.PanelFile = {QStringLiteral("off.bmp"), QStringLiteral("on1.gif"), QStringLiteral("画像.jpg")};
  f.Degit = {0x00112233, 0x00445566, 0x00778899, 1, 83, 1, 1, 2, 2, 3, 1, 149, 4};
  f.Chimei = {0x00ABCDEF, 0x00FEDCBA, 4, 1};
  auto& s = f.Sound;
  s.RouteSetSound = QStringLiteral("系統.wav");
  s.ResetSound = QStringLiteral("reset.mp3");
  s.StepSoundByColumn = {0, -1};
  s.StepSoundSync = {-1, 0};
  s.StepSound = QStringLiteral("step.mid");
  s.StepSoundColumn = 99;
  s.StepSoundByValue = {QStringLiteral("1.wav"), QStringLiteral("2.wav"), QStringLiteral("3.wav")};
  s.TapeSoundByFlag = {0, -1};
  s.TapeSoundSync = {0, -1};
  s.TapeSound = QStringLiteral("tape.wav");
  s.TapeSoundByValue = {QStringLiteral("a.wav"), QStringLiteral("b.wav"), QStringLiteral("c.wav")};
  f.SeiriPrev = {1, QStringLiteral("券.4SP"), {0, 0, -1}, QStringLiteral("2001/02/03")};
  f.CtrlData = {1, 2000, 3000, 1, 1, -120, 14400};
  f.Form = {-30, 45};
  for (int i = 0; i < settings::kCustColorSlots; ++i) f.CustColors[i] = 0x00010101u * i;
  f.CellCount = 84;
  for (int i = 0; i < settings::kFareCells; ++i) {
    f.CellFormat[i] = {qint16(i % 4), qint16(i % 3), qint16(i % 5)};
  }
  return f;
}

TEST(SettingsFileRoundTrip, EveryFieldReadsBackAsWritten) {
  const SettingsFile written = EveryFieldChanged();
  const QByteArray bytes = settings::WriteSettingsFile(written);
  SettingsFile read;
  const settings::SettingsFileRead result = settings::ReadSettingsFile(bytes, read);
  EXPECT_TRUE(result.complete);
  EXPECT_EQ(settings::DescribeSettingsFile(read), settings::DescribeSettingsFile(written));
  EXPECT_EQ(settings::WriteSettingsFile(read), bytes);
}

struct CutCase {
  const char* name;
  qsizetype keepBytes;  // below 0: counted from the end
  const char* firstMissing;
};

void PrintTo(const CutCase& c, std::ostream* os) { *os << c.name; }

class SettingsFileCutShort : public ::testing::TestWithParam<CutCase> {};

// Fields the file lacks keep the values they had before the read; the ones before are read.
TEST_P(SettingsFileCutShort, KeepsTheFieldsItLacks) {
  const CutCase& c = GetParam();
  const QByteArray full = settings::WriteSettingsFile(EveryFieldChanged());
  const SettingsFile before = Defaults();
  SettingsFile read = before;
  const settings::SettingsFileRead result = settings::ReadSettingsFile(
      full.left(c.keepBytes < 0 ? full.size() + c.keepBytes : c.keepBytes), read);
  EXPECT_FALSE(result.complete);
  EXPECT_EQ(result.firstMissingField, QString::fromLatin1(c.firstMissing));

  const QStringList got = settings::DescribeSettingsFile(read).split(u'\n');
  const QStringList changed = settings::DescribeSettingsFile(EveryFieldChanged()).split(u'\n');
  const QStringList kept = settings::DescribeSettingsFile(before).split(u'\n');
  const QString prefix = QString::fromLatin1(c.firstMissing) + QStringLiteral(" = ");
  qsizetype missing = 0;
  while (missing < got.size() && !got[missing].startsWith(prefix)) ++missing;
  ASSERT_LT(missing, got.size());
  for (qsizetype i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i], i < missing ? changed[i] : kept[i]) << "line " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, SettingsFileCutShort,
    ::testing::Values(CutCase{"Empty", 0, "FareDataDir"},
                      CutCase{"OneByteOfACount", 1, "FareDataDir"},
                      CutCase{"InsideTheFirstText", 5, "FareDataDir"},
                      CutCase{"InsideTheSecondText", 14, "TapeDataDir"},
                      CutCase{"InsideTheDigitColours", 86, "DegitUnlitColor"},
                      CutCase{"InsideTheControlPanelState", -604 + 3, "ScrollSpeed"},
                      CutCase{"InsideTheCellFormats", -100, "CellFormat.68.ZeroMode"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(SettingsFileRead, AnyCellCountReadsExactly84FormatsAndIsWrittenAs84Again) {
  SettingsFile file = EveryFieldChanged();
  QByteArray bytes = settings::WriteSettingsFile(file);
  const qsizetype countAt = bytes.size() - 504 - 2;
  qToLittleEndian<qint16>(3, bytes.data() + countAt);
  SettingsFile read;
  EXPECT_TRUE(settings::ReadSettingsFile(bytes, read).complete);
  EXPECT_EQ(read.CellFormat, file.CellFormat);
  read.CellCount = settings::kStoredCellCount;
  EXPECT_EQ(settings::WriteSettingsFile(read).mid(countAt, 2), QByteArray("\x54\x00", 2));
}

TEST(SettingsFileRead, RandomBytesNeverReadOutOfBounds) {
  QRandomGenerator random(84);
  for (int round = 0; round < 200; ++round) {
    QByteArray bytes(random.bounded(0, 1200), Qt::Uninitialized);
    for (char& b : bytes) b = static_cast<char>(random.bounded(256));
    SettingsFile read;
    settings::ReadSettingsFile(bytes, read);
    settings::FindLoadStop(read);
    settings::WriteSettingsFile(read);
  }
}

struct StopCase {
  const char* name;
  void (*change)(SettingsFile&);
  int code;  // 0: the load goes through
  const char* description;
};

void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class SettingsFileLoadStop : public ::testing::TestWithParam<StopCase> {};

TEST_P(SettingsFileLoadStop, StopsAtTheFirstRefusedValue) {
  const StopCase& c = GetParam();
  SettingsFile file = Defaults();
  c.change(file);
  const auto failure = settings::FindLoadStop(file);
  if (c.code == 0) {
    EXPECT_FALSE(failure.has_value()) << failure->description.toStdString();
    return;
  }
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(failure->code, c.code);
  EXPECT_EQ(failure->description, QString::fromUtf8(c.description));
}

INSTANTIATE_TEST_SUITE_P(
    Values, SettingsFileLoadStop,
    ::testing::Values(
        StopCase{"Defaults", [](SettingsFile&) {}, 0, ""},
        StopCase{"GreyedCheckGoesThrough", [](SettingsFile& f) { f.Degit.InfoStop = 2; }, 0, ""},
        StopCase{"NoFontSelectedGoesThrough", [](SettingsFile& f) { f.Chimei.ChimeiFontMode = -1; },
                 0, ""},
        StopCase{"EntryModeTwoGoesThrough", [](SettingsFile& f) { f.CtrlData.CtlEntryMode = 2; }, 0,
                 ""},
        StopCase{"SeiriNumStyle12", [](SettingsFile& f) { f.SeiriPanel.SeiriNumStyle = 12; }, 380,
                 "プロパティの値が不正です。(SeiriNumStyle = 12)"},
        StopCase{"CheckState3", [](SettingsFile& f) { f.Chimei.ChimeiFontBold = 3; }, 380,
                 "プロパティの値が不正です。(ChimeiFontBold = 3)"},
        StopCase{"CellIndex84", [](SettingsFile& f) { f.Degit.InfoRouteCell = 84; }, 380,
                 "プロパティの値が不正です。(InfoRouteCell = 84)"},
        StopCase{"ColumnIndexBelowNone", [](SettingsFile& f) { f.Sound.StepSoundColumn = -2; }, 380,
                 "プロパティの値が不正です。(StepSoundColumn = -2)"},
        StopCase{"ScrollSpeed0", [](SettingsFile& f) { f.CtrlData.ScrollSpeed = 0; }, 380,
                 "プロパティの値が不正です。(ScrollSpeed = 0)"},
        StopCase{"ScrollWaitPastItsBar", [](SettingsFile& f) { f.CtrlData.ScrollWait = 3001; }, 380,
                 "プロパティの値が不正です。(ScrollWait = 3001)"},
        StopCase{"ScrollSpeedPast16Bits", [](SettingsFile& f) { f.CtrlData.ScrollSpeed = 70000; },
                 6, "オーバーフローしました。(ScrollSpeed = 70000)"},
        StopCase{"FirstInLoadOrderWins",
                 [](SettingsFile& f) {
                   f.CtrlData.ScrollSpeed = 0;
                   f.SeiriPrev.UseSeiriPrev = 7;
                   f.SeiriPanel.SeiriNumZero = -1;
                 },
                 380, "プロパティの値が不正です。(SeiriNumZero = -1)"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(SettingsFileMessages, CarryTheCodeTheDescriptionAndForTheLoadItsModule) {
  const settings::LoadFailure failure{61, QStringLiteral("ディスクの空き容量が不足しています。")};
  EXPECT_EQ(settings::SaveFailureMessage(failure),
            "エラー Code:61\r\n内容:ディスクの空き容量が不足しています。");
  EXPECT_EQ(
      settings::LoadFailureMessage(failure),
      "エラー "
      "Code:61\r\n内容:ディスクの空き容量が不足しています。\r\nモジュール:mdlIniIo.LoadIni()");
}

TEST(SettingsFileDescribe, PrintsNamesInFileOrderTextsQuotedAndColoursAsRgb) {
  SettingsFile file = Defaults();
  file.DataPath.FareDataDir = QStringLiteral("C:\\\"運賃\"");
  const QStringList lines = settings::DescribeSettingsFile(file).split(u'\n', Qt::SkipEmptyParts);
  EXPECT_EQ(lines.size(), 2 + 17 + 13 + 4 + 19 + 6 + 7 + 2 + 17 + 1 + 84 * 3);
  EXPECT_EQ(lines[0], "FareDataDir = \"C:\\\"\"運賃\"\"\"");
  EXPECT_EQ(lines[3], "SeiriNumColor.OFF = #008000");
  EXPECT_EQ(lines[21], "DegitLitColor = #F8D272");
  EXPECT_EQ(lines.last(), "CellFormat.84.FillZero = 0");
}

}  // namespace
