// Corrupt announcement and reading-override files: each fails with the line at fault, or reads as
// the quoting rules say; none is read in part.
#include <gtest/gtest.h>

#include "platform/cp932.h"
#include "tape_file/tape_file.h"

namespace {

QByteArray Cp932(const QString& text) { return cp932::Encode(text); }

struct TapeCase {
  const char* name;
  QByteArray bytes;
  int errorLine;  // -1 when the file reads
  // Compared only when the file reads; failing rows just carry 0.
  qint32 records;
};

void PrintTo(const TapeCase& c, std::ostream* os) { *os << c.name; }

// Must stay above kTapeCases, which slices it while being initialized; objects in one source file
// are initialized in order.
const QByteArray kGoodTape =
    Cp932(QStringLiteral("\"次は、駅前です。\",1,2\r\n\"終点です。\",0,0\r\n"));

const TapeCase kTapeCases[] = {
    {"Empty", QByteArray(), 0, 0},
    {"CutInsideTheText", kGoodTape.left(6), 1, 0},
    {"CutAfterTheText", kGoodTape.left(kGoodTape.indexOf(',')), 1, 0},
    {"CutAfterTheStepFlag", kGoodTape.left(kGoodTape.indexOf(",2")), 1, 0},
    {"CutInsideTheSecondRecord", kGoodTape.left(kGoodTape.size() - 6), 2, 0},
    {"CutBeforeTheLastLineEnd", kGoodTape.chopped(2), -1, 2},
    {"InvalidCp932InTheSecondLine", QByteArray("\"a\",0,0\r\n\"\x81\x20\",0,0\r\n"), 2, 0},
    {"LoneLeadByteAtTheEnd", QByteArray("\"a\",0,0\r\n\x82"), 2, 0},
    {"StepFlag32767", QByteArray("a,32767,-32768\r\n"), -1, 1},
    {"StepFlag32768", QByteArray("a,32768,0\r\n"), 1, 0},
    {"SoundFlagMinus32769", QByteArray("a,0,-32769\r\n"), 1, 0},
    {"FlagWithADecimalPoint", QByteArray("a,1.5,0\r\n"), 1, 0},
    {"FlagInHex", QByteArray("a,&H1,0\r\n"), 1, 0},
    {"FlagOfAHugeNumber", QByteArray("a,99999999999999999999,0\r\n"), 1, 0},
    {"MoreRecordsThanLines", QByteArray("a,0,0,b,0,0\r\n"), 1, 0},
    {"QuoteLeftOpen", QByteArray("\"a,0,0\r\nb,0,0\r\n"), 2, 0},
    {"OnlyBlankLines", QByteArray("  \r\n\t\r\n"), 0, 0},
    {"NulBytes", QByteArray("a\0b,0,0\r\n", 9), -1, 1},
};

class BadTapeFile : public ::testing::TestWithParam<TapeCase> {};

TEST_P(BadTapeFile, FailsAtItsLineOrReadsWhole) {
  const TapeCase& c = GetParam();
  const tape_file::TapeFileContents contents = tape_file::ReadTapeFile(c.bytes);
  if (c.errorLine < 0) {
    EXPECT_TRUE(contents.ok()) << contents.ErrorText().toStdString();
    EXPECT_EQ(contents.records.size(), c.records);
  } else {
    // Has to be fatal, since the next line reads through error, which a file that reads well need
    // not have.
    ASSERT_FALSE(contents.ok());
    EXPECT_EQ(contents.error->line, c.errorLine) << contents.ErrorText().toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, BadTapeFile, ::testing::ValuesIn(kTapeCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(LargeTapeFile, HundredThousandLinesReadWhole) {
  QByteArray bytes;
  // Each text is its own line number, so the last record's text shows that no line was lost or
  // shifted.
  for (int i = 1; i <= 100000; ++i) bytes += "\"" + QByteArray::number(i) + "\",1,0\r\n";
  const tape_file::TapeFileContents contents = tape_file::ReadTapeFile(bytes);
  ASSERT_TRUE(contents.ok()) << contents.ErrorText().toStdString();
  EXPECT_EQ(contents.lineCount, 100000);
  EXPECT_EQ(contents.records.last().text, QStringLiteral("100000"));
  // One bad flag on the last line fails the whole file.
  bytes.chop(5);
  // The 5 bytes removed are "1,0" and the line end. The last line becomes "100000",x,0, so its
  // step flag is no number while the 99,999 lines before it stay good.
  bytes += "x,0\r\n";
  const tape_file::TapeFileContents broken = tape_file::ReadTapeFile(bytes);
  ASSERT_FALSE(broken.ok());
  EXPECT_EQ(broken.error->line, 100000);
  EXPECT_EQ(broken.error->field, QStringLiteral("step flag"));
}

struct ReadingCase {
  const char* name;
  QByteArray bytes;
  int errorLine;  // -1 when the file reads
};

void PrintTo(const ReadingCase& c, std::ostream* os) { *os << c.name; }

const ReadingCase kReadingCases[] = {
    {"OneField", Cp932(QStringLiteral("駅前\r\n")), 1},
    {"ThreeFields", Cp932(QStringLiteral("駅前,えきまえ,x\r\n")), 1},
    {"EmptyWrittenForm", Cp932(QStringLiteral(",えきまえ\r\n")), 1},
    {"ReadingInKanji", Cp932(QStringLiteral("a,あ\r\n駅前,駅前\r\n")), 2},
    {"InvalidCp932", QByteArray("a,\x82\xa0\r\n\xff,\x82\xa0\r\n"), 2},
    {"CutInsideAReading", Cp932(QStringLiteral("駅前,えきまえ")).chopped(1), 1},
    {"BlankLinesOnly", QByteArray(" \r\n\r\n"), -1},
};

class BadReadingFile : public ::testing::TestWithParam<ReadingCase> {};

TEST_P(BadReadingFile, FailsAtItsLineWithNothingKept) {
  const ReadingCase& c = GetParam();
  const tape_file::ReadingFileContents contents = tape_file::ReadReadingFile(c.bytes);
  if (c.errorLine < 0) {
    EXPECT_TRUE(contents.ok()) << contents.ErrorText().toStdString();
  } else {
    ASSERT_FALSE(contents.ok());
    EXPECT_EQ(contents.error->line, c.errorLine) << contents.ErrorText().toStdString();
    EXPECT_TRUE(contents.overrides.isEmpty());
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, BadReadingFile, ::testing::ValuesIn(kReadingCases),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
