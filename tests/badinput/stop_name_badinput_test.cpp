// Stop names that are not plain code page 932 text, laid out and drawn on the strip.
#include <gtest/gtest.h>

#include "controls/stopname/chimei_ctl_a.h"
#include "controls/stopname/chimei_layout.h"

namespace {

struct OddNameCase {
  const char* name;
  QString text;
  QStringList pieces;  // the text of each cell, in order
  bool drawsDots;
};

void PrintTo(const OddNameCase& c, std::ostream* os) { *os << c.name; }

class OddStripName : public ::testing::TestWithParam<OddNameCase> {};

// Nothing is reported: each piece holds whole characters, and what code page 932 cannot hold is
// drawn as its "?".
TEST_P(OddStripName, IsLaidOutByItsCharactersAndDrawn) {
  const OddNameCase& c = GetParam();
  stopname::ChimeiCtl_A strip;
  const stopname::ChimeiLayout layout = strip.DrawChimei(c.text);
  QStringList pieces;
  for (const stopname::ChimeiPiece& piece : layout.pieces) pieces << piece.Text();
  EXPECT_EQ(pieces, c.pieces);
  EXPECT_EQ(strip.DotsDrawn() > 0, c.drawsDots);
  EXPECT_EQ(strip.Picture1()->StripHeight(), layout.height);
}

const OddNameCase kOddNames[] = {
    {"ReplacementCharacterFromABadByte", QStringLiteral("駅\uFFFD"), {"駅", "?"}, true},
    {"CharacterOutsideThePlane", QStringLiteral("\U0001F68C停"), {"?", "停"}, true},
    {"HalfWidthBeforeAFullWidthCharacter", QStringLiteral("ｱ系"), {"ｱ", "系"}, true},
    {"LoneSurrogate", QString(QChar(0xD800)), {"?"}, true},
    {"NulCharacter", QString(QChar(0)) + QStringLiteral("A"), {QString(QChar(0)) + "A"}, true},
    {"OnlySpaces", QStringLiteral("　 "), {"　", " "}, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, OddStripName, ::testing::ValuesIn(kOddNames),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(HugeStripName, GrowsTheStripAndDrawsWithinItsKeptRows) {
  stopname::ChimeiCtl_A strip;
  const QString text(20000, QChar(0x7CFB));  // 系
  const stopname::ChimeiLayout layout = strip.DrawChimei(text);
  EXPECT_EQ(layout.pieces.size(), 20000);
  EXPECT_TRUE(layout.scrolls);
  EXPECT_EQ(layout.height, 32 * 20000);
  EXPECT_EQ(strip.Picture1()->StripHeight(), layout.height);
  EXPECT_GT(strip.DotsDrawn(), 0);
  // Rows past the kept ones are not held in memory.
  EXPECT_LE(strip.Picture1()->image().LogicalImage().height(), stopname::StripImage::kMaxKeptRows);
}

}  // namespace
