// The labels' captions as the build keeps them: every caption of the numbering styles kept as the
// drawing measures it, and blended in any colour over any picture to the pixels the drawing gives.
#include "lighting/label_caption.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <algorithm>
#include <cstdlib>

#include "lighting/panel_artwork.h"
#include "platform/panel_units.h"

namespace lighting {
namespace {

TEST(KeptCaptions, HoldEveryCaptionOfTheStylesAsTheDrawingMeasuresItNow) {
  const std::vector<SeiriLabel> captions = CaptionsOfAllStyles();
  EXPECT_EQ(captions.size(), kKeptCaptions.size());
  for (const SeiriLabel& label : captions) {
    const KeptCaption* kept = KeptCoverage(label);
    ASSERT_NE(kept, nullptr) << label.caption.toStdString();
    const MeasuredCoverage now = MeasureCaptionCoverage(label, platform::kLabelSize);
    EXPECT_EQ(QRect(kept->left, kept->top, kept->width, kept->height), now.box)
        << label.caption.toStdString();
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(kept->alpha), now.alpha.size()), now.alpha)
        << label.caption.toStdString();
    EXPECT_EQ(kept->linearLight, now.linearLight) << label.caption.toStdString();
  }
  // A caption in the other face, or in a face the labels do not carry, was not kept.
  EXPECT_EQ(KeptCoverage({QStringLiteral("１"), kSeiriWordFace}), nullptr);
  EXPECT_EQ(KeptCoverage({QStringLiteral("１"), QStringLiteral("IPAGothic")}), nullptr);
  EXPECT_EQ(KeptCoverage({QStringLiteral("８５"), kSeiriDigitFace}), nullptr);
}

// Two pictures to draw on: the built-in panel (the labels' dark rows), and every grey from black
// to white with colours across it.
std::vector<QImage> Backgrounds() {
  const QImage panel = BuiltInPanelPicture();
  std::vector<QImage> pictures{panel.copy(platform::LabelRect(16).adjusted(-20, 0, 20, 0))};
  QImage ramp(92, 16, QImage::Format_RGB32);
  for (int y = 0; y < ramp.height(); ++y) {
    for (int x = 0; x < ramp.width(); ++x) ramp.setPixel(x, y, qRgb(x * 255 / 91, y * 16, 255 - x));
  }
  pictures.push_back(ramp);
  return pictures;
}

// Blended from its coverage, a caption looks as the painter draws it, in every colour over any
// picture: the same pixels for a face it blends straight, within two levels a channel for one it
// blends in linear light.
TEST(KeptCaptions, BlendAsThePainterDrawsInEveryColourOverAnyPicture) {
  const QRect place(QPoint(20, 0), platform::kLabelSize);
  const platform::ColorRef colors[] = {0x00008000, 0x0000C000, 0x00FFFFFF, 0x00000000,
                                       0x00FF00FF, 0x0080C0FF, 0x00123456};
  int partlyCovered = 0;
  for (const QImage& background : Backgrounds()) {
    for (const SeiriLabel& caption : CaptionsOfAllStyles()) {
      for (platform::ColorRef color : colors) {
        SeiriLabel label = caption;
        label.color = color;
        QImage drawn = background.copy();
        {
          QPainter painter(&drawn);
          DrawLabelCaption(painter, place, label);
        }
        QImage blended = background.copy();
        ComposeCaption(blended, place.topLeft(), label);
        int farthest = 0;
        for (int y = 0; y < drawn.height(); ++y) {
          for (int x = 0; x < drawn.width(); ++x) {
            const QRgb a = drawn.pixel(x, y);
            const QRgb b = blended.pixel(x, y);
            farthest = std::max({farthest, std::abs(qRed(a) - qRed(b)),
                                 std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
            partlyCovered += a != b;
          }
        }
        // Straight blending is the painter's to the last bit; in linear light its tables round
        // differently from ours by a level or two.
        ASSERT_LE(farthest, KeptCoverage(label)->linearLight ? 2 : 0)
            << label.caption.toStdString() << " in " << std::hex << color.value();
      }
    }
  }
  EXPECT_GT(partlyCovered, 0);
}

// A caption the build did not keep is measured when it is composed, and blends the same way.
TEST(KeptCaptions, ACaptionNotKeptIsMeasuredWhenComposed) {
  const SeiriLabel label{QStringLiteral("試験"), kSeiriWordFace, 0x00FFFFFF};
  ASSERT_EQ(KeptCoverage(label), nullptr);
  const MeasuredCoverage coverage = MeasureCaptionCoverage(label, platform::kLabelSize);
  QImage expected(92, 16, QImage::Format_RGB32);
  expected.fill(Qt::black);
  QImage composed = expected.copy();
  BlendCoverage(expected, coverage.box.translated(20, 0),
                reinterpret_cast<const uchar*>(coverage.alpha.constData()), coverage.linearLight,
                label.color);
  ComposeCaption(composed, QPoint(20, 0), label);
  EXPECT_EQ(composed, expected);
  QImage black(composed.size(), QImage::Format_RGB32);
  black.fill(Qt::black);
  EXPECT_NE(composed, black);
}

}  // namespace
}  // namespace lighting
