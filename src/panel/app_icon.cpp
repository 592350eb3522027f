// Draws the window icon at the usual sizes: housing, dark face, strip, labels and a lit fare.
#include "app_icon.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace panel {
namespace {

// Needs a live QGuiApplication, as every QPixmap does. Shapes are painted back to front, so a
// later one covers an earlier one.
QPixmap IconAt(int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // All coordinates below lie on a 64-unit square; at size 16 the factor is 0.25, so a 3-unit lamp
  // covers 0.75 pixel.
  p.scale(size / 64.0, size / 64.0);
  QLinearGradient housing(0, 8, 0, 56);
  housing.setColorAt(0, QColor(0x5a, 0x5e, 0x64));
  housing.setColorAt(1, QColor(0x24, 0x26, 0x2a));
  p.setPen(QPen(QColor(0x11, 0x11, 0x11), 1));
  p.setBrush(housing);
  p.drawRoundedRect(QRectF(2, 8, 60, 48), 6, 6);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x07, 0x09, 0x0a));
  p.drawRoundedRect(QRectF(7, 13, 50, 38), 2, 2);
  p.setBrush(QColor(0x80, 0x80, 0x80));
  p.drawRoundedRect(QRectF(10, 16, 7, 32), 1, 1);
  p.drawRoundedRect(QRectF(21, 29, 33, 17), 1, 1);
  p.setBrush(QColor(0xff, 0xd2, 0x4a));
  for (int y : {19, 26, 33, 40}) p.drawRect(QRectF(12, y, 3, 3));
  p.setBrush(QColor(0x00, 0xc0, 0x00));
  p.drawRect(QRectF(30, 19, 3, 6));
  p.drawRect(QRectF(40, 19, 5, 6));
  // "84" in seven segments.
  QPainterPath segments;
  segments.moveTo(25, 31.5);
  segments.lineTo(31, 31.5);
  segments.moveTo(25, 37.5);
  segments.lineTo(31, 37.5);
  segments.moveTo(25, 43.5);
  segments.lineTo(31, 43.5);
  // The 8's uprights stop one unit short of the bars: 32.5 to 36.5 between bars at 31.5 and 37.5.
  for (qreal x : {24.0, 32.0}) {
    segments.moveTo(x, 32.5);
    segments.lineTo(x, 36.5);
    segments.moveTo(x, 38.5);
    segments.lineTo(x, 42.5);
  }
  // The 4 takes four segments: upper left, middle and both right ones.
  segments.moveTo(37, 32.5);
  segments.lineTo(37, 36.5);
  segments.moveTo(37, 37.5);
  segments.lineTo(44, 37.5);
  segments.moveTo(45, 32.5);
  segments.lineTo(45, 36.5);
  segments.moveTo(45, 38.5);
  segments.lineTo(45, 42.5);
  p.setPen(QPen(QColor(0xf8, 0xd2, 0x72), 2.4, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  p.drawPath(segments);
  // Without this the dot would get the digits' 2.4-unit outline.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x40, 0xe0, 0x40));
  p.drawEllipse(QPointF(56, 11), 1.6, 1.6);
  return pixmap;
}

}  // namespace

QIcon ApplicationIcon() {
  QIcon icon;
  // Each size is drawn afresh, not scaled from one bitmap, so edges are smoothed for its own
  // pixels.
  for (int size : {16, 24, 32, 48, 64, 128}) icon.addPixmap(IconAt(size));
  return icon;
}

}  // namespace panel
