// M_Degit: the digit cell's fields, property sets, saved properties and image.
#include "m_degit.h"

#include <QEvent>
#include <QPainter>
#include <QResizeEvent>
#include <algorithm>
#include <cstring>

namespace digit {

namespace {

constexpr ColorRef kDefaultBaseForeColor = 0x969696;
constexpr ColorRef kDefaultDegitForeColor = 0x72D2F8;
constexpr ColorRef kDefaultBackColor = 0x808080;
constexpr qint16 kDefaultKeta = 4;

qint16 ToInt16(const QVariant& value, qint16 fallback) {
  bool ok = false;
  const qlonglong number = value.toLongLong(&ok);
  if (!ok) return fallback;
  return static_cast<qint16>(std::clamp<qlonglong>(number, -32768, 32767));
}

ColorRef ToColor(const QVariant& value, ColorRef fallback) {
  bool ok = false;
  const qlonglong number = value.toLongLong(&ok);
  if (!ok) return fallback;
  return ColorRef(static_cast<quint32>(number & 0xFFFFFFFF));
}

QColor QColorOf(ColorRef colorRef) { return QColor(platform::RgbOfColorRef(colorRef)); }

FormatDialog& InstalledFormatDialog() {
  static FormatDialog dialog;
  return dialog;
}

}  // namespace

void SetFormatDialog(FormatDialog dialog) { InstalledFormatDialog() = std::move(dialog); }

M_Degit::M_Degit(QWidget* parent, DegitRendering rendering) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Creation: the rendering is fixed first, then one drawing of "0" while every field is still
  // zero, which with no positions only clears the image.
  charExtra_ = rendering.charExtra;
  boldFace_ = rendering.boldFace;
  ratio_ = devicePixelRatioF();
  designSize_ = size();
  value_ = QStringLiteral("0");
  Redraw();

  userSet_ = true;
  baseForeColor_ = kDefaultBaseForeColor;
  degitForeColor_ = kDefaultDegitForeColor;
  keta_ = kDefaultKeta;
  value_ = QVariant::fromValue<qint16>(0);
  ResizeToTable();
  // Until the first redrawing set the cell shows its background, as a freshly placed cell does.
  FitImage();
}

void M_Degit::SetBaseForeColor(ColorRef color) {
  baseForeColor_ = color;
  emit PropertyChanged(QStringLiteral("BaseForeColor"));
  Redraw();
}

void M_Degit::SetDegitForeColor(ColorRef color) {
  degitForeColor_ = color;
  emit PropertyChanged(QStringLiteral("DegitForeColor"));
  Redraw();
}

void M_Degit::SetFillZero(qint16 fillZero) {
  fillZero_ = std::min(fillZero, keta_);
  emit PropertyChanged(QStringLiteral("FillZero"));
}

void M_Degit::SetZeroMode(qint16 zeroMode) {
  zeroMode_ = zeroMode < 4 ? zeroMode : qint16{0};
  emit PropertyChanged(QStringLiteral("ZeroMode"));
}

void M_Degit::SetShift(qint16 shift) {
  shift_ = std::max<qint16>(std::min<qint16>(shift, static_cast<qint16>(keta_ - 1)), 0);
  emit PropertyChanged(QStringLiteral("Shift"));
}

void M_Degit::SetKeta(qint16 keta) {
  keta_ = keta <= 0 || keta >= 16 ? kDefaultKeta : keta;
  ResizeToTable();
  emit PropertyChanged(QStringLiteral("Keta"));
  Redraw();
}

void M_Degit::SetDegitSize(qint16 degitSize) {
  degitSize_ = degitSize >= 1 && degitSize <= 3 ? degitSize : qint16{0};
  ResizeToTable();
  emit PropertyChanged(QStringLiteral("DegitSize"));
  Redraw();
}

void M_Degit::SetDegitStyle(qint16 degitStyle) {
  degitStyle_ = degitStyle;
  emit PropertyChanged(QStringLiteral("DegitStyle"));
  Redraw();
}

void M_Degit::SetValue(const QVariant& value) {
  value_ = NormalizeValue(value);
  emit PropertyChanged(QStringLiteral("Value"));
  Redraw();
}

void M_Degit::SetUserSet(bool userSet) {
  userSet_ = userSet;
  emit PropertyChanged(QStringLiteral("UserSet"));
}

void M_Degit::SetBackColor(ColorRef color) {
  backColor_ = color;
  emit PropertyChanged(QStringLiteral("BackColor"));
  Redraw();
}

void M_Degit::ResetDegit(bool lit) {
  const qint16 shift = shift_;
  const qint16 zeroMode = zeroMode_;
  const qint16 fillZero = fillZero_;
  SetShift(0);
  SetZeroMode(0);
  SetFillZero(0);
  SetValue(lit ? QVariant(QString(std::max<int>(keta_, 0), u'8')) : QVariant(QString()));
  SetShift(shift);
  SetZeroMode(zeroMode);
  SetFillZero(fillZero);
}

