// Captions of the ticket-number labels by numbering style and zero fill, and label 1's face.
#include "lighting/seiriken_labels.h"

#include <gtest/gtest.h>

namespace lighting {
namespace {

// A row holds the two arguments for SeirikenNumSet and the captions it must give labels 1, 2, 10
// and 84. Label 1 also has its face listed, because some styles put a word or nothing there
// instead of a number.
struct CaptionCase {
  const char* name;
  qint16 style;
  qint16 zero;
  QString label1;
  QString label1Face;
  QString label2;
  QString label10;
  QString label84;
};

class Captions : public ::testing::TestWithParam<CaptionCase> {};

TEST_P(Captions, NumberTheLabels) {
  const CaptionCase& c = GetParam();
  // A fresh set for the row: the empty captions expected under style 12 hold because nothing was
  // numbered before the call.
  SeiriLabelSet labels{};
  SeirikenNumSet(labels, c.style, c.zero);
  EXPECT_EQ(labels[1].caption, c.label1);
  EXPECT_EQ(labels[1].faceName, c.label1Face);
  EXPECT_EQ(labels[2].caption, c.label2);
  EXPECT_EQ(labels[10].caption, c.label10);
  EXPECT_EQ(labels[84].caption, c.label84);
  EXPECT_EQ(labels[84].faceName, kSeiriDigitFace);
}

// In styles 0 and 3 a numbered label n carries n, in styles 1 and 10 it carries n − 1, so label 84
// reads ８４ or ８３. Zero fill pads to two full-width digits: label 10 under style 1 turns from ９
// into ０９.
INSTANTIATE_TEST_SUITE_P(
    Styles, Captions,
    ::testing::Values(
        CaptionCase{"Style0", 0, 0, "１", kSeiriDigitFace, "２", "１０", "８４"},
        CaptionCase{"Style0ZeroFill", 0, 1, "０１", kSeiriDigitFace, "０２", "１０", "８４"},
        CaptionCase{"Style1ZeroFill", 1, 1, "００", kSeiriDigitFace, "０１", "０９", "８３"},
        CaptionCase{"Style1", 1, 0, "０", kSeiriDigitFace, "１", "９", "８３"},
        CaptionCase{"Style3", 3, 0, "な し", kSeiriWordFace, "２", "１０", "８４"},
        CaptionCase{"Style10", 10, 0, "", kSeiriWordFace, "１", "９", "８３"},
        CaptionCase{"Style10ZeroFill", 10, 1, "", kSeiriWordFace, "０１", "０９", "８３"},
        CaptionCase{"Style12NumbersNothing", 12, 0, "", kSeiriWordFace, "", "", ""}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(Captions, WordsKeepTheirOrdinarySpace) {
  SeiriLabelSet labels{};
  SeirikenNumSet(labels, 3, 0);
  EXPECT_EQ(labels[1].caption, QStringLiteral("な し"));  // the word is not widened
  SeirikenNumSet(labels, 5, 0);
  EXPECT_EQ(labels[1].caption, QStringLiteral("無 券"));
  SeirikenNumSet(labels, 7, 0);
  EXPECT_EQ(labels[1].caption, QStringLiteral("券なし"));
  SeirikenNumSet(labels, 9, 0);
  EXPECT_EQ(labels[1].caption, QStringLiteral("券無し"));
}

TEST(Captions, FromStyle3BackTo0GivesLabel1TheDigitFaceAndItsNumber) {
  SeiriLabelSet labels{};
  SeirikenNumSet(labels, 3, 0);
  ASSERT_EQ(labels[1].faceName, kSeiriWordFace);
  SeirikenNumSet(labels, 0, 0);
  EXPECT_EQ(labels[1].faceName, kSeiriDigitFace);
  EXPECT_EQ(labels[1].caption, QStringLiteral("１"));
}

TEST(Captions, StyleAboveTheListKeepsTheOtherCaptions) {
  SeiriLabelSet labels{};
  // Style 0 runs first to give label 2 its ２; style 12 then empties label 1 and switches its face
  // but leaves the ２ standing.
  SeirikenNumSet(labels, 0, 0);
  SeirikenNumSet(labels, 12, 0);
  EXPECT_EQ(labels[1].caption, QString());
  EXPECT_EQ(labels[1].faceName, kSeiriWordFace);
  EXPECT_EQ(labels[2].caption, QStringLiteral("２"));
}

}  // namespace
}  // namespace lighting
