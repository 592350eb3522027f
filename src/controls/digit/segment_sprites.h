// The segments of a face rasterised once per size, weight and pixel ratio into rows of pixel runs,
// so that a drawing only fills the runs of its segments.
#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QtGlobal>
#include <array>
#include <memory>
#include <vector>

#include "segment_faces.h"

namespace digit {

// One horizontal stretch of a segment's pixels: row y, columns [left, right), in device pixels
// relative to the glyph's top left.
struct PixelRun {
  int y;
  int left;
  int right;
};

// The pixels of the seven segments of one face at one strike, weight and pixel ratio, exactly as
// the aliased fill of their outlines covers them.
class SegmentSprites {
 public:
  struct Key {
    DegitFace face;
    int pointSize;
    bool bold;
    qreal ratio;
    bool operator==(const Key&) const = default;
  };

  // Shared per key; made at the first use of a face, size, weight and ratio.
  static std::shared_ptr<const SegmentSprites> For(const Key& key);

  const std::vector<PixelRun>& Runs(int segment) const {
    return runs_[static_cast<size_t>(segment)];
  }

  // Fills the runs of `segments` (a bit per segment) with their glyph's top left at `origin`
  // (device pixels), clipped to the image. An opaque colour is written as it is; a translucent
  // one is blended once per segment, as filling the outlines one after another does.
  void Fill(QImage& image, QPoint origin, quint8 segments, QColor color) const;

 private:
  explicit SegmentSprites(const Key& key);
  Key key_;
  std::array<std::vector<PixelRun>, kSegmentCount> runs_;
};

// Draws `text` from `at` (logical pixels; the top of the text line), one glyph every `step`
// logical pixels, lighting each character's segments in `color`. Characters the faces do not hold
// and glyphs wholly outside the image draw nothing.
void DrawSegmentText(QImage& image, const SegmentSprites& sprites, int step, QPoint at,
                     const QString& text, QColor color);

}  // namespace digit