void M_Degit::ResetDegit(qint16& nMode) { ResetDegit(nMode == -1); }

qint32 M_Degit::ShowSetDlg() {
  qint16 zeroMode = zeroMode_;
  qint16 shift = shift_;
  qint16 fillZero = fillZero_;
  const FormatDialog& dialog = InstalledFormatDialog();
  const qint32 result = dialog ? dialog(hwnd(), keta_, zeroMode, shift, fillZero) : 0;
  // Stored as returned, whatever the result, bypassing the limits of the property sets.
  zeroMode_ = zeroMode;
  shift_ = shift;
  fillZero_ = fillZero;
  Redraw();
  return result;
}

void M_Degit::ReadProperties(const PropertyBag& bag) {
  baseForeColor_ =
      ToColor(bag.ReadProperty(QStringLiteral("BaseForeColor"), kDefaultBaseForeColor.value()),
              kDefaultBaseForeColor);
  degitForeColor_ =
      ToColor(bag.ReadProperty(QStringLiteral("DegitForeColor"), kDefaultDegitForeColor.value()),
              kDefaultDegitForeColor);
  fillZero_ = ToInt16(bag.ReadProperty(QStringLiteral("FillZero"), 0), 0);
  zeroMode_ = ToInt16(bag.ReadProperty(QStringLiteral("ZeroMode"), 0), 0);
  shift_ = ToInt16(bag.ReadProperty(QStringLiteral("Shift"), 0), 0);
  keta_ = ToInt16(bag.ReadProperty(QStringLiteral("Keta"), kDefaultKeta), kDefaultKeta);
  degitSize_ = ToInt16(bag.ReadProperty(QStringLiteral("DegitSize"), 0), 0);
  degitStyle_ = ToInt16(bag.ReadProperty(QStringLiteral("DegitStyle"), 0), 0);
  value_ =
      NormalizeValue(bag.ReadProperty(QStringLiteral("Value"), QVariant::fromValue<qint16>(0)));
  userSet_ = bag.ReadProperty(QStringLiteral("UserSet"), true).toBool();
  const ColorRef previousBackColor = backColor_;
  backColor_ = ToColor(bag.ReadProperty(QStringLiteral("BackColor"), kDefaultBackColor.value()),
                       kDefaultBackColor);
  // A new window colour clears the image to it, so a loaded cell shows its own background;
  // nothing is drawn on it until a redrawing property is set.
  if (backColor_ != previousBackColor) {
    DegitDrawing background;
    background.backColor = QColorOf(backColor_);
    Render(background);
  }
}

void M_Degit::WriteProperties(PropertyBag& bag) const {
  // Colours are saved as their stored 32 bits.
  bag.WriteProperty(QStringLiteral("BaseForeColor"), baseForeColor_.value(),
                    kDefaultBaseForeColor.value());
  bag.WriteProperty(QStringLiteral("DegitForeColor"), degitForeColor_.value(),
                    kDefaultDegitForeColor.value());
  // The 16-bit fields are saved as 16-bit values; a plain QVariant would widen them.
  const auto int16 = [](qint16 value) { return QVariant::fromValue(value); };
  bag.WriteProperty(QStringLiteral("FillZero"), int16(fillZero_), 0);
  bag.WriteProperty(QStringLiteral("ZeroMode"), int16(zeroMode_), 0);
  bag.WriteProperty(QStringLiteral("Shift"), int16(shift_), 0);
  bag.WriteProperty(QStringLiteral("Keta"), int16(keta_), kDefaultKeta);
  bag.WriteProperty(QStringLiteral("DegitSize"), int16(degitSize_), 0);
  bag.WriteProperty(QStringLiteral("DegitStyle"), int16(degitStyle_), 0);
  bag.WriteProperty(QStringLiteral("Value"), value_, QVariant::fromValue<qint16>(0));
  bag.WriteProperty(QStringLiteral("UserSet"), userSet_, true);
  bag.WriteProperty(QStringLiteral("BackColor"), backColor_.value(), kDefaultBackColor.value());
}

void M_Degit::Redraw() {
  DegitDrawing drawing;
  drawing.shownText = ShownText(value_, {keta_, zeroMode_, fillZero_, shift_});
  drawing.keta = keta_;
  drawing.degitSize = degitSize_;
  drawing.degitStyle = degitStyle_;
  drawing.charExtra = charExtra_;
  drawing.boldFace = boldFace_;
  drawing.cellWidth = designSize_.width();
  drawing.backColor = QColorOf(backColor_);
  drawing.unlitColor = QColorOf(baseForeColor_);
  drawing.litColor = QColorOf(degitForeColor_);
  Render(drawing);
}

