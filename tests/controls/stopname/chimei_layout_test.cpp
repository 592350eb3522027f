// How a stop name falls into pieces of whole characters and where they go on the strip.
#include "controls/stopname/chimei_layout.h"

#include <gtest/gtest.h>

#include <QList>

namespace {

using stopname::LayoutChimei;

// A piece's text and left pixel: 2 for a full cell, 10 for a half-width character alone in it.
struct PieceAt {
  // QString compares by content, so two pieces match when they hold the same characters, whatever
  // bytes stood behind them.
  QString text;
  qint32 x;
  // Comparing the QLists of pieces with EXPECT_EQ needs this operator.
  bool operator==(const PieceAt&) const = default;
};

// One row of the table: a name and a mode go in, and the other fields are what LayoutChimei must
// return for them.
struct LayoutCase {
  const char* name;
  const char16_t* text;
  qint16 mode;
  // Length in code page bytes, two for a full-width character and one for a half-width one: "大森町A"
  // is 3 * 2 + 1 = 7.
  qint32 bytes;
  // The top pixel of each piece from first to last, so its length is also the expected number of
  // pieces.
  QList<qint32> rows;
  // Stays at 192 for up to six pieces; beyond that it is 32 a piece, so seven give 224 and the
  // name scrolls.
  qint32 height;
  bool scrolls;
  QList<PieceAt> pieces;  // when empty: every piece is a full cell
};

// Up to six cells of 32 pixels are centred in the 192. Five cells with gaps of 6 take 5 * 32 + 4 *
// 6 = 184, which leaves 4 above and 4 below, hence rows 4, 42, 80, 118 and 156. Mode 2 only brings
// two cells closer together, 48 and 112 instead of 32 and 128.
const LayoutCase kLayoutCases[] = {
    {"EmptyHasNoPieces", u"", 0, 0, {}, 192, false, {}},
    {"OneCharacterCentred", u"港", 0, 2, {80}, 192, false, {}},
    {"TwoCharacters", u"大森", 0, 4, {32, 128}, 192, false, {}},
    {"TwoCharactersCloserInMode2", u"大森", 2, 4, {48, 112}, 192, false, {}},
    {"Mode2LeavesThreeAlone", u"大森町", 2, 6, {16, 80, 144}, 192, false, {}},
    {"FourCharacters", u"系統設定", 0, 8, {8, 56, 104, 152}, 192, false, {}},
    {"FiveCharacters", u"国際展示場", 0, 10, {4, 42, 80, 118, 156}, 192, false, {}},
    {"SixFillTheWindow", u"国際展示場前", 0, 12, {0, 32, 64, 96, 128, 160}, 192, false, {}},
    {"SevenMakeATallStrip",
     u"国際展示場正門",
     0,
     14,
     {0, 32, 64, 96, 128, 160, 192},
     224,
     true,
     {}},
    {"FourHalfWidthShareTwoCells", u"ABCD", 0, 4, {32, 128}, 192, false, {{"AB", 2}, {"CD", 2}}},
    {"HalfWidthKanaPairUp",
     u"ｿﾗﾐﾈ駅",
     0,
     6,
     {16, 80, 144},
     192,
     false,
     {{"ｿﾗ", 2}, {"ﾐﾈ", 2}, {"駅", 2}}},
    {"TrailingLetterTakesAVisibleCell",
     u"大森町A",
     0,
     7,
     {8, 56, 104, 152},
     192,
     false,
     {{"大", 2}, {"森", 2}, {"町", 2}, {"A", 10}}},
    {"DigitBeforeChomeStaysWhole",
     u"港北町5丁目",
     0,
     11,
     {0, 32, 64, 96, 128, 160},
     192,
     false,
     {{"港", 2}, {"北", 2}, {"町", 2}, {"5", 10}, {"丁", 2}, {"目", 2}}},
    {"TwoDigitsBeforeChomeShareACell",
     u"東町12丁目",
     0,
     10,
     {4, 42, 80, 118, 156},
     192,
     false,
     {{"東", 2}, {"町", 2}, {"12", 2}, {"丁", 2}, {"目", 2}}},
    {"OddRunPairsFromItsStart",
     u"ABC駅",
     0,
     5,
     {16, 80, 144},
     192,
     false,
     {{"AB", 2}, {"C", 10}, {"駅", 2}}},
    {"HalfWidthBeforeFullWidthKana", u"Aア", 0, 3, {32, 128}, 192, false, {{"A", 10}, {"ア", 2}}},
    {"SubstituteOfAnUnencodableCharacter",
     u"駅\U0001F68C",
     0,
     3,
     {32, 128},
     192,
     false,
     {{"駅", 2}, {"?", 10}}},
    {"OddRunsAddUpToScrolling",
     u"第1A地区3丁目",
     0,
     13,
     {0, 32, 64, 96, 128, 160, 192},
     224,
     true,
     {{"第", 2}, {"1A", 2}, {"地", 2}, {"区", 2}, {"3", 10}, {"丁", 2}, {"目", 2}}},
};

// GoogleTest finds this overload through the namespace of LayoutCase and prints the case name on a
// failure; without it the output would be a dump of the struct's bytes.
void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.name; }

