// M_Degit: one seven-segment cell of the fare panel, with its fields, property sets, saved
// properties and its own persistent image that the window shows.
#pragma once

#include <QImage>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <optional>

#include "degit_drawing.h"
#include "degit_format.h"
#include "platform/color_ref.h"
#include "platform/property_bag.h"

class QPainter;

namespace digit {

using platform::ColorRef;
using platform::PropertyBag;

// How the faces are drawn, fixed when a cell is created.
struct DegitRendering {
  qint32 charExtra;
  bool boldFace;
};
// The two renderings a cell can have; both fill each position exactly.
inline constexpr DegitRendering kBoldRendering{0, true};
inline constexpr DegitRendering kSpacedRendering{1, false};
// This platform draws bold without extra spacing, as the current desktop systems do.
inline constexpr DegitRendering PlatformRendering() { return kBoldRendering; }

// The digit-format dialog a cell opens: edits zero mode, shift and zero fill for `keta` positions
// and returns 1 when the user accepts. The program gives the resource library's dialog.
using FormatDialog = std::function<qint32(QWidget* owner, qint16 keta, qint16& zeroMode,
                                          qint16& shift, qint16& fillZero)>;
// The dialog every cell's ShowSetDlg opens; with none, ShowSetDlg returns 0 and keeps the format.
void SetFormatDialog(FormatDialog dialog);

class M_Degit : public QWidget {
  Q_OBJECT
  Q_PROPERTY(ColorRef BaseForeColor READ BaseForeColor WRITE SetBaseForeColor)
  Q_PROPERTY(ColorRef DegitForeColor READ DegitForeColor WRITE SetDegitForeColor)
  Q_PROPERTY(qint16 FillZero READ FillZero WRITE SetFillZero)
  Q_PROPERTY(qint16 ZeroMode READ ZeroMode WRITE SetZeroMode)
  Q_PROPERTY(qint16 Shift READ Shift WRITE SetShift)
  Q_PROPERTY(qint16 Keta READ Keta WRITE SetKeta)
  Q_PROPERTY(qint16 DegitSize READ DegitSize WRITE SetDegitSize)
  Q_PROPERTY(qint16 DegitStyle READ DegitStyle WRITE SetDegitStyle)
  Q_PROPERTY(QVariant Value READ Value WRITE SetValue)
  Q_PROPERTY(bool UserSet READ UserSet WRITE SetUserSet)
  Q_PROPERTY(QWidget* hwnd READ hwnd)
  Q_PROPERTY(ColorRef BackColor READ BackColor WRITE SetBackColor)

 public:
  // A new cell: the initial values, sized for four positions of size 0, showing its background.
  explicit M_Degit(QWidget* parent = nullptr, DegitRendering rendering = PlatformRendering());

  ColorRef BaseForeColor() const { return baseForeColor_; }
  void SetBaseForeColor(ColorRef color);
  ColorRef DegitForeColor() const { return degitForeColor_; }
  void SetDegitForeColor(ColorRef color);
  qint16 FillZero() const { return fillZero_; }
  void SetFillZero(qint16 fillZero);  // at most Keta; does not redraw
  qint16 ZeroMode() const { return zeroMode_; }
  void SetZeroMode(qint16 zeroMode);  // 4 or more becomes 0; does not redraw
  qint16 Shift() const { return shift_; }
  void SetShift(qint16 shift);  // held to 0..Keta-1; does not redraw
  qint16 Keta() const { return keta_; }
  void SetKeta(qint16 keta);  // outside 1..15 becomes 4; resizes and redraws
  qint16 DegitSize() const { return degitSize_; }
  void SetDegitSize(qint16 degitSize);  // other than 1..3 becomes 0; resizes and redraws
  qint16 DegitStyle() const { return degitStyle_; }
  void SetDegitStyle(qint16 degitStyle);
  QVariant Value() const { return value_; }
  void SetValue(const QVariant& value);  // a number or a text; redraws
  bool UserSet() const { return userSet_; }
  void SetUserSet(bool userSet);
  // The cell's window, the owner of the dialogs it opens.
  QWidget* hwnd() { return this; }
  ColorRef BackColor() const { return backColor_; }
  void SetBackColor(ColorRef color);

