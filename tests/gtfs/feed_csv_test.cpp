// The feed's CSV: byte-order mark, quoting, columns found by name, line ends, and an open quote.
#include "gtfs/feed_csv.h"

#include <gtest/gtest.h>

#include "gtfs/import_failure.h"

namespace gtfs {
namespace {

// Runs FeedTable::Parse over short byte strings and checks what the table gives back. The accepted
// forms are rows of CsvCase: one parameterized test finds stop_id and stop_name through the
// header, then compares row 0 and the row count. The refused forms are caught as ImportFailure,
// whose error must point at the fault by file and by line, byte offset or field. Lines count from
// 1 and offsets from 0.
struct CsvCase {
  const char* name;
  QByteArray bytes;
  // Row 0's stop_id and stop_name, and the number of rows.
  QString firstId;
  QString firstName;
  qsizetype rows;
};

// gtest finds this by argument-dependent lookup and prints the case's name in place of a dump of
// its bytes.
void PrintTo(const CsvCase& c, std::ostream* os) { *os << c.name; }

class FeedCsv : public ::testing::TestWithParam<CsvCase> {};

TEST_P(FeedCsv, FindsColumnsByNameAndReadsTheFields) {
  const CsvCase& c = GetParam();
  const FeedTable table = FeedTable::Parse(c.bytes, QStringLiteral("stops.txt"));
  // Asserted before row 0 is read, since with a wrong count that row may not exist.
  ASSERT_EQ(table.rowCount(), c.rows);
  EXPECT_EQ(table.Text(0, table.RequireColumn("stop_id")), c.firstId);
  EXPECT_EQ(table.Text(0, table.RequireColumn("stop_name")), c.firstName);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, FeedCsv,
    ::testing::Values(
        CsvCase{"ByteOrderMarkBeforeTheHeader", "\xEF\xBB\xBFstop_id,stop_name\nA,駅前\n", "A",
                "駅前", 1},
        CsvCase{"ReorderedAndUnknownColumns", "zone_id,extra,stop_name,stop_id\nZ,x,駅前,A\n", "A",
                "駅前", 1},
        CsvCase{"QuotedFieldWithCommaAndDoubledQuote",
                "stop_id,stop_name\n\"A\",\"港, \"\"北\"\" 口\"\nB,b\n", "A", "港, \"北\" 口", 2},
        CsvCase{"QuotedFieldOverTwoLines", "stop_id,stop_name\nA,\"上\nの段\"\nB,b\n", "A",
                "上\nの段", 2},
        CsvCase{"CrLfAndLfMixedWithBlankLines", "stop_id,stop_name\r\n\r\nA,駅前\r\nB,b\n\nC,c",
                "A", "駅前", 3},
        CsvCase{"BlanksAroundFieldsAreDropped", "stop_id , stop_name\n  A ,  駅前 \n", "A", "駅前",
                1},
        CsvCase{"ShortRowReadsEmptyFields", "stop_name,stop_id\n駅前\n", "", "駅前", 1}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(FeedCsvFaults, AnUnknownColumnIsMinusOneAndARequiredOneNamesItself) {
  const FeedTable table = FeedTable::Parse("stop_id\nA\n", QStringLiteral("stops.txt"));
  EXPECT_EQ(table.Column("zone_id"), -1);
  // The -1 of Column can go straight into Field, which gives an empty value, so reading an
  // optional column needs no branch.
  EXPECT_TRUE(table.Field(0, -1).isEmpty());
  try {
    table.RequireColumn("stop_name");
    FAIL() << "a missing column was accepted";
  } catch (const ImportFailure& failure) {
    EXPECT_EQ(failure.error().file, QStringLiteral("stops.txt"));
    EXPECT_EQ(failure.error().line, 0);
    EXPECT_EQ(failure.error().field, QStringLiteral("stop_name"));
    EXPECT_EQ(failure.message(),
              QStringLiteral("stops.txt: the required column stop_name is missing"));
  }
}

// A quote left open and a byte that is not UTF-8 are named by the line and byte where they are.
TEST(FeedCsvFaults, AQuoteLeftOpenOrABadByteNamesItsLineAndOffset) {
  const struct {
    const char* name;
    QByteArray bytes;
    qint64 line;
    qint64 offset;
  } cases[] = {
      {"QuoteOpenOnLine3", "stop_id,stop_name\nA,a\nB,\"never\nclosed\n", 3, 24},
      {"QuoteOpenAfterAQuotedLineEnd", "stop_id,stop_name\n\"A\nB\",\"x\n", 3, 24},
      {"ShiftJisOnLine2", "stop_id,stop_name\nS1,\x89\x77\n", 2, 21},
      {"BadByteAfterAByteOrderMark", "\xEF\xBB\xBFstop_id\n\xFF\n", 2, 11},
  };
  for (const auto& c : cases) {
    try {
      FeedTable::Parse(c.bytes, QStringLiteral("stops.txt"));
      // ADD_FAILURE does not leave the function, so the remaining cases still run.
      ADD_FAILURE() << c.name << " was accepted";
    } catch (const ImportFailure& failure) {
      EXPECT_EQ(failure.error().file, QStringLiteral("stops.txt")) << c.name;
      EXPECT_EQ(failure.error().line, c.line) << c.name;
      EXPECT_EQ(failure.error().offset, c.offset) << c.name;
    }
  }
}

TEST(FeedCsvFaults, RowsRememberTheLineTheyStartOn) {
  const FeedTable table =
      FeedTable::Parse("stop_id,stop_name\n\nA,\"x\ny\"\nB,b\n", QStringLiteral("stops.txt"));
  ASSERT_EQ(table.rowCount(), 2);
  EXPECT_EQ(table.Line(0), 3);
  EXPECT_EQ(table.Line(1), 5);
}

}  // namespace
}  // namespace gtfs
