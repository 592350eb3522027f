// The strip (the picture that carries the dots) and the window it moves in.
#pragma once

#include <QFrame>
#include <QWidget>

#include "platform/color_ref.h"
#include "strip_image.h"

namespace stopname {

using platform::ColorRef;

// The strip's colours until they are set.
inline constexpr ColorRef kDefaultStripBackColor = 0x808080;
inline constexpr ColorRef kDefaultStripForeColor = 0x00BEFF;

// The strip: its dots are drawn once into its image; scrolling only moves it.
class StripPicture final : public QWidget {
  Q_OBJECT
 public:
  explicit StripPicture(QWidget* parent);

  ColorRef BackColor() const { return backColor_; }
  // Also erases the strip.
  void SetBackColor(ColorRef colorRef);
  ColorRef ForeColor() const { return foreColor_; }
  void SetForeColor(ColorRef colorRef) { foreColor_ = colorRef; }

  // Clears the image to the background colour.
  void Cls();
  // One dot in the foreground colour; false when it falls outside the image. The caller asks
  // for the repaint once its dots are drawn.
  bool PSet(int x, int y);
  // The colour of a strip pixel as 0x00RRGGBB.
  QRgb Point(int x, int y) const { return image_.Pixel(x, y); }

  int StripHeight() const { return image_.height(); }
  // A new height, erasing the strip.
  void SetStripHeight(int height);

  // The top inside the window, whole pixels; a fractional top is cut toward zero.
  int Top() const { return top_; }
  void SetTop(double top);
  // The whole-pixel top that SetTop gives for a fractional one.
  static int WholePixels(double top);
  // Places the strip at its top, with a repaint when that moved it (once per displayed frame).
  void Present();

  // The strip drawn `zoom` times its size, each dot a round lamp; tops and heights stay in the
  // strip's own pixels.
  qreal Zoom() const { return zoom_; }
  void SetZoom(qreal zoom);

  const StripImage& image() const { return image_; }

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void AdoptDevicePixelRatio();
  int Zoomed(int pixels) const;

  ColorRef backColor_ = kDefaultStripBackColor;
  ColorRef foreColor_ = kDefaultStripForeColor;
  StripImage image_;
  int top_ = 0;
  qreal zoom_ = 1.0;
};

// The window through which the strip is seen; its border follows the appearance.
class StripWindow final : public QFrame {
  Q_OBJECT
 public:
  explicit StripWindow(QWidget* parent);

  // 1 a sunken three-dimensional border, 0 a flat one.
  qint16 Appearance() const { return appearance_; }
  void SetAppearance(qint16 appearance);
  void SetBackColor(ColorRef colorRef);

  // The area inside the border; the strip is its child and is clipped by it.
  QWidget* ClientArea() const { return client_; }

  // The window and its border `zoom` times their size; DesignSize is the size as designed.
  void SetZoom(qreal zoom);
  QSize DesignSize() const { return designSize_; }
  void ResizeDesign(QSize size);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void SetBorderWidth();

  QWidget* client_;
  qint16 appearance_ = 1;
  qreal zoom_ = 1.0;
  QSize designSize_;
};

}  // namespace stopname
