// The captions' coverage the build kept, found by caption and face, and blended in a colour.
#include <QStringView>
#include <QtMath>
#include <array>

#include "label_caption.h"

namespace lighting {
namespace {

// Text is smoothed in linear light with this gamma: Qt's font smoothing gamma on X11 and
// offscreen.
constexpr double kSmoothingGamma = 1.7;

// Each 8-bit level in linear light (0 to 65535), and back: every linear value to the nearest level
// in gamma space, so that a blend costs three lookups a channel.
struct LinearLevels {
  std::array<quint16, 256> linear{};
  std::array<uchar, 65536> level{};
  LinearLevels() {
    for (int v = 0; v < 256; ++v) linear[size_t(v)] = Linear(v / 255.0);
    size_t value = 0;
    for (int v = 0; v < 255; ++v) {
      // Below the value halfway to the next level, a linear value goes back to this one.
      for (const size_t between = Linear((v + 0.5) / 255.0); value < between; ++value) {
        level[value] = uchar(v);
      }
    }
    for (; value < level.size(); ++value) level[value] = 255;
  }
  static quint16 Linear(double level) {
    return quint16(qRound(qPow(level, kSmoothingGamma) * 65535.0));
  }
};

const LinearLevels& Levels() {
  static const LinearLevels levels;
  return levels;
}

// x × a / 255 in each of the four bytes, rounded as the painter's own blend rounds it.
QRgb ByteMul(QRgb x, uint a) {
  QRgb result = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const uint t = ((x >> shift) & 0xFFu) * a;
    result |= (((t + (t >> 8) + 0x80u) >> 8) & 0xFFu) << shift;
  }
  return result;
}

QRgb BlendInLinearLight(const LinearLevels& levels, QRgb under, QRgb color, uint coverage) {
  QRgb blended = 0xFF000000u;
  for (int shift = 0; shift < 24; shift += 8) {
    const quint32 c = levels.linear[(color >> shift) & 0xFFu];
    const quint32 d = levels.linear[(under >> shift) & 0xFFu];
    const quint32 mixed = (c * coverage + d * (255 - coverage) + 127) / 255;
    blended |= quint32(levels.level[mixed]) << shift;
  }
  return blended;
}

}  // namespace

const KeptCaption* KeptCoverage(const SeiriLabel& label) {
  const bool wordFace = label.faceName == kSeiriWordFace;
  if (!wordFace && label.faceName != kSeiriDigitFace) return nullptr;
  for (const KeptCaption& kept : kKeptCaptions) {
    if (kept.wordFace == wordFace && QStringView(kept.caption) == label.caption) return &kept;
  }
  return nullptr;
}

void BlendCoverage(QImage& picture, const QRect& box, const uchar* alpha, bool linearLight,
                   platform::ColorRef color) {
  const QRgb opaque = 0xFF000000u | platform::RgbOfColorRef(color);
  const LinearLevels& levels = Levels();
  const QRect cut = box.intersected(picture.rect());
  for (int y = cut.top(); y <= cut.bottom(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
    const uchar* coverage = alpha + (y - box.top()) * box.width();
    for (int x = cut.left(); x <= cut.right(); ++x) {
      const uint a = coverage[x - box.left()];
      if (a == 255) {
        row[x] = opaque;
      } else if (a != 0) {
        row[x] = linearLight ? BlendInLinearLight(levels, row[x], opaque, a)
                             : ByteMul(opaque, a) + ByteMul(row[x], 255 - a);
      }
    }
  }
}

void ComposeCaption(QImage& picture, QPoint labelTopLeft, const SeiriLabel& label) {
  if (label.caption.isEmpty()) return;
  if (const KeptCaption* kept = KeptCoverage(label)) {
    BlendCoverage(
        picture,
        QRect(labelTopLeft + QPoint(kept->left, kept->top), QSize(kept->width, kept->height)),
        kept->alpha, kept->linearLight, label.color);
    return;
  }
  const MeasuredCoverage now = MeasureCaptionCoverage(label, platform::kLabelSize);
  BlendCoverage(picture, now.box.translated(labelTopLeft),
                reinterpret_cast<const uchar*>(now.alpha.constData()), now.linearLight,
                label.color);
}

}  // namespace lighting
