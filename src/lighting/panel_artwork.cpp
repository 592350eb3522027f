// Paints the built-in panel picture from the fixed layout of the panel window.
#include "panel_artwork.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <array>

namespace lighting {
namespace {

using platform::kCellSize;
using platform::kColumnLeft;
using platform::kLabelTop;
using platform::kRowTop;
// The face spans x 16 to 921 and y 20 to 269. The label bands drawn by DrawGrid start at 122 and
// are 800 wide, so they end flush with its right edge; a change here has to be carried over to the
// fixed numbers there.
constexpr QRect kFace{16, 20, 906, 250};
constexpr QRect kStripBezel = platform::kStripRect.adjusted(-7, -7, 7, 7);

// The printed words are all in the face: no other face is looked up for missing characters.
QFont PrintedFont(int pixelSize, bool bold) {
  // Sized in pixels, not points, so the lettering keeps its place in the fixed layout whatever the
  // screen's resolution, and grows only with the painter's scale.
  QFont font(QStringLiteral("IPAPGothic"));
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  font.setStyleStrategy(QFont::NoFontMerging);
  return font;
}

void DrawHousing(QPainter& p) {
  QLinearGradient body(0, 0, 0, kPanelHeight);
  body.setColorAt(0.0, QColor(0x5a, 0x5e, 0x64));
  body.setColorAt(0.08, QColor(0x44, 0x47, 0x4c));
  body.setColorAt(0.92, QColor(0x2e, 0x30, 0x34));
  body.setColorAt(1.0, QColor(0x1c, 0x1d, 0x20));
  p.fillRect(QRect(0, 0, kPanelWidth, kPanelHeight), body);
  // A raised edge: light above and left, shadow below and right.
  p.setPen(QPen(QColor(0x7c, 0x80, 0x86), 1));
  // The edge lines stop short of the corners, so the light and dark ones never cross.
  p.drawLine(3, 1, kPanelWidth - 4, 1);
  p.drawLine(1, 3, 1, kPanelHeight - 4);
  p.setPen(QPen(QColor(0x10, 0x11, 0x13), 1));
  p.drawLine(3, kPanelHeight - 2, kPanelWidth - 4, kPanelHeight - 2);
  p.drawLine(kPanelWidth - 2, 3, kPanelWidth - 2, kPanelHeight - 4);
}

void DrawFace(QPainter& p) {
  // The recess around the acrylic face, then the face, darkest at the bottom.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x14, 0x15, 0x17));
  p.drawRoundedRect(kFace.adjusted(-4, -4, 4, 4), 5, 5);
  p.setPen(QPen(QColor(0x6a, 0x6d, 0x72), 1));
  p.setBrush(Qt::NoBrush);
  // QRect's bottom() is the last row inside, here 20 + 250 - 1 = 269, so this light line runs at y
  // 273, the last row of the recess.
  p.drawLine(kFace.left() - 3, kFace.bottom() + 4, kFace.right() + 3, kFace.bottom() + 4);
  QLinearGradient face(0, kFace.top(), 0, kFace.bottom());
  face.setColorAt(0.0, QColor(0x0d, 0x10, 0x0f));
  face.setColorAt(1.0, QColor(0x04, 0x05, 0x05));
  p.fillRect(kFace, face);
  // A faint reflection across the upper third of the acrylic.
  QLinearGradient gloss(0, kFace.top(), 0, kFace.top() + 70);
  gloss.setColorAt(0.0, QColor(255, 255, 255, 22));
  // Fully transparent at the last row of the gloss, so the reflection ends without a visible edge.
  gloss.setColorAt(1.0, QColor(255, 255, 255, 0));
  p.fillRect(QRect(kFace.left(), kFace.top(), kFace.width(), 70), gloss);
}

void DrawGrid(QPainter& p) {
  // Printed lines between the columns and under each fare row, and the label bands.
  for (size_t r = 0; r < kRowTop.size(); ++r) {
    // The bands go down before the grid lines, which would otherwise be covered where they cross a
    // label row.
    p.fillRect(QRect(122, kLabelTop[r] - 1, 800, platform::kLabelSize.height() + 1),
               QColor(0x10, 0x16, 0x12));
  }
  p.setPen(QPen(QColor(0x2a, 0x2e, 0x2c), 1));
  for (size_t c = 1; c < kColumnLeft.size(); ++c) {
    // Halfway between the right edge of one column's cells and the left edge of the next: with a
    // left of 130, a width of 70 and a next left of 205, x is 405 / 2 = 202.
    const int x = (kColumnLeft[c - 1] + kCellSize.width() + kColumnLeft[c]) / 2;
    p.drawLine(x, kLabelTop[0] - 3, x, kRowTop.back() + kCellSize.height() + 3);
  }
  for (size_t r = 0; r < kRowTop.size(); ++r) {
    const int y = kRowTop[r] + kCellSize.height() + 1;
    p.drawLine(124, y, 920, y);
  }
  p.drawLine(122, kLabelTop[0] - 3, 122, kRowTop.back() + kCellSize.height() + 3);
}

void DrawStripBezel(QPainter& p) {
  QLinearGradient rim(kStripBezel.left(), 0, kStripBezel.right(), 0);
  rim.setColorAt(0.0, QColor(0x3c, 0x3f, 0x44));
  rim.setColorAt(0.5, QColor(0x26, 0x28, 0x2b));
  rim.setColorAt(1.0, QColor(0x3c, 0x3f, 0x44));
  p.setPen(QPen(QColor(0x09, 0x0a, 0x0b), 1));
  p.setBrush(rim);
  p.drawRoundedRect(kStripBezel, 4, 4);
  // The bezel reaches 7 pixels beyond the strip and its rim takes 5, which leaves a black border 2
  // pixels wide around the strip.
  p.fillRect(kStripBezel.adjusted(5, 5, -5, -5), QColor(0x02, 0x02, 0x02));
  p.setPen(QColor(0xc8, 0xcc, 0xc8));
  p.setFont(PrintedFont(10, true));
  p.drawText(QRect(kStripBezel.left() - 6, kStripBezel.bottom() + 4, kStripBezel.width() + 12, 14),
             Qt::AlignCenter, QStringLiteral("停留所"));
}

void DrawLegend(QPainter& p) {
  p.setPen(QColor(0xd8, 0xdc, 0xd8));
  p.setFont(PrintedFont(10, true));
  // The legend's boxes end at x 120, so the right-aligned words stay 2 pixels clear of the grid's
  // left line at 122.
  p.drawText(QRect(80, kLabelTop[0], 40, platform::kLabelSize.height()),
             Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("整理券"));
  p.drawText(QRect(80, kRowTop[0], 40, kCellSize.height()), Qt::AlignRight | Qt::AlignVCenter,
             QStringLiteral("運賃"));
  p.setPen(QColor(0x9a, 0x9e, 0x9a));
  p.setFont(PrintedFont(9, false));
  p.drawText(QRect(80, kRowTop.back(), 40, kCellSize.height()), Qt::AlignRight | Qt::AlignVCenter,
             QStringLiteral("（円）"));
}

void DrawNameplateAndLamp(QPainter& p) {
  p.setPen(QColor(0xe6, 0xe8, 0xea));
  p.setFont(PrintedFont(11, true));
  p.drawText(QRect(24, 3, 200, 15), Qt::AlignLeft | Qt::AlignVCenter,
             QStringLiteral("SRM-84  運賃表示器"));
  p.setPen(QColor(0xa8, 0xac, 0xb0));
  p.setFont(PrintedFont(9, false));
  p.drawText(QRect(kPanelWidth - 240, kPanelHeight - 14, 200, 12),
             Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("ソラミネ"));
  p.drawText(QRect(kPanelWidth - 100, 4, 60, 13), Qt::AlignRight | Qt::AlignVCenter,
             QStringLiteral("電源"));
  const QPointF lamp(kPanelWidth - 30, 10.5);
  QRadialGradient glow(lamp, 7);
  glow.setColorAt(0.0, QColor(120, 255, 120, 200));
  // The gradient fades to nothing at radius 7, the radius of the ellipse it fills, so the glow has
  // no rim.
  glow.setColorAt(1.0, QColor(0, 255, 0, 0));
  p.setPen(Qt::NoPen);
  p.setBrush(glow);
  p.drawEllipse(lamp, 7, 7);
  p.setBrush(QColor(0x40, 0xe0, 0x40));
  p.drawEllipse(lamp, 2.6, 2.6);
}

void DrawScrewsAndVents(QPainter& p) {
  const std::array<QPointF, 4> screws{QPointF(9, 10), QPointF(kPanelWidth - 9, 10),
                                      QPointF(9, kPanelHeight - 10),
                                      QPointF(kPanelWidth - 9, kPanelHeight - 10)};
  for (const QPointF& at : screws) {
    // The highlight sits one pixel up and left of the centre, matching the light on the housing's
    // edge.
    QRadialGradient head(at - QPointF(1, 1), 4.5);
    head.setColorAt(0.0, QColor(0xb8, 0xbc, 0xc0));
    head.setColorAt(1.0, QColor(0x4a, 0x4c, 0x50));
    p.setPen(QPen(QColor(0x18, 0x19, 0x1b), 0.8));
    p.setBrush(head);
    p.drawEllipse(at, 3.6, 3.6);
    p.setPen(QPen(QColor(0x26, 0x27, 0x29), 1.0));
    p.drawLine(at + QPointF(-2.2, 2.2), at + QPointF(2.2, -2.2));
  }
  p.setPen(Qt::NoPen);
  for (int i = 0; i < 16; ++i) {
    // Slots 5 wide at a step of 9 leave gaps of 4; the sixteenth runs from x 535 to 540.
    const QRectF slot(400 + i * 9, kPanelHeight - 11, 5, 6);
    p.setBrush(QColor(0x0c, 0x0d, 0x0e));
    p.drawRoundedRect(slot, 1.5, 1.5);
  }
}

}  // namespace

// Paints back to front, each layer over the ones before it. The painter's pen, brush and font
// carry over from one helper to the next, so each helper sets what it needs before it draws.
QImage DrawPanelArtwork(qreal scale) {
  const QSize size = scale == 1.0 ? QSize(kPanelWidth, kPanelHeight)
                                  : (QSizeF(kPanelWidth, kPanelHeight) * scale).toSize();
  QImage picture(size, QImage::Format_RGB32);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  // The helpers keep working in panel units at any zoom; only this transform enlarges them.
  if (scale != 1.0) p.scale(scale, scale);
  DrawHousing(p);
  DrawFace(p);
  DrawGrid(p);
  DrawStripBezel(p);
  DrawLegend(p);
  DrawNameplateAndLamp(p);
  DrawScrewsAndVents(p);
  return picture;
}

}  // namespace lighting
