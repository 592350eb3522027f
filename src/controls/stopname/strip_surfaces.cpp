// Painting and placing the strip, and the bordered window around it.
#include "strip_surfaces.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <algorithm>
#include <cmath>

#include "chimei_layout.h"

namespace stopname {

using platform::RgbOfColorRef;

namespace {

int Zoomed(int pixels, qreal zoom) {
  return zoom == 1.0 ? pixels : int(std::lround(pixels * zoom));
}

void SetBackground(QWidget* widget, ColorRef colorRef) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Window, QColor(RgbOfColorRef(colorRef)));
  widget->setPalette(palette);
  widget->setAutoFillBackground(true);
}

}  // namespace

StripPicture::StripPicture(QWidget* parent)
    : QWidget(parent), image_(kStripWidth, kStripHeight, 1.0, RgbOfColorRef(backColor_)) {
  // The image covers the widget: Qt need not clear behind it.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setGeometry(0, 0, kStripWidth, kStripHeight);
}

void StripPicture::SetBackColor(ColorRef colorRef) {
  backColor_ = colorRef;
  Cls();
}

void StripPicture::AdoptDevicePixelRatio() {
  const qreal ratio = devicePixelRatioF() * zoom_;
  if (ratio != image_.devicePixelRatio() || image_.RoundDots() != (zoom_ > 1.0)) {
    image_.SetDotShape(ratio, zoom_ > 1.0, RgbOfColorRef(backColor_));
  }
}

int StripPicture::Zoomed(int pixels) const { return stopname::Zoomed(pixels, zoom_); }

void StripPicture::SetZoom(qreal zoom) {
  if (zoom <= 0 || zoom == zoom_) return;
  zoom_ = zoom;
  AdoptDevicePixelRatio();
  setGeometry(0, Zoomed(top_), Zoomed(kStripWidth), Zoomed(image_.height()));
  update();
}

void StripPicture::Cls() {
  AdoptDevicePixelRatio();
  image_.Fill(RgbOfColorRef(backColor_));
  update();
}

bool StripPicture::PSet(int x, int y) { return image_.SetPixel(x, y, RgbOfColorRef(foreColor_)); }

void StripPicture::SetStripHeight(int height) {
  if (height == image_.height()) {
    Cls();
    return;
  }
  AdoptDevicePixelRatio();
  image_.Reset(height, RgbOfColorRef(backColor_));
  update();
}

int StripPicture::WholePixels(double top) { return int(std::trunc(std::clamp(top, -1e9, 1e9))); }

void StripPicture::SetTop(double top) { top_ = WholePixels(top); }

void StripPicture::Present() {
  const QRect placed(0, Zoomed(top_), Zoomed(kStripWidth), Zoomed(image_.height()));
  // Moving the strip repaints what the move uncovers; its image asks for a repaint itself when it
  // changes, so a strip that stays where it is costs nothing.
  if (geometry() != placed) setGeometry(placed);
}

bool StripPicture::event(QEvent* event) {
  // The ratio is kept, not asked for at every frame: it changes only with the screen, and a
  // window's screen is settled when it is shown. A new ratio redraws the image once.
  const QEvent::Type type = event->type();
  if (type == QEvent::ScreenChangeInternal || type == QEvent::Show) AdoptDevicePixelRatio();
  return QWidget::event(event);
}

void StripPicture::paintEvent(QPaintEvent* event) {
  // The painter is already clipped to the region being repainted: a moved strip paints only the
  // rows its move uncovered.
  QPainter painter(this);
  const QImage& image = image_.image();
  if (zoom_ == 1.0) {
    painter.drawImage(0, 0, image);
  } else {
    // The image holds the zoomed strip pixel for pixel: it fills its place without resampling.
    painter.drawImage(QRectF(QPointF(0, 0), QSizeF(image.size()) / devicePixelRatioF()), image);
  }
  const int keptRows = Zoomed(std::min(image_.height(), StripImage::kMaxKeptRows));
  if (event->rect().bottom() >= keptRows) {
    painter.fillRect(0, keptRows, width(), height() - keptRows, QColor(RgbOfColorRef(backColor_)));
  }
}

StripWindow::StripWindow(QWidget* parent) : QFrame(parent), client_(new QWidget(this)) {
  SetAppearance(1);
  SetBackground(this, kDefaultStripBackColor);
  SetBackground(client_, kDefaultStripBackColor);
}

void StripWindow::SetAppearance(qint16 appearance) {
  appearance_ = appearance != 0 ? qint16(1) : qint16(0);
  setFrameStyle(appearance_ != 0 ? QFrame::Panel | QFrame::Sunken : QFrame::Box | QFrame::Plain);
  SetBorderWidth();
}

void StripWindow::SetBorderWidth() {
  setLineWidth(Zoomed(appearance_ != 0 ? 2 : 1, zoom_));
  client_->setGeometry(contentsRect());
}

void StripWindow::ResizeDesign(QSize size) {
  designSize_ = size;
  resize(Zoomed(size.width(), zoom_), Zoomed(size.height(), zoom_));
}

void StripWindow::SetZoom(qreal zoom) {
  if (zoom <= 0 || zoom == zoom_) return;
  if (designSize_.isEmpty()) designSize_ = size();
  zoom_ = zoom;
  ResizeDesign(designSize_);
  SetBorderWidth();
}

void StripWindow::SetBackColor(ColorRef colorRef) {
  SetBackground(this, colorRef);
  SetBackground(client_, colorRef);
}

void StripWindow::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  client_->setGeometry(contentsRect());
}

}  // namespace stopname
