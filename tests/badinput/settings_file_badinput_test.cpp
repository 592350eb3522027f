// Corrupt settings files read into the staging records: a short file stops at the first field it
// lacks and leaves that field and every later one as it was; a value its control refuses takes
// its default with its code and description, and every other field is kept.
#include <gtest/gtest.h>

#include <QDate>
#include <QRandomGenerator>

#include "settings/settings_file.h"

namespace {

// A fixed date keeps the defaults, which are built from it, the same on whatever day the tests
// run.
const QDate kToday(2026, 4, 1);

// A file whose texts are all filled, so every field has bytes of its own.
settings::SettingsFile FilledFile() {
  // The records outside Options get values of their own too, so the tests also follow fields of
  // CtrlData and Form.
  settings::Options options = settings::DefaultOptions(kToday);
  options.FareDataDir = QStringLiteral("運賃");
  options.TapeDataDir = QStringLiteral("tape");
  options.RouteSetSound = QStringLiteral("系統.wav");
  options.SeiriPlgFile = QStringLiteral("plugin.4SP");
  settings::SettingsFile file = settings::DefaultSettingsFile(kToday);
  file.options = options;
  file.CtrlData.ScrollSpeed = 7;
  file.Form.PanelLeft = 1500;
  return file;
}

// Gives one "name = value" line per field, in a fixed order, so two files can be compared by
// position. Skipping empty parts drops the piece after a final line end.
QStringList Described(const settings::SettingsFile& file) {
  return settings::DescribeSettingsFile(file).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

TEST(SettingsFileCut, AtEveryByteKeepsTheFieldsReadAndLeavesTheRestAsTheyWere) {
  const settings::SettingsFile whole = FilledFile();
  const QByteArray bytes = settings::WriteSettingsFile(whole);
  const QStringList wholeFields = Described(whole);
  const QStringList defaultFields = Described(settings::DefaultSettingsFile(kToday));
  ASSERT_EQ(wholeFields.size(), defaultFields.size());
  // Covers every proper prefix, from no bytes to all but the last. The whole file is read after
  // the loop, where complete() must be true instead.
  for (qsizetype cut = 0; cut < bytes.size(); ++cut) {
    SCOPED_TRACE("cut at byte " + std::to_string(cut));
    // Staged afresh for each cut, so a field read at an earlier cut cannot pass for one left at
    // its default.
    settings::SettingsFile staged = settings::DefaultSettingsFile(kToday);
    const settings::SettingsFileRead read = settings::ReadSettingsFile(bytes.left(cut), staged);
    ASSERT_FALSE(read.complete());
    // The missing field starts at or before the cut.
    EXPECT_LE(read.cutShort->offset, cut);
    const QStringList fields = Described(staged);
    ASSERT_EQ(fields.size(), wholeFields.size());
    // Finds the position of the field that the reader says is missing. Matching the name together
    // with " =" keeps a field whose name merely begins with the same letters from being taken for
    // it.
    qsizetype missing = 0;
    while (missing < fields.size() &&
           !fields[missing].startsWith(read.cutShort->field + QStringLiteral(" ="))) {
      ++missing;
    }
    ASSERT_LT(missing, fields.size()) << read.cutShort->field.toStdString();
    // Fields before the missing one must come from the file, and that one and the later ones from
    // the defaults. This holds only while the description lists fields in the order in which they
    // are stored, so a new field needs the same place in both.
    EXPECT_EQ(fields.mid(0, missing), wholeFields.mid(0, missing));
    EXPECT_EQ(fields.mid(missing), defaultFields.mid(missing));
  }
  settings::SettingsFile staged = settings::DefaultSettingsFile(kToday);
  EXPECT_TRUE(settings::ReadSettingsFile(bytes, staged).complete());
  EXPECT_EQ(settings::WriteSettingsFile(staged), bytes);
}

// A text is stored as a 16-bit count, low byte first, and then its bytes. FareDataDir is the first
// field, so its count is bytes 0 and 1, and failing there must leave the whole staged file at its
// defaults.
TEST(SettingsFileText, CountPastTheEndStopsAtThatText) {
  QByteArray bytes = settings::WriteSettingsFile(FilledFile());
  bytes[0] = char(0xFF);  // FareDataDir claims 65535 bytes
  bytes[1] = char(0xFF);
  settings::SettingsFile staged = settings::DefaultSettingsFile(kToday);
  const settings::SettingsFileRead read = settings::ReadSettingsFile(bytes, staged);
  ASSERT_FALSE(read.complete());
  EXPECT_EQ(read.cutShort->field, QStringLiteral("FareDataDir"));
  EXPECT_EQ(read.cutShort->offset, 0);
  EXPECT_EQ(Described(staged), Described(settings::DefaultSettingsFile(kToday)));
}

// The count 00 00 becomes 02 00, followed by the bytes 81 20. 81 opens a two-byte character that
// 20 cannot finish, so it reads as U+FFFD and the 20 stays a space. The read is still complete,
// since bad text is not a missing field.
TEST(SettingsFileText, InvalidCodePage932ReadsAsReplacementCharacters) {
  settings::SettingsFile file = settings::DefaultSettingsFile(kToday);
  QByteArray bytes = settings::WriteSettingsFile(file);
  // FareDataDir: two bytes that are no character, in place of the empty text.
  bytes.replace(0, 2, QByteArray("\x02\x00\x81\x20", 4));
  settings::SettingsFile staged = settings::DefaultSettingsFile(kToday);
  EXPECT_TRUE(settings::ReadSettingsFile(bytes, staged).complete());
  EXPECT_EQ(staged.options.FareDataDir, QStringLiteral("\uFFFD "));
}

struct RefusedCase {
  const char* name;
  void (*damage)(settings::SettingsFile&);
  int code;
  const char* field;
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

// All values but the last fit in 16 bits, even 32767 and -32768, and are refused as invalid for
// their field. ScrollWait's 40000 is past 32767 and so expects the overflow code.
const RefusedCase kRefused[] = {
    {"CheckStateThree", [](settings::SettingsFile& f) { f.options.InfoStop = 3; },
     settings::kErrorInvalidValue, "InfoStop"},
    {"CheckStateMinus32768", [](settings::SettingsFile& f) { f.options.UseSeiriPrev = -32768; },
     settings::kErrorInvalidValue, "UseSeiriPrev"},
    {"CellIndex84", [](settings::SettingsFile& f) { f.options.InfoDataCell = 84; },
     settings::kErrorInvalidValue, "InfoDataCell"},
    {"ListIndexMinus2", [](settings::SettingsFile& f) { f.options.ChimeiFontMode = -2; },
     settings::kErrorInvalidValue, "ChimeiFontMode"},
    {"ColumnIndex32767", [](settings::SettingsFile& f) { f.options.StepSoundColumn = 32767; },
     settings::kErrorInvalidValue, "StepSoundColumn"},
    {"ScrollSpeedZero", [](settings::SettingsFile& f) { f.CtrlData.ScrollSpeed = 0; },
     settings::kErrorInvalidValue, "ScrollSpeed"},
    {"ScrollWaitPast16Bits", [](settings::SettingsFile& f) { f.CtrlData.ScrollWait = 40000; },
     settings::kErrorOverflow, "ScrollWait"},
};

class RefusedSettingsValue : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedSettingsValue, TakesItsDefaultWithItsCodeAndDescriptionAndKeepsTheRest) {
  settings::SettingsFile file = FilledFile();
  GetParam().damage(file);
  settings::SettingsFile staged = settings::DefaultSettingsFile(kToday);
  // Reading does not judge values: the damaged file must read as complete, and the refusal comes
  // from ReplaceRefusedValues, which changes the staged file in place.
  ASSERT_TRUE(settings::ReadSettingsFile(settings::WriteSettingsFile(file), staged).complete());
  const QList<settings::LoadFailure> refused =
      settings::ReplaceRefusedValues(staged, settings::DefaultSettingsFile(kToday));
  ASSERT_EQ(refused.size(), 1);
  const settings::LoadFailure& stop = refused[0];
  EXPECT_EQ(stop.code, GetParam().code);
  EXPECT_EQ(stop.field, QString::fromLatin1(GetParam().field));
  // The expected file is the undamaged one with only the refused field set to its default.
  // Comparing the written bytes then checks every other field at once.
  settings::SettingsFile expected = FilledFile();
  const settings::SettingField* field = settings::FindSettingField(stop.field);
  ASSERT_NE(field, nullptr);
  field->setNumber(expected, field->number(settings::DefaultSettingsFile(kToday)));
  EXPECT_EQ(settings::WriteSettingsFile(staged), settings::WriteSettingsFile(expected));
  const QString message = settings::LoadFailureMessage(stop);
  EXPECT_TRUE(message.startsWith(QStringLiteral("エラー Code:%1\r\n内容:").arg(GetParam().code)));
  EXPECT_TRUE(message.endsWith(QStringLiteral("\r\nモジュール:mdlIniIo.LoadIni()")));
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedSettingsValue, ::testing::ValuesIn(kRefused),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(SettingsFileRandom, RandomBytesStageWithoutLosingWhatTheyDoNotReach) {
  // The fixed seed gives the same bytes on each run, so a failure can be repeated.
  QRandomGenerator random(84);
  for (const qsizetype size : {1, 100, 741, 742, 800, 5000}) {
    SCOPED_TRACE("size " + std::to_string(size));
    QByteArray bytes(size, '\0');
    for (char& byte : bytes) byte = char(random.bounded(256));
    settings::SettingsFile staged = settings::DefaultSettingsFile(kToday);
    const settings::SettingsFileRead read = settings::ReadSettingsFile(bytes, staged);
    // A complete read has no cutShort, so a default error stands in for it and the check matters
    // only for short reads.
    EXPECT_LE(read.cutShort.value_or(platform::FileError{}).offset, size);
    for (const settings::LoadFailure& stop :
         settings::ReplaceRefusedValues(staged, settings::DefaultSettingsFile(kToday))) {
      EXPECT_TRUE(stop.code == settings::kErrorInvalidValue ||
                  stop.code == settings::kErrorOverflow);
    }
    // Whatever was staged is written whole again.
    settings::SettingsFile again = settings::DefaultSettingsFile(kToday);
    // Even one byte of input must give a file that writes and reads whole, because the staged file
    // began as a full set of defaults.
    EXPECT_TRUE(settings::ReadSettingsFile(settings::WriteSettingsFile(staged), again).complete());
  }
}

}  // namespace
