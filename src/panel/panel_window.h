// The fare panel window Form1: its picture, 84 fare cells, the ticket-number labels drawn in
// one pass, the stop-name strip, the rounded outline, dragging and the cell-format action.
#pragma once

#include <QImage>
#include <QWidget>
#include <array>
#include <functional>

#include "lighting/seiriken_labels.h"
#include "platform/color_ref.h"
#include "platform/panel_units.h"
#include "settings/options.h"

class QPainter;

namespace digit {
class M_Degit;
}
namespace stopname {
class ChimeiCtl_A;
}

namespace panel {

// The model name is the executable's base name; it titles the windows.
QString ModelName();

// The fixed layout of the panel window.
using platform::CellRect;  // Degit(1..84)
using platform::kColumnLeft;
using platform::kLabelSize;
using platform::kLabelTop;
using platform::kOutlineCorner;
using platform::kPanelColumns;
using platform::kPanelSize;
using platform::kRowTop;
using platform::kTwipsPerPixel;
using platform::LabelRect;  // lblSeiriNum(1..84)
inline constexpr int kLabelRows = platform::kPanelRows;
inline constexpr QPoint kChimeiPosition = platform::kStripRect.topLeft();

// A hidden clock cell TimeDegit(0) or (1): it only keeps the digit colours, so it needs no window.
struct ClockCell {
  QRect geometry;
  platform::ColorRef BackColor = 0x808080;
  platform::ColorRef BaseForeColor = 0;
  platform::ColorRef DegitForeColor = 0;
};

class PanelWindow : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kCellCount = platform::kFareCellCount;

  explicit PanelWindow(QWidget* parent = nullptr);
  ~PanelWindow() override;

  // Fare cell 1 to 84; 0 is the hidden spare, made on first use.
  digit::M_Degit* Degit(int cell);
  ClockCell& TimeDegit(int index) { return clockCells_[static_cast<size_t>(index & 1)]; }
  stopname::ChimeiCtl_A* ChimeiCtl() const { return chimeiCtl_; }

  // The labels as data; changes are drawn into the window's image in one pass, at the next paint.
  const lighting::SeiriLabelSet& Labels() const { return labels_; }
  void ModifyLabels(const std::function<void(lighting::SeiriLabelSet&)>& change);

  // The background picture, drawn at its own size from the top-left over the grey background.
  const QImage& Picture() const { return picture_; }
  void SetPanelPicture(const QImage& picture);
  void SetLabelColor(platform::ColorRef colorRef);

  // The rounded outline from the client area, as the window's shape (start-up); its corners grow
  // with the zoom.
  void ShapeWindow();

  // The panel drawn `zoom` times its designed size: the window, the cells' segments, the labels,
  // the strip's dots and the built-in artwork are all drawn again at the new size (a user's
  // picture, which has no drawing of its own, is scaled smoothly). 1 is the panel as designed.
  qreal Zoom() const { return zoom_; }
  void SetZoom(qreal zoom);
  // Full screen: the window `area` large, the panel centred in it on black, without the rounded
  // shape and without dragging; an empty size gives back the window of the panel's size, its
  // shape and the position it had before.
  void SetFullScreenArea(QSize area);
  bool InFullScreenArea() const { return !fullScreenArea_.isEmpty(); }
  // Where the panel's top-left lies in the window; the window around it is black (full screen).
  QPoint PanelOrigin() const { return origin_; }
  // A point of the panel as designed in the window's pixels, at the zoom and the origin.
  QPoint ToWindow(QPoint designPoint) const;

  // The cell-format action of a double-click on fare cell `cell`.
  void FormatCellsLike(int cell);
  // The format dialog of a cell; tests answer it themselves. Returns the dialog's result.
  std::function<qint32(digit::M_Degit&)> showSetDlg;

  // What a screen reader is told the panel shows: the stop name, then each fare cell that shows
  // something, by its ticket number. Worked out when asked for, so a stop costs nothing more.
  QString AccessibleText() const;
  // The stop name the strip was last given.
  void SetShownStopName(const QString& name) { shownStopName_ = name; }

