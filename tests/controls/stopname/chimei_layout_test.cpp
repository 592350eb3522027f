// Where the pieces of a stop name go on the strip, by its code page 932 byte length.
#include "controls/stopname/chimei_layout.h"

#include <gtest/gtest.h>

#include <QList>

namespace {

using stopname::LayoutChimei;

struct LayoutCase {
  const char* name;
  const char16_t* text;
  qint16 mode;
  qint32 bytes;
  QList<qint32> rows;
  qint32 height;
  bool scrolls;
};

const LayoutCase kLayoutCases[] = {
    {"EmptyHasNoPieces", u"", 0, 0, {}, 192, false},
    {"OneCharacterCentred", u"港", 0, 2, {80}, 192, false},
    {"TwoCharacters", u"大森", 0, 4, {32, 128}, 192, false},
    {"TwoCharactersCloserInMode2", u"大森", 2, 4, {48, 112}, 192, false},
    {"Mode2LeavesThreeAlone", u"大森町", 2, 6, {16, 80, 144}, 192, false},
    {"FourCharacters", u"系統設定", 0, 8, {8, 56, 104, 152}, 192, false},
    {"FiveCharacters", u"国際展示場", 0, 10, {4, 42, 80, 118, 156}, 192, false},
    {"SixFillTheWindow", u"国際展示場前", 0, 12, {0, 32, 64, 96, 128, 160}, 192, false},
    {"SevenMakeATallStrip", u"国際展示場正門", 0, 14, {0, 32, 64, 96, 128, 160, 192}, 224, true},
    {"OddByteGoesIntoAFourthCellBelowTheWindow", u"大森町A", 0, 7, {16, 80, 144, 208}, 192, false},
    {"FourHalfWidthShareTwoCells", u"ABCD", 0, 4, {32, 128}, 192, false},
};

void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.name; }

class LayoutTable : public testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutTable, RowsHeightAndScrolling) {
  const LayoutCase& c = GetParam();
  const stopname::ChimeiLayout layout = LayoutChimei(QString::fromUtf16(c.text), c.mode);
  EXPECT_EQ(layout.bytes, c.bytes);
  QList<qint32> rows;
  for (const stopname::ChimeiPiece& piece : layout.pieces) {
    EXPECT_EQ(piece.x, 2);
    rows.append(piece.y);
  }
  EXPECT_EQ(rows, c.rows);
  EXPECT_EQ(layout.height, c.height);
  EXPECT_EQ(layout.scrolls, c.scrolls);
}

INSTANTIATE_TEST_SUITE_P(Names, LayoutTable, testing::ValuesIn(kLayoutCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(LayoutChimei, PiecesHoldTwoBytesAndSplitADoubleByteCharacter) {
  // "ア" is 0x83 0x41 in code page 932: after one half-width character its bytes fall into two
  // pieces, each converted back on its own.
  const stopname::ChimeiLayout split = LayoutChimei(QStringLiteral("Aア"), 0);
  ASSERT_EQ(split.pieces.size(), 2);
  EXPECT_EQ(split.pieces[0].bytes, QByteArray("A\x83"));
  EXPECT_EQ(split.pieces[1].bytes, QByteArray("A"));
  EXPECT_EQ(split.pieces[0].Text(), QStringLiteral("A\uFFFD"));
  EXPECT_EQ(split.pieces[1].Text(), QStringLiteral("A"));

  const stopname::ChimeiLayout halfWidth = LayoutChimei(QStringLiteral("ABCD"), 0);
  ASSERT_EQ(halfWidth.pieces.size(), 2);
  EXPECT_EQ(halfWidth.pieces[0].Text(), QStringLiteral("AB"));
  EXPECT_EQ(halfWidth.pieces[1].Text(), QStringLiteral("CD"));
}

TEST(LayoutChimei, LongNameStacksAtThirtyTwoPixels) {
  const stopname::ChimeiLayout layout = LayoutChimei(QStringLiteral("あいうえおかきくけこ"), 0);
  ASSERT_EQ(layout.pieces.size(), 10);
  EXPECT_EQ(layout.pieces.last().y, 288);
  EXPECT_EQ(layout.height, 320);
  EXPECT_TRUE(layout.scrolls);
}

}  // namespace