void M_Degit::Render(const DegitDrawing& drawing) {
  const qreal ratio = DrawingRatio();
  const QSize pixels = (QSizeF(designSize_) * ratio).toSize().expandedTo(QSize(1, 1));
  const bool sameImage = image_.size() == pixels && image_.devicePixelRatio() == ratio;
  // The same drawing on the same image gives the same pixels: leave the image and the screen be.
  const bool showsLastDrawing = sameImage && imageShowsLastDrawing_ && lastDrawing_;
  if (showsLastDrawing && lastDrawing_ == drawing) return;
  if (!sameImage) {
    image_ = QImage(pixels, QImage::Format_RGB32);
    image_.setDevicePixelRatio(ratio);
  }
  RenderDegit(image_, drawing, showsLastDrawing ? &*lastDrawing_ : nullptr);
  lastDrawing_ = drawing;
  imageShowsLastDrawing_ = true;
  update();
  emit ImageChanged();
}

QSize M_Degit::ZoomedSize(QSize designSize) const {
  return zoom_ == 1.0 ? designSize : (QSizeF(designSize) * zoom_).toSize();
}

void M_Degit::ResizeToTable() {
  designSize_ = CellPixelSize(keta_, degitSize_);
  resize(ZoomedSize(designSize_));
}

void M_Degit::SetZoom(qreal zoom) {
  if (zoom <= 0 || zoom == zoom_) return;
  zoom_ = zoom;
  resize(ZoomedSize(designSize_));
  DrawAgain();
}

void M_Degit::DrawAgain() {
  if (lastDrawing_) {
    Render(*lastDrawing_);
  } else {
    FitImage();
  }
}

void M_Degit::paintEvent(QPaintEvent* event) {
  Q_UNUSED(event);
  QPainter painter(this);
  PaintOn(painter, rect());
}

void M_Degit::PaintOn(QPainter& painter, const QRect& target) const {
  if (zoom_ == 1.0) {
    painter.drawImage(QPointF(target.topLeft()), image_);
  } else {
    // The image holds the zoomed cell pixel for pixel: it fills the place without resampling.
    painter.drawImage(QRectF(QPointF(target.topLeft()), QSizeF(image_.size()) / ratio_), image_);
  }
}

bool M_Degit::DrawInto(QImage pixels) {
  if (pixels.isNull()) {
    image_ = image_.copy();
    return true;
  }
  if (pixels.size() != image_.size() || pixels.format() != image_.format() ||
      pixels.devicePixelRatio() != image_.devicePixelRatio()) {
    return false;
  }
  if (pixels.constBits() != image_.constBits()) {
    const size_t lineBytes = size_t(pixels.width()) * size_t(pixels.depth() / 8);
    for (int y = 0; y < pixels.height(); ++y) {
      std::memcpy(pixels.scanLine(y), image_.constScanLine(y), lineBytes);
    }
  }
  image_ = std::move(pixels);
  return true;
}

void M_Degit::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // A resize from outside gives the cell a new designed size.
  if (size() != ZoomedSize(designSize_)) {
    designSize_ = zoom_ == 1.0 ? size() : (QSizeF(size()) / zoom_).toSize();
  }
  FitImage();
}

void M_Degit::FitImage() {
  const qreal ratio = DrawingRatio();
  const QSize pixels = (QSizeF(designSize_) * ratio).toSize().expandedTo(QSize(1, 1));
  if (image_.size() == pixels && image_.devicePixelRatio() == ratio) return;
  // A resize from outside keeps what was drawn and shows the background in any new area.
  QImage resized(pixels, QImage::Format_RGB32);
  resized.setDevicePixelRatio(ratio);
  resized.fill(QColorOf(backColor_));
  if (!image_.isNull() && image_.devicePixelRatio() == ratio) {
    QPainter painter(&resized);
    painter.drawImage(QPointF(0, 0), image_);
  }
  image_ = resized;
  imageShowsLastDrawing_ = false;
  update();
  emit ImageChanged();
}

void M_Degit::mouseDoubleClickEvent(QMouseEvent* event) {
  QWidget::mouseDoubleClickEvent(event);
  emit DblClick();
}

bool M_Degit::event(QEvent* event) {
  // The ratio is kept, not asked for at every drawing; it can change only with the screen, and
  // a window's screen is settled when it is shown.
  const QEvent::Type type = event->type();
  if (type == QEvent::ScreenChangeInternal || type == QEvent::Show) {
    const qreal ratio = devicePixelRatioF();
    if (ratio != ratio_) {
      ratio_ = ratio;
      // Moved to a screen of another pixel ratio: draw the last drawing again at the new ratio.
      DrawAgain();
    }
  }
  return QWidget::event(event);
}

}  // namespace digit