  settings::FormInfo GetFormInfo() const;
  void SetFormInfo(const settings::FormInfo& info);

  // What the panel shows behind its cells and strip, picture, grey and labels, at the screen's
  // pixel ratio and the zoom; made on each call, from the images the window keeps.
  QImage Shown();
  // The kept image of label row `row` (0 to 5): the picture under the row with its labels drawn
  // in, up to date.
  const QImage& LabelRow(int row);

 signals:
  // The window manager's close (its close box, Alt+F4): the window stays, the quit question
  // decides.
  void CloseRequested();
  // The cell format dialog opens (true) or has closed (false).
  void FormatDialogShown(bool shown);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  bool event(QEvent* event) override;

 private:
  // The fare cell (1 to 84) at a point of the window, 0 where there is none.
  int CellAt(const QPoint& position) const;
  // Brings fare cell `cell` (1 to 84), whose image changed, into its row, to be repainted at the
  // next paint together with the row's other changed cells and what lies between them, as one
  // rectangle.
  void UpdateCell(const digit::M_Degit& degit, int cell);
  // Where the cell's image lies in its row's pixels, reaching past the row's image where the cell
  // does; empty where the cell does not lie on whole device pixels of its row.
  QRect CellPixelsInRow(const digit::M_Degit& degit, int row) const;
  // False, copying nothing, when the cell does not lie on whole device pixels of its row.
  bool CopyCellIntoRow(const digit::M_Degit& degit, int row);
  // Adds every row's changed part to the repaint the first changed cell asked for.
  void AskRepaintOfChangedRows();
  void ComposeCellRows();
  const QImage& Background();
  QImage ZoomedBackground() const;
  // `area` in the panel's own pixels at the zoom, its top-left at the panel's.
  // (The fare cells are painted after it, in the same pass: see paintEvent.)
  void PaintBehindCells(QPainter& painter, const QRect& area);
  void PlaceParts();
  // The window's size, the panel's place in it and its shape, from the zoom and the full screen.
  void Layout();
  // The size of the panel at the zoom.
  QSize ZoomedPanelSize() const;
  void ComposeLabelRows();
  void Invalidate();
  bool OnLabel(const QPoint& position) const;

  std::array<digit::M_Degit*, kCellCount + 1> cells_{};
  std::array<ClockCell, 2> clockCells_{};
  stopname::ChimeiCtl_A* chimeiCtl_ = nullptr;
  lighting::SeiriLabelSet labels_{};
  QImage picture_;
  // The picture as it lies behind the cells: the picture itself when it is opaque and covers the
  // window, else the picture over the window's grey.
  QImage background_;
  // Only the label rows are kept composed: the rest of the window shows the background as it is.
  std::array<QImage, kLabelRows> labelRows_;
  bool labelRowsStale_ = true;
  QString shownStopName_;
  QPoint dragOffset_;
  bool manualDrag_ = false;
  bool shaped_ = false;
  qreal zoom_ = 1.0;
  QPoint origin_;
  QSize fullScreenArea_;
  QPoint windowedPosition_;  // the window's place before full screen, kept as its position
  // The six rows of fare cells as the window shows them, at the screen's pixel ratio: what lies
  // under each row with its cells' images copied in. A changed cell is copied into its row, so a
  // stop change repaints the changed parts of the rows and nothing else. A row's image is never
  // shared: cells draw into its memory.
  std::array<QImage, platform::kPanelRows> cellRows_;
  // Where each fare cell draws in its row's image; null for a cell that draws into its own.
  std::array<const uchar*, kCellCount + 1> cellPixels_{};
  std::array<QRect, platform::kPanelRows> cellRowPixels_;  // each row's image in device pixels
  std::array<QRect, platform::kPanelRows> cellRowPlace_;   // and its cells' place in the window
  QRegion cellRowArea_;                                    // the rows' places in the window
  bool cellRowsStale_ = true;  // the cells moved, or what lies under them changed
  std::array<QRect, platform::kPanelRows> changedInRow_;  // to be repainted since a paint
  bool repaintAsked_ = false;  // a repaint of changed cells is asked for and not yet made
};

}  // namespace panel
