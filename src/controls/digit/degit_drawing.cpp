// Drawing one digit cell through the segment surface.
#include "degit_drawing.h"

#include <algorithm>

#include "position_faces.h"

namespace digit {

// Turns a cell's style and size codes into a face, a strike and pixel sizes, and paints the cell
// into its image. RenderDegit tries the position faces first and otherwise runs DrawDegit over a
// SegmentImageSurface. That surface keeps font and spacing between calls, so both must be set
// before text is measured or drawn.
SegmentImageSurface::SegmentImageSurface(QImage* image) : image_(image) {}

void SegmentImageSurface::Clear(QColor color) { image_->fill(color); }

void SegmentImageSurface::SelectFont(const QString& faceName, int pointSize, bool bold) {
  face_ = FaceByName(faceName).value_or(DegitFace::A);
  strike_ = StrikeFor(pointSize);
  bold_ = bold;
}

void SegmentImageSurface::SetTextCharacterExtra(int pixels) { extra_ = pixels; }

int SegmentImageSurface::TextWidth(const QString& text) const {
  // Three characters with an advance of 13 and an extra of 2 measure 45, the last one's extra
  // included.
  return static_cast<int>(text.size()) * (AdvanceOf(strike_, bold_) + extra_);
}

void SegmentImageSurface::DrawText(QPoint at, const QString& text, QColor color) {
  if (text.isEmpty()) return;
  const SegmentSprites::Key font{face_, strike_.pointSize, bold_, image_->devicePixelRatio()};
  DrawSegmentText(*image_, *SegmentSprites::For(font), AdvanceOf(strike_, bold_) + extra_, at, text,
                  color);
}

DegitFace FaceForStyle(qint16 degitStyle) {
  switch (degitStyle) {
    case 1:
      return DegitFace::B;
    case 2:
      return DegitFace::C;
    default:
      return DegitFace::A;
  }
}

int PointSizeForDegitSize(qint16 degitSize) {
  switch (degitSize) {
    case 1:
      return 24;
    case 2:
      return 27;
    case 3:
      return 14;
    default:
      return 18;
  }
}

const DegitSizeRow& DegitSizeRowFor(qint16 degitSize) {
  for (const DegitSizeRow& row : kDegitSizes) {
    if (row.degitSize == degitSize) return row;
  }
  return kDegitSizes[0];
}

QSize CellPixelSize(qint16 keta, qint16 degitSize) {
  const DegitSizeRow& row = DegitSizeRowFor(degitSize);
  // Only the width grows with keta: three positions at size 1 give 51 by 26 pixels.
  return {row.pixelWidth * keta, row.pixelHeight};
}

void DrawDegit(DegitSurface& surface, const DegitDrawing& drawing) {
  surface.SelectFont(FaceName(FaceForStyle(drawing.degitStyle)),
                     PointSizeForDegitSize(drawing.degitSize), drawing.boldFace);
  surface.Clear(drawing.backColor);
  surface.SetTextCharacterExtra(drawing.charExtra);
  const int width = surface.TextWidth(drawing.shownText);
  const QString eights(std::max<int>(drawing.keta, 0), u'8');
  surface.DrawText(QPoint(0, -1), eights, drawing.unlitColor);
  // 26 pixels of text in a 39 pixel cell start at x 13; text wider than the cell starts at a
  // negative x.
  surface.DrawText(QPoint(drawing.cellWidth - width, -1), drawing.shownText, drawing.litColor);
}

void RenderDegit(QImage& image, const DegitDrawing& drawing, const DegitDrawing* shown) {
  // The fallback below clears and redraws the whole cell, so only this path uses what the image
  // already shows.
  if (DrawFromPositionFaces(image, drawing, shown)) return;
  SegmentImageSurface surface(&image);
  DrawDegit(surface, drawing);
}

}  // namespace digit
