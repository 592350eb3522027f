// Drawing one digit cell through the segment surface.
#include "degit_drawing.h"

#include <QPainter>
#include <QTransform>
#include <cmath>

namespace digit {

SegmentImageSurface::SegmentImageSurface(QImage* image) : image_(image) {}

void SegmentImageSurface::Clear(QColor color) { image_->fill(color); }

void SegmentImageSurface::SelectFont(const QString& faceName, int pointSize, bool bold) {
  const DegitFace face = FaceByName(faceName).value_or(DegitFace::A);
  const FaceStrike strike = StrikeFor(pointSize);
  if (face == face_ && strike.pointSize == strike_.pointSize && bold == bold_) return;
  face_ = face;
  strike_ = strike;
  bold_ = bold;
  ratio_ = 0;
}

void SegmentImageSurface::SetTextCharacterExtra(int pixels) { extra_ = pixels; }

int SegmentImageSurface::TextWidth(const QString& text) const {
  return static_cast<int>(text.size()) * (AdvanceOf(strike_, bold_) + extra_);
}

void SegmentImageSurface::DrawText(QPoint at, const QString& text, QColor color) {
  if (text.isEmpty()) return;
  const int step = AdvanceOf(strike_, bold_) + extra_;
  const qreal ratio = image_->devicePixelRatio();
  // The outlines are worked out once per font and pixel ratio, not per drawing.
  if (ratio != ratio_) {
    const QSize box = (QSizeF(AdvanceOf(strike_, bold_), strike_.height) * ratio).toSize();
    outlines_ = SegmentOutlines(face_, box, bold_, ratio);
    ratio_ = ratio;
  }
  const double logicalWidth = image_->width() / ratio;
  QPainter painter(image_);
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(Qt::NoPen);
  painter.setBrush(color);
  int x = at.x();
  for (const QChar character : text) {
    const int glyphLeft = x;
    x += step;
    if (glyphLeft >= logicalWidth || glyphLeft + step <= 0) continue;  // nothing of it shows
    const auto segments = SegmentsOf(character);
    if (!segments || *segments == 0) continue;
    // Outlines are in device pixels; each glyph starts on a whole device pixel, so a lit glyph
    // lands exactly on the unlit one at any ratio.
    const double originX = std::round(glyphLeft * ratio) / ratio;
    const double originY = std::round((at.y() + kLeadingRows) * ratio) / ratio;
    painter.setTransform(QTransform(1 / ratio, 0, 0, 1 / ratio, originX, originY));
    for (int bit = 0; bit < kSegmentCount; ++bit) {
      if (*segments & (1u << bit)) painter.drawPolygon(outlines_[bit]);
    }
  }
}

QString FaceNameForStyle(qint16 degitStyle) {
  switch (degitStyle) {
    case 1:
      return QStringLiteral("M_DegitB");
    case 2:
      return QStringLiteral("M_DegitC");
    default:
      return QStringLiteral("M_DegitA");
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
  return {row.pixelWidth * keta, row.pixelHeight};
}

void DrawDegit(DegitSurface& surface, const DegitDrawing& drawing) {
  surface.SelectFont(FaceNameForStyle(drawing.degitStyle), PointSizeForDegitSize(drawing.degitSize),
                     drawing.boldFace);
  surface.Clear(drawing.backColor);
  surface.SetTextCharacterExtra(drawing.charExtra);
  const int width = surface.TextWidth(drawing.shownText);
  const QString eights(std::max<int>(drawing.keta, 0), u'8');
  surface.DrawText(QPoint(0, -1), eights, drawing.unlitColor);
  surface.DrawText(QPoint(drawing.cellWidth - width, -1), drawing.shownText, drawing.litColor);
}

void RenderDegit(QImage& image, const DegitDrawing& drawing) {
  SegmentImageSurface surface(&image);
  DrawDegit(surface, drawing);
}

}  // namespace digit
