// The settings file's bytes: layout of the default file, texts, round trips, cut-short and bad
// files.
#include "settings/settings_file.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <QtEndian>
#include <algorithm>
#include <vector>

namespace {

using settings::SettingsFile;

// Reads at any byte offset, aligned or not, and doesn't check the length. A caller must know that
// the two bytes exist, which is why the layout test stops on a wrong size before it looks at the
// fields.
qint16 Int16At(const QByteArray& bytes, qsizetype offset) {
  return qFromLittleEndian<qint16>(bytes.constData() + offset);
}
qint32 Int32At(const QByteArray& bytes, qsizetype offset) {
  return qFromLittleEndian<qint32>(bytes.constData() + offset);
}

// The last seven numbers fill CtrlData in file order, starting with CtlEntryMode 0 and ScrollSpeed
// 1 and ending with CtlLeft 9000 and CtlTop 7500. The layout test finds them again at offsets 148,
// 150, 162 and 166.
SettingsFile Defaults() {
  return settings::DefaultSettingsFile(QDate(2026, 12, 20), {0, 1, 0, 0, 0, 9000, 7500});
}

// Pins absolute positions, which a round trip can't do: a reader and a writer that both moved a
// field in the same way would still agree with each other. The offsets hold only while the texts
// have their default lengths, because each text takes a two-byte count plus its bytes and pushes
// everything behind it along.
TEST(SettingsFileLayout, DefaultFileIs752BytesWithEachItemWhereItBelongs) {
  const QByteArray bytes = settings::WriteSettingsFile(Defaults());
  ASSERT_EQ(bytes.size(), 752);
  struct Field {
    const char* name;
    qsizetype offset;
    qint32 value;
    bool wide;
  };
  // Wide entries take four bytes, the others two. A choice group stores one two-byte field per
  // button, -1 for the selected one and 0 for the rest, so PanelAssign shows -1 at 22 and 0 at 24.
  // The end of the file adds up the same way: the cell count at 246 is followed by 84 formats of
  // three two-byte parts, so the last part of cell 84 lies at 248 + 83 * 6 + 4 = 750.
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
  // The count 10 at offset 136 is followed directly by the ten text bytes, with no terminator, so
  // CtlEntryMode starts at 148.
  EXPECT_EQ(bytes.mid(138, 10), QByteArray("2026/12/20"));
}

TEST(SettingsFileLayout, TextsAreStoredAsCodePage932WithTheirByteCount) {
  SettingsFile file = Defaults();
  file.options.FareDataDir = QStringLiteral("運賃データ");  // five full-width characters
  file.options.TapeDataDir = QStringLiteral("tp");
  const QByteArray bytes = settings::WriteSettingsFile(file);
  // The count is in bytes, not characters: five full-width characters of two bytes each give 10.
  // The next count therefore starts at 2 + 10 = 12.
  EXPECT_EQ(Int16At(bytes, 0), 10);
  EXPECT_EQ(bytes.mid(2, 10), QByteArray("\x89\x5e\x92\xc0\x83\x66\x81\x5b\x83\x5e"));
  EXPECT_EQ(Int16At(bytes, 12), 2);
  // The two counts are already part of the 752 bytes, so only the text bytes add to the size: 10 +
  // 2.
  EXPECT_EQ(bytes.size(), 752 + 12);
}

// Every field gets a value other than its default, so a field the reader or writer skips or swaps
// shows as a difference.
SettingsFile EveryFieldChanged() {
  // The values must also stay within what ReplaceRefusedValues accepts, since the case
  // EveryFieldChangedIsTaken expects no refusal for this record. Several sit right at a limit:
  // style 11, cell index 83 and scroll wait 3000 are taken, while 12, 84 and 3001 are refused.
  // Changing the length of a text here also moves the offsets that the cut-short cases expect.
  SettingsFile f = Defaults();
  settings::Options& o = f.options;
  using settings::PanelSourceChoice;
  o.FareDataDir = QStringLiteral("C:\\運賃");
  o.TapeDataDir = QStringLiteral("D:\\放送");
  o.SeiriNumAuto = 0;
  o.SeiriNumColor = {0x00010203, 0x00040506, 0x00070809};
  o.SeiriNumStyle = 11;
  o.SeiriNumZero = 1;
  o.PanelAssign = settings::PanelAssignChoice::Individual;
  o.PanelSource = {PanelSourceChoice::UserPicture, PanelSourceChoice::BuiltIn,
                   PanelSourceChoice::UserPicture};
  o.PanelFile = {QStringLiteral("off.bmp"), QStringLiteral("on1.gif"), QStringLiteral("画像.jpg")};
  o.DegitBackColor = 0x00112233;
  o.DegitUnlitColor = 0x00445566;
  o.DegitLitColor = 0x00778899;
  o.InfoStop = 1;
  o.InfoStopCell = 83;
  o.InfoStopFromZero = 1;
  o.InfoSeiri = 1;
  o.InfoSeiriCell = 2;
  o.InfoRoute = 2;
  o.InfoRouteCell = 3;
  o.InfoData = 1;
  o.InfoDataColumn = 149;
  o.InfoDataCell = 4;
  o.ChimeiBackColor = 0x00ABCDEF;
  o.ChimeiForeColor = 0x00FEDCBA;
  o.ChimeiFontMode = 4;
  o.ChimeiFontBold = 1;
  o.RouteSetSound = QStringLiteral("系統.wav");
  o.ResetSound = QStringLiteral("reset.mp3");
  o.StepSoundByColumn = settings::SoundSourceChoice::ByData;
  o.StepSoundSync = settings::PlayModeChoice::Synchronous;
  o.StepSound = QStringLiteral("step.mid");
  o.StepSoundColumn = 99;
  o.StepSoundByValue = {QStringLiteral("1.wav"), QStringLiteral("2.wav"), QStringLiteral("3.wav")};
  o.TapeSoundByFlag = settings::SoundSourceChoice::ByData;
  o.TapeSoundSync = settings::PlayModeChoice::Asynchronous;
  o.TapeSound = QStringLiteral("tape.wav");
  o.TapeSoundByValue = {QStringLiteral("a.wav"), QStringLiteral("b.wav"), QStringLiteral("c.wav")};
  o.UseSeiriPrev = 1;
  o.SeiriPlgFile = QStringLiteral("券.4SP");
  o.SeiriDateMode = settings::DateModeChoice::Fixed;
  o.SeiriFixedDate = QStringLiteral("2001/02/03");
  // The negative positions here and in Form show whether the sign survives the trip through the
  // file.
  f.CtrlData = {1, 2000, 3000, 1, 1, -120, 14400};
  f.Form = {-30, 45};
  for (int i = 0; i < settings::kCustColorSlots; ++i) f.CustColors[i] = 0x00010101u * i;
  f.CellCount = 84;
  // The three parts use different divisors so that swapped parts or shifted cells show up. Cell
  // 84, with i = 83, gets 3, 2 and 3, and cell 8, with i = 7, gets 3, 1 and 2.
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
  EXPECT_TRUE(result.complete());
  // The description is compared first because a mismatch there shows the field by name. The byte
  // comparison below then covers the stored form itself.
  EXPECT_EQ(settings::DescribeSettingsFile(read), settings::DescribeSettingsFile(written));
  EXPECT_EQ(settings::WriteSettingsFile(read), bytes);
}

// Both positions may count from the end, because everything after SeiriFixedDate has a fixed size,
// whatever the lengths of the texts before it.
struct CutCase {
  const char* name;
  qsizetype keepBytes;  // below 0: counted from the end
  const char* firstMissing;
  qsizetype offset;  // where that field starts; below 0: counted from the end
};

// GoogleTest finds this overload through the argument's namespace and prints the case name where
// it would otherwise dump the struct's bytes.
void PrintTo(const CutCase& c, std::ostream* os) { *os << c.name; }

class SettingsFileCutShort : public ::testing::TestWithParam<CutCase> {};

// Fields the file lacks keep the values they had before the read; the ones before are read.
TEST_P(SettingsFileCutShort, KeepsTheFieldsItLacks) {
  const CutCase& c = GetParam();
  const QByteArray full = settings::WriteSettingsFile(EveryFieldChanged());
  const SettingsFile before = Defaults();
  SettingsFile read = before;
  // The record passed in already holds the defaults, so a field that the reader never reaches can
  // be recognised by its default value. A negative keepBytes is turned into a length here: -100
  // keeps all but the last 100 bytes.
  const settings::SettingsFileRead result = settings::ReadSettingsFile(
      full.left(c.keepBytes < 0 ? full.size() + c.keepBytes : c.keepBytes), read);
  // Stops the test here if the read was complete, because the next lines dereference cutShort.
  ASSERT_FALSE(result.complete());
  EXPECT_EQ(result.cutShort->field, QString::fromLatin1(c.firstMissing));
  EXPECT_EQ(result.cutShort->offset, c.offset < 0 ? full.size() + c.offset : c.offset);
  // The position is reported as a byte offset, and the line number stays 0 for this file.
  EXPECT_EQ(result.cutShort->line, 0);

  const QStringList got = settings::DescribeSettingsFile(read).split(u'\n');
  const QStringList changed = settings::DescribeSettingsFile(EveryFieldChanged()).split(u'\n');
  const QStringList kept = settings::DescribeSettingsFile(before).split(u'\n');
  // The " = " keeps a name from matching a longer one that begins the same way, such as StepSound
  // and StepSoundColumn.
  const QString prefix = QString::fromLatin1(c.firstMissing) + QStringLiteral(" = ");
  qsizetype missing = 0;
  while (missing < got.size() && !got[missing].startsWith(prefix)) ++missing;
  // Without this stop, a name that isn't in the description would leave missing at the end of the
  // list, and the loop below would expect every field to have been read.
  ASSERT_LT(missing, got.size());
  for (qsizetype i = 0; i < got.size(); ++i) {
    // The description follows file order, so one index splits it: lines before the missing field
    // show the file's values, and that field and all later ones show the defaults. A field cut in
    // the middle counts as missing as a whole.
    EXPECT_EQ(got[i], i < missing ? changed[i] : kept[i]) << "line " << i;
  }
}

// The offsets follow from the texts in EveryFieldChanged. FareDataDir takes 2 + 7 bytes, so
// TapeDataDir starts at 9. DegitUnlitColor is at 48 in the default file and moves by 14 bytes of
// folder names and 22 of picture names to 84. Keeping all but the last 601 bytes leaves one byte
// of ScrollSpeed, which starts 602 from the end. Cutting 100 bytes leaves 404 of the 504 format
// bytes, which is 67 whole cells and one part of cell 68, so its ZeroMode is the first field
// missing.
INSTANTIATE_TEST_SUITE_P(
    Files, SettingsFileCutShort,
    ::testing::Values(CutCase{"Empty", 0, "FareDataDir", 0},
                      CutCase{"OneByteOfACount", 1, "FareDataDir", 0},
                      CutCase{"InsideTheFirstText", 5, "FareDataDir", 0},
                      CutCase{"InsideTheSecondText", 14, "TapeDataDir", 9},
                      CutCase{"InsideTheDigitColours", 86, "DegitUnlitColor", 84},
                      CutCase{"InsideTheControlPanelState", -604 + 3, "ScrollSpeed", -602},
                      CutCase{"InsideTheCellFormats", -100, "CellFormat.68.ZeroMode", -100}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(SettingsFileRead, AnyCellCountReadsExactly84FormatsAndIsWrittenAs84Again) {
  SettingsFile file = EveryFieldChanged();
  QByteArray bytes = settings::WriteSettingsFile(file);
  // The 84 formats of six bytes each, 504 in all, end the file, and the two-byte count stands
  // right before them. Counting from the end avoids depending on the text lengths.
  const qsizetype countAt = bytes.size() - 504 - 2;
  // A count of 3 must not shorten the read: all 84 formats are still expected below.
  qToLittleEndian<qint16>(3, bytes.data() + countAt);
  SettingsFile read;
  EXPECT_TRUE(settings::ReadSettingsFile(bytes, read).complete());
  EXPECT_EQ(read.CellFormat, file.CellFormat);
  read.CellCount = settings::kStoredCellCount;
  // 84 is 0x54, stored low byte first. The explicit length 2 is needed because the second byte is
  // zero and would otherwise end the literal.
  EXPECT_EQ(settings::WriteSettingsFile(read).mid(countAt, 2), QByteArray("\x54\x00", 2));
}

// There are no expectations here: the test fails only if reading, replacing or writing crashes or
// a memory checker reports an access. The fixed seed gives the same bytes on each run, so a
// failure can be repeated. Lengths run from 0 to 1199 and so fall on both sides of the default
// file's 752 bytes.
TEST(SettingsFileRead, RandomBytesNeverReadOutOfBounds) {
  QRandomGenerator random(84);
  for (int round = 0; round < 200; ++round) {
    QByteArray bytes(random.bounded(0, 1200), Qt::Uninitialized);
    for (char& b : bytes) b = static_cast<char>(random.bounded(256));
    SettingsFile read;
    settings::ReadSettingsFile(bytes, read);
    // Continues with whatever the random bytes produced, so the replacement and the writer also
    // meet values out of range and half-read records.
    settings::ReplaceRefusedValues(read, Defaults());
    settings::WriteSettingsFile(read);
  }
}

// A stored choice field selects its button when not 0, and 0 clears the button if it was the
// selected one, as the buttons are set in turn: the group's record and its bytes written back.
TEST(SettingsFileRead, ChoiceFieldsSetTheirGroupButtonByButton) {
  struct Case {
    const char* name;
    std::array<qint16, 3> stored;  // SeiriDateMode 0, 1, 2
    settings::DateModeChoice read;
    std::array<qint16, 3> written;
  };
  using settings::DateModeChoice;
  // Each row starts from the default selection, Today, which is button 0. With 0, 0, 0 the first
  // zero clears Today and nothing selects another button, so None remains. With -1, 0, -1 button 0
  // is selected, the zero for button 1 changes nothing, and button 2 then takes the selection. A
  // stored 1 selects just as -1 does, but is written back as -1.
  const Case cases[] = {
      {"OneSelected", {0, -1, 0}, DateModeChoice::RouteSetDate, {0, -1, 0}},
      {"NoneSelected", {0, 0, 0}, DateModeChoice::None, {0, 0, 0}},
      {"TheLaterOneWins", {-1, 0, -1}, DateModeChoice::Fixed, {0, 0, -1}},
      {"AnyNonZeroSelects", {0, 0, 1}, DateModeChoice::Fixed, {0, 0, -1}},
  };
  // Holds only for files written from Defaults(), where the texts before this field are empty.
  const qsizetype at = 130;  // SeiriDateMode 0 in the default file
  for (const Case& c : cases) {
    QByteArray bytes = settings::WriteSettingsFile(Defaults());
    for (int m = 0; m < 3; ++m) qToLittleEndian<qint16>(c.stored[m], bytes.data() + at + 2 * m);
    // The starting record matters: the buttons are set on top of its selection, so a zero has
    // something to clear.
    SettingsFile read = Defaults();
    ASSERT_TRUE(settings::ReadSettingsFile(bytes, read).complete()) << c.name;
    EXPECT_EQ(read.options.SeiriDateMode, c.read) << c.name;
    const QByteArray again = settings::WriteSettingsFile(read);
    for (int m = 0; m < 3; ++m) EXPECT_EQ(Int16At(again, at + 2 * m), c.written[m]) << c.name;
  }
}

// The change is a plain function pointer, so the lambdas in the table can't capture anything. An
// empty refusals list means that the changed record must be taken as it is.
struct RefusalCase {
  const char* name;
  void (*change)(SettingsFile&);
  std::vector<std::pair<int, const char*>> refusals;  // code and description, in file order
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class SettingsFileRefusal : public ::testing::TestWithParam<RefusalCase> {};

// Each refused value goes back to its default and is named; every other field keeps the file's.
TEST_P(SettingsFileRefusal, PutsTheRefusedValuesBackAndKeepsTheRest) {
  const RefusalCase& c = GetParam();
  SettingsFile file = EveryFieldChanged();
  c.change(file);
  // Has to be taken after the change and before ReplaceRefusedValues, which edits the record in
  // place. It is the only copy of what the file held.
  const QStringList changed = settings::DescribeSettingsFile(file).split(u'\n');
  const QList<settings::LoadFailure> refused = settings::ReplaceRefusedValues(file, Defaults());
  // Stops on a different count, since the loop below indexes both lists together.
  ASSERT_EQ(refused.size(), qsizetype(c.refusals.size()));
  const QStringList got = settings::DescribeSettingsFile(file).split(u'\n');
  const QStringList defaults = settings::DescribeSettingsFile(Defaults()).split(u'\n');
  for (qsizetype i = 0; i < refused.size(); ++i) {
    EXPECT_EQ(refused[i].code, c.refusals[size_t(i)].first);
    EXPECT_EQ(refused[i].description, QString::fromUtf8(c.refusals[size_t(i)].second));
  }
  for (qsizetype line = 0; line < got.size(); ++line) {
    // The part before " = " is the field name, and a failure must carry exactly that name to be
    // matched. For SeiriNumStyle = 12, that one line must go back to the default 0 while all
    // others keep their changed values.
    const QString name = got[line].section(QStringLiteral(" = "), 0, 0);
    const bool wasRefused =
        std::any_of(refused.begin(), refused.end(),
                    [&](const settings::LoadFailure& f) { return f.field == name; });
    EXPECT_EQ(got[line], wasRefused ? defaults[line] : changed[line]) << "line " << line;
  }
}

// Most refused values lie one step outside the accepted range, so a limit that moves by one shows
// up. Scroll speed has two kinds of refusal: 0 fits the number type but is out of range and gives
// code 380, while 70000 doesn't fit in 16 bits and gives the overflow code 6.
INSTANTIATE_TEST_SUITE_P(
    Values, SettingsFileRefusal,
    ::testing::Values(RefusalCase{"EveryFieldChangedIsTaken", [](SettingsFile&) {}, {}},
                      RefusalCase{"NoFontSelectedIsTaken",
                                  [](SettingsFile& f) { f.options.ChimeiFontMode = -1; },
                                  {}},
                      RefusalCase{"EntryModeTwoIsTaken",
                                  [](SettingsFile& f) { f.CtrlData.CtlEntryMode = 2; },
                                  {}},
                      RefusalCase{"SeiriNumStyle12",
                                  [](SettingsFile& f) { f.options.SeiriNumStyle = 12; },
                                  {{380, "プロパティの値が不正です。(SeiriNumStyle = 12)"}}},
                      RefusalCase{"CheckState3",
                                  [](SettingsFile& f) { f.options.ChimeiFontBold = 3; },
                                  {{380, "プロパティの値が不正です。(ChimeiFontBold = 3)"}}},
                      RefusalCase{"CellIndex84",
                                  [](SettingsFile& f) { f.options.InfoRouteCell = 84; },
                                  {{380, "プロパティの値が不正です。(InfoRouteCell = 84)"}}},
                      RefusalCase{"ColumnIndexBelowNone",
                                  [](SettingsFile& f) { f.options.StepSoundColumn = -2; },
                                  {{380, "プロパティの値が不正です。(StepSoundColumn = -2)"}}},
                      RefusalCase{"ScrollSpeed0",
                                  [](SettingsFile& f) { f.CtrlData.ScrollSpeed = 0; },
                                  {{380, "プロパティの値が不正です。(ScrollSpeed = 0)"}}},
                      RefusalCase{"ScrollWaitPastItsBar",
                                  [](SettingsFile& f) { f.CtrlData.ScrollWait = 3001; },
                                  {{380, "プロパティの値が不正です。(ScrollWait = 3001)"}}},
                      RefusalCase{"ScrollSpeedPast16Bits",
                                  [](SettingsFile& f) { f.CtrlData.ScrollSpeed = 70000; },
                                  {{6, "オーバーフローしました。(ScrollSpeed = 70000)"}}},
                      RefusalCase{"PreviewOpen3",
                                  [](SettingsFile& f) { f.CtrlData.PreviewOpen = 3; },
                                  {{380, "プロパティの値が不正です。(PreviewOpen = 3)"}}},
                      RefusalCase{"SeveralInFileOrder",
                                  [](SettingsFile& f) {
                                    // The changes are made in the reverse of file order, so the
                                    // expected list shows that refusals are reported by position
                                    // in the file and not in the order of the changes.
                                    f.CtrlData.ScrollSpeed = 0;
                                    f.options.UseSeiriPrev = 7;
                                    f.options.SeiriNumZero = -1;
                                  },
                                  {{380, "プロパティの値が不正です。(SeiriNumZero = -1)"},
                                   {380, "プロパティの値が不正です。(UseSeiriPrev = 7)"},
                                   {380, "プロパティの値が不正です。(ScrollSpeed = 0)"}}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(SettingsFileMessages, CarryTheCodeTheDescriptionAndForTheLoadItsModule) {
  const settings::LoadFailure failure{
      61, QStringLiteral("ディスクの空き容量が不足しています。"), {}};
  // Saving and loading share the code and description lines, separated by CR LF. Only the load
  // message adds a third line with the module.
  EXPECT_EQ(settings::SaveFailureMessage(failure),
            "エラー Code:61\r\n内容:ディスクの空き容量が不足しています。");
  EXPECT_EQ(
      settings::LoadFailureMessage(failure),
      "エラー "
      "Code:61\r\n内容:ディスクの空き容量が不足しています。\r\nモジュール:mdlIniIo.LoadIni()");
}

TEST(SettingsFileDescribe, PrintsNamesInFileOrderTextsQuotedAndColoursAsRgb) {
  SettingsFile file = Defaults();
  // The text contains a backslash and two quotes. In the description each quote is doubled and the
  // backslash stays single, and the whole text is then put in quotes.
  file.options.FareDataDir = QStringLiteral("C:\\\"運賃\"");
  const QStringList lines = settings::DescribeSettingsFile(file).split(u'\n', Qt::SkipEmptyParts);
  // The terms follow the groups of fields in file order, with one line per stored button or array
  // element. The 17 after the two folders, for example, are 6 for the SeiriNum fields, 2 for
  // PanelAssign, 6 for PanelSource and 3 for PanelFile. The last term gives each of the 84 cells
  // three lines.
  EXPECT_EQ(lines.size(), 2 + 17 + 13 + 4 + 19 + 6 + 7 + 2 + 17 + 1 + 84 * 3);
  EXPECT_EQ(lines[0], "FareDataDir = \"C:\\\"\"運賃\"\"\"");
  EXPECT_EQ(lines[3], "SeiriNumColor.OFF = #008000");
  // The stored value 0x0072D2F8 has red in its low byte, so the bytes appear in reverse order as
  // F8, D2, 72. Index 21 follows from the 2 + 17 lines before the three Degit colours, of which
  // this is the third.
  EXPECT_EQ(lines[21], "DegitLitColor = #F8D272");
  EXPECT_EQ(lines.last(), "CellFormat.84.FillZero = 0");
}

}  // namespace