class LayoutTable : public testing::TestWithParam<LayoutCase> {};

// Runs one row of the table. Rows and pieces are gathered in a single walk and compared as whole
// lists, so a missing, extra or misplaced piece fails as well.
TEST_P(LayoutTable, PiecesRowsHeightAndScrolling) {
  const LayoutCase& c = GetParam();
  const stopname::ChimeiLayout layout = LayoutChimei(QString::fromUtf16(c.text), c.mode);
  EXPECT_EQ(layout.bytes, c.bytes);
  QList<qint32> rows;
  QList<PieceAt> pieces;
  for (const stopname::ChimeiPiece& piece : layout.pieces) {
    rows.append(piece.y);
    pieces.append({piece.Text(), piece.x});
    // A row without a piece list checks only that each cell is full width; the texts are not
    // compared then.
    if (c.pieces.isEmpty()) {
      EXPECT_EQ(piece.x, 2);
    }
  }
  EXPECT_EQ(rows, c.rows);
  if (!c.pieces.isEmpty()) {
    EXPECT_EQ(pieces, c.pieces);
  }
  EXPECT_EQ(layout.height, c.height);
  EXPECT_EQ(layout.scrolls, c.scrolls);
}

// GoogleTest builds the test names from this lambda, so each case name must be unique and made of
// letters, digits or underscores only.
INSTANTIATE_TEST_SUITE_P(Names, LayoutTable, testing::ValuesIn(kLayoutCases),
                         [](const auto& row) { return std::string(row.param.name); });

// Every character of the name lies whole in one piece, in order, whatever its runs of widths.
TEST(LayoutChimei, PiecesHoldWholeCharactersInOrder) {
  // The names mix odd and even half-width runs: "ｱA漢bｲ" has a pair on each side of a full-width
  // character, and the last name is a lone voiced mark.
  for (const QString& name : {QStringLiteral("港北町5丁目"), QStringLiteral("ｱA漢bｲ"),
                              QStringLiteral("1丁目2番3号ﾋﾞﾙ"), QStringLiteral("ﾞ")}) {
    QString joined;
    for (const stopname::ChimeiPiece& piece : stopname::LayoutChimei(name, 0).pieces) {
      // U+FFFD in the text would mean that a piece was cut inside a two-byte character.
      EXPECT_FALSE(piece.Text().contains(QChar(0xFFFD))) << name.toStdString();
      // A cell has room for one full-width character or two half-width ones, which is two bytes
      // either way.
      EXPECT_LE(piece.bytes.size(), 2);
      joined += piece.Text();
    }
    // Equality after joining shows that nothing was lost, repeated or reordered.
    EXPECT_EQ(joined, name);
  }
}

// Ten pieces are more than the window holds, so they stack without gaps: the last starts at 9 * 32
// = 288 and the strip ends at 320.
TEST(LayoutChimei, LongNameStacksAtThirtyTwoPixels) {
  const stopname::ChimeiLayout layout = LayoutChimei(QStringLiteral("あいうえおかきくけこ"), 0);
  ASSERT_EQ(layout.pieces.size(), 10);
  EXPECT_EQ(layout.pieces.last().y, 288);
  EXPECT_EQ(layout.height, 320);
  EXPECT_TRUE(layout.scrolls);
}

}  // namespace
