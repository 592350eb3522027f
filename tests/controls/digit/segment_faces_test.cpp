// The segment faces: character maps, strikes and segment outlines.
#include "controls/digit/segment_faces.h"

#include <gtest/gtest.h>

#include <QPainter>

#include "pixel_support.h"

namespace digit {
namespace {

using testing_support::InkPixels;
using testing_support::PixelSet;

// Follows a digit's way to the screen in stages: a character becomes a set of segment bits, a name
// selects a face, a point size selects a strike with its pixel sizes, and these together give one
// outline per segment. The first tests compare plain values. The last one fills the outlines into
// small images and judges the pixels, since overlap and weight show only after rasterising.
TEST(SegmentMap, EightLightsAllDigitsLieWithinItSpaceIsEmptyMinusIsMiddle) {
  EXPECT_EQ(SegmentsOf(u'8'), kAllSegments);
  for (char16_t c = u'0'; c <= u'9'; ++c) {
    const auto segments = SegmentsOf(c);
    // The result is optional; the assert stops the test before an empty one is dereferenced.
    ASSERT_TRUE(segments) << char(c);
    EXPECT_NE(*segments, 0) << char(c);
    // No bits outside the seven segments may be set.
    EXPECT_EQ(*segments & ~kAllSegments, 0) << char(c);
  }
  EXPECT_EQ(SegmentsOf(u'1'), kSegUpperRight | kSegLowerRight);
  // A space is a known character with no segments, so it yields 0. The full stop below is unknown
  // and yields an empty result instead.
  EXPECT_EQ(SegmentsOf(u' '), 0);
  EXPECT_EQ(SegmentsOf(u'-'), kSegMiddle);
  EXPECT_FALSE(SegmentsOf(u'.'));
  EXPECT_FALSE(SegmentsOf(QChar(0x3042)));  // a kana the faces do not hold
}

TEST(SegmentMap, EveryDigitIsDistinct) {
  for (char16_t a = u'0'; a <= u'9'; ++a) {
    // Starting at a + 1 compares each pair once and never a digit with itself.
    for (char16_t b = a + 1; b <= u'9'; ++b)
      EXPECT_NE(SegmentsOf(a), SegmentsOf(b)) << char(a) << char(b);
  }
}

TEST(FaceNames, AnswerToTheThreeNamesOnly) {
  EXPECT_EQ(FaceByName(QStringLiteral("M_DegitA")), DegitFace::A);
  EXPECT_EQ(FaceByName(QStringLiteral("M_DegitB")), DegitFace::B);
  EXPECT_EQ(FaceByName(QStringLiteral("M_DegitC")), DegitFace::C);
  // The lookup is case-sensitive.
  EXPECT_FALSE(FaceByName(QStringLiteral("m_degita")));
}

TEST(FaceStrikes, BoldOrOnePixelOfSpacingFillsEachCellPosition) {
  struct Case {
    int pointSize;
    int position;  // pixels per digit position of the cell
  };
  // At 18 points a bold digit advances 13 pixels and fills the position by itself. A regular one
  // advances 12 and needs one pixel of character spacing to reach the same 13.
  for (const Case c : {Case{18, 13}, Case{24, 17}, Case{27, 19}, Case{14, 11}}) {
    const FaceStrike strike = StrikeFor(c.pointSize);
    EXPECT_EQ(AdvanceOf(strike, true), c.position) << c.pointSize;
    EXPECT_EQ(AdvanceOf(strike, false) + 1, c.position) << c.pointSize;
  }
  // Twice 18 points gives twice the regular advance of 12.
  EXPECT_EQ(StrikeFor(36).advance, 24);  // undesigned sizes scale the 18-point strike
}

// Rasterises one outline as the cell does: filled, no antialiasing.
PixelSet Rasterise(const QPolygonF& outline, QSize box) {
  // Eight spare pixels to the right and below keep ink that runs past the box visible to the
  // caller's bounds check.
  QImage image(box + QSize(8, 8), QImage::Format_RGB32);
  image.fill(Qt::black);
  QPainter painter(&image);
  // A pen would add a line around the shape and thicken each segment.
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::white);
  painter.drawPolygon(outline);
  painter.end();
  return InkPixels(image, Qt::black, image.rect());
}

struct Geometry {
  DegitFace face;
  int pointSize;
  bool bold;
  qreal ratio;
};

TEST(SegmentOutlines, SevenSeparateSegmentsInsideTheBoxAndBoldIsHeavier) {
  for (const DegitFace face : {DegitFace::A, DegitFace::B, DegitFace::C}) {
    for (const FaceStrike& strike : kFaceStrikes) {
      for (const qreal ratio : {1.0, 2.0}) {
        // Indexed by the bold flag: 0 collects the regular ink and 1 the bold, for one face,
        // strike and ratio.
        int ink[2] = {0, 0};
        for (const bool bold : {false, true}) {
          // The box is in device pixels: a 13-pixel advance becomes 26 at ratio 2.
          const QSize box = (QSizeF(AdvanceOf(strike, bold), strike.height) * ratio).toSize();
          const auto outlines = SegmentOutlines(face, box, bold, ratio);
          const std::string where = "face " + std::to_string(int(face)) + " pt " +
                                    std::to_string(strike.pointSize) + " ratio " +
                                    std::to_string(ratio) + (bold ? " bold" : " regular");
          std::vector<PixelSet> segments;
          for (const QPolygonF& outline : outlines) segments.push_back(Rasterise(outline, box));
          for (int i = 0; i < kSegmentCount; ++i) {
            // The minimum area grows with the square of the ratio: 3 pixels at ratio 1, 12 at
            // ratio 2.
            EXPECT_GE(segments[i].size(), 3 * ratio * ratio) << where << " segment " << i;
            for (const auto& [x, y] : segments[i]) {
              ASSERT_TRUE(x >= 0 && x < box.width() && y >= 0 && y < box.height())
                  << where << " segment " << i << " pixel " << x << "," << y;
            }
            // Only later segments are compared, which covers each pair once.
            for (int j = i + 1; j < kSegmentCount; ++j) {
              EXPECT_FALSE(segments[i].intersects(segments[j]))
                  << where << " segments " << i << " and " << j << " overlap";
            }
            ink[bold] += static_cast<int>(segments[i].size());
          }
        }
        // Bold needs more than a tenth of extra ink: against 100 regular pixels, 110 would fail
        // and 111 pass.
        EXPECT_GT(ink[1], ink[0] * 11 / 10) << "bold not heavier: face " << int(face) << " pt "
                                            << strike.pointSize << " ratio " << ratio;
      }
    }
  }
}

}  // namespace
}  // namespace digit
