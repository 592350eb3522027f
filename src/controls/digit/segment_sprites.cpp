// Rasterising the segment outlines once into pixel runs.
#include "segment_sprites.h"

#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <optional>

namespace digit {

namespace {

// Few keys are ever in use (a face, size and weight per cell look, one or two ratios).
std::vector<std::shared_ptr<const SegmentSprites>>& SpriteCache() {
  static std::vector<std::shared_ptr<const SegmentSprites>> cache;
  return cache;
}

}  // namespace

SegmentSprites::SegmentSprites(const Key& key) : key_(key) {
  const FaceStrike strike = StrikeFor(key.pointSize);
  const QSize box = (QSizeF(AdvanceOf(strike, key.bold), strike.height) * key.ratio).toSize();
  const auto outlines = SegmentOutlines(key.face, box, key.bold, key.ratio);
  for (int segment = 0; segment < kSegmentCount; ++segment) {
    const QPolygonF& outline = outlines[static_cast<size_t>(segment)];
    // A whole-pixel shift moves the aliased fill by exactly that many pixels, so the outline is
    // filled once in a mask around it and read back as runs relative to the glyph's origin.
    const QRectF bounds = outline.boundingRect();
    const int left = static_cast<int>(std::floor(bounds.left())) - 2;
    const int top = static_cast<int>(std::floor(bounds.top())) - 2;
    const QSize maskSize(static_cast<int>(std::ceil(bounds.right())) - left + 3,
                         static_cast<int>(std::ceil(bounds.bottom())) - top + 3);
    QImage mask(maskSize, QImage::Format_RGB32);
    mask.fill(Qt::black);
    {
      QPainter painter(&mask);
      painter.setRenderHint(QPainter::Antialiasing, false);
      painter.setPen(Qt::NoPen);
      painter.setBrush(Qt::white);
      painter.setTransform(QTransform::fromTranslate(-left, -top));
      painter.drawPolygon(outline);
    }
    std::vector<PixelRun>& runs = runs_[static_cast<size_t>(segment)];
    for (int y = 0; y < mask.height(); ++y) {
      const auto* line = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
      int x = 0;
      while (x < mask.width()) {
        if ((line[x] & 0xFFFFFFu) == 0) {
          ++x;
          continue;
        }
        const int start = x;
        while (x < mask.width() && (line[x] & 0xFFFFFFu) != 0) ++x;
        runs.push_back({y + top, start + left, x + left});
      }
    }
  }
}

std::shared_ptr<const SegmentSprites> SegmentSprites::For(const Key& key) {
  auto& cache = SpriteCache();
  // The cells of a panel draw one look after another: the last key found is tried first.
  static size_t lastFound = 0;
  if (lastFound < cache.size() && cache[lastFound]->key_ == key) return cache[lastFound];
  for (size_t i = 0; i < cache.size(); ++i) {
    if (cache[i]->key_ == key) {
      lastFound = i;
      return cache[i];
    }
  }
  lastFound = cache.size();
  std::shared_ptr<const SegmentSprites> made(new SegmentSprites(key));
  cache.push_back(made);
  return made;
}

void SegmentSprites::Fill(QImage& image, QPoint origin, quint8 segments, QColor color) const {
  const bool opaque = color.alpha() == 255;
  const QRgb pixel = color.rgba();
  std::optional<QPainter> painter;
  if (!opaque) {
    painter.emplace(&image);
    painter->setTransform(
        QTransform::fromScale(1 / image.devicePixelRatio(), 1 / image.devicePixelRatio()));
  }
  const int width = image.width();
  const int height = image.height();
  // One detach check for the glyph, not one per run.
  uchar* const bits = opaque ? image.bits() : nullptr;
  const qsizetype bytesPerLine = image.bytesPerLine();
  for (int segment = 0; segment < kSegmentCount; ++segment) {
    if ((segments & (1u << segment)) == 0) continue;
    for (const PixelRun& run : runs_[static_cast<size_t>(segment)]) {
      const int y = origin.y() + run.y;
      if (y < 0 || y >= height) continue;
      const int left = std::max(origin.x() + run.left, 0);
      const int right = std::min(origin.x() + run.right, width);
      if (left >= right) continue;
      if (opaque) {
        auto* line = reinterpret_cast<QRgb*>(bits + y * bytesPerLine);
        std::fill(line + left, line + right, pixel);
      } else {
        painter->fillRect(QRect(left, y, right - left, 1), color);
      }
    }
  }
}

void DrawSegmentText(QImage& image, const SegmentSprites& sprites, int step, QPoint at,
                     const QString& text, QColor color) {
  const qreal ratio = image.devicePixelRatio();
  const double logicalWidth = image.width() / ratio;
  const int originY = static_cast<int>(std::lround((at.y() + kLeadingRows) * ratio));
  int x = at.x();
  for (const QChar character : text) {
    const int glyphLeft = x;
    x += step;
    if (glyphLeft >= logicalWidth || glyphLeft + step <= 0) continue;  // nothing of it shows
    const auto segments = SegmentsOf(character);
    if (!segments || *segments == 0) continue;
    // Each glyph starts on a whole device pixel, so a lit glyph lands exactly on the unlit one.
    sprites.Fill(image, QPoint(static_cast<int>(std::lround(glyphLeft * ratio)), originY),
                 *segments, color);
  }
}

}  // namespace digit
