// The faces of single digit positions (the background, the unlit eight and one character's lit
// segments) composed once per look and kept, so that a cell is drawn by copying one face per
// position.
#pragma once

#include <QImage>
#include <QtGlobal>
#include <array>
#include <memory>

#include "segment_sprites.h"

namespace digit {

struct DegitDrawing;

// What the face of a position depends on besides the lit segments.
struct PositionLook {
  SegmentSprites::Key font;
  int step;    // logical pixels from one position to the next
  int height;  // device pixel rows of the cell
  QRgb back;
  QRgb unlit;
  QRgb lit;
  bool operator==(const PositionLook&) const = default;
};

class PositionFaces {
 public:
  // Kept for the few looks in use, so that the 84 cells of a panel share one. The reference holds
  // until the next call.
  static PositionFaces& For(const PositionLook& look);

  explicit PositionFaces(const PositionLook& look);

  // The face lighting `segments` (a bit per segment), composed at its first use: as wide as the
  // widest position, the glyph's origin at its top left.
  const QImage& Face(quint8 segments);
  // The device pixels of every glyph lie in [0, InkRight()) from its origin, or the ink reaches
  // left of its origin and InkRight() is above every position's width.
  int InkRight() const { return inkRight_; }
  int Width() const { return width_; }

 private:
  PositionLook look_;
  std::shared_ptr<const SegmentSprites> sprites_;
  int width_ = 0;
  int inkRight_ = 0;
  std::array<QImage, kAllSegments + 1> faces_;
};

// Draws `drawing` into `image` by copying the face of each position, pixel for pixel what
// drawing the two passes segment by segment gives. Returns false, with the image untouched, when
// that does not hold: a cell not `Keta` positions wide (resized from outside), a translucent
// segment colour, a glyph reaching into its neighbour's position, an image not in RGB32.
// `shown`, when given, is the drawing the image holds: the positions that would not change are
// left as they are.
bool DrawFromPositionFaces(QImage& image, const DegitDrawing& drawing,
                           const DegitDrawing* shown = nullptr);

}  // namespace digit