  // The cell drawn `zoom` times its size: the widget grows and every segment is drawn again at
  // the new size from the same drawing. 1 is the cell as designed.
  qreal Zoom() const { return zoom_; }
  void SetZoom(qreal zoom);
  // The cell's size as designed, whatever the zoom.
  QSize DesignSize() const { return designSize_; }

  qint32 CharExtra() const { return charExtra_; }
  bool BoldFace() const { return boldFace_; }

  // Lights every segment (true) or blanks the cell (false) without losing its format.
  void ResetDegit(bool lit);
  // The same with a 16-bit flag: only -1 lights.
  void ResetDegit(qint16& nMode);

  // Opens the digit-format dialog, stores what it returns as it is, redraws; the dialog's result.
  // The dialog is the one given to SetFormatDialog.
  qint32 ShowSetDlg();

  // Saved properties: reading neither redraws nor resizes; writing leaves out defaults.
  void ReadProperties(const PropertyBag& bag);
  void WriteProperties(PropertyBag& bag) const;

  // What the window shows: the image of the last drawing, at the device pixel ratio times the
  // zoom (the image's own ratio says so); its memory is the holder's after DrawInto.
  const QImage& Image() const { return image_; }
  // Draws the cell's image into `target` (its geometry on the holder), for a holder that paints
  // its cells in its own pass instead of showing them as widgets.
  void PaintOn(QPainter& painter, const QRect& target) const;
  // Moves the cell's pixels into `pixels`, an image of its size, format and ratio on memory the
  // holder keeps (its place in the holder's own image), and draws there from now on: the holder
  // then shows each drawing without copying it. False, changing nothing, for any other image;
  // a null image takes the pixels back into an image of the cell's own. The holder keeps the
  // memory while the cell draws there; the cell leaves it by itself when it needs another size
  // or ratio, or when its image was copied meanwhile.
  bool DrawInto(QImage pixels);
  // The last drawing, to draw it again elsewhere (another pixel ratio, a picture).
  const std::optional<DegitDrawing>& LastDrawing() const { return lastDrawing_; }

 signals:
  void DblClick();
  // The image changed: a holder that paints the cell repaints its place.
  void ImageChanged();
  // Raised by every property set, for the holder of the saved properties.
  void PropertyChanged(const QString& name);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  bool event(QEvent* event) override;

 private:
  // Draws the cell's value in its colours and format; every redrawing set ends with it.
  void Redraw();
  void Render(const DegitDrawing& drawing);
  void ResizeToTable();
  void FitImage();
  // The last drawing again on a new image (new ratio or zoom), or the background without one.
  void DrawAgain();
  // Device pixels per designed pixel: the screen's ratio times the zoom.
  qreal DrawingRatio() const { return ratio_ * zoom_; }
  QSize ZoomedSize(QSize designSize) const;

  bool userSet_ = false;
  ColorRef baseForeColor_ = 0;
  ColorRef degitForeColor_ = 0;
  qint16 fillZero_ = 0;
  qint16 zeroMode_ = 0;
  qint16 shift_ = 0;
  qint16 keta_ = 0;
  qint16 degitSize_ = 0;
  qint16 degitStyle_ = 0;
  QVariant value_;
  qint32 charExtra_ = 0;
  bool boldFace_ = false;
  ColorRef backColor_ = 0x808080;  // the window's colour, there before the cell's fields

  qreal ratio_ = 1.0;  // the device pixel ratio of the cell's screen
  qreal zoom_ = 1.0;
  QSize designSize_;
  QImage image_;
  std::optional<DegitDrawing> lastDrawing_;
  bool imageShowsLastDrawing_ = false;  // false once a resize from outside changed the image
};

}  // namespace digit
