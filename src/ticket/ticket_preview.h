// The ticket preview of the control panel: the picture picSeirikenPrev with its copy menu, the
// label and the company list Combo1, the toggle Check4 that opens and closes them, and the draw
// at every stop.
#pragma once

#include <QImage>
#include <QWidget>

#include "platform/panel_units.h"
#include "plugin_page.h"

class QAbstractButton;
class QComboBox;
class QLabel;
class QMenu;
class QAction;
class QPushButton;

namespace ticket {

// picSeirikenPrev: a white picture that keeps its image; the right button opens the hidden menu
// MnuHide with its one item "コピー(&C)".
class SeirikenPicture : public QWidget {
  Q_OBJECT
 public:
  explicit SeirikenPicture(QWidget* parent = nullptr);

  // The persistent image that the plugin draws into, at the screen's pixel ratio; it comes to be
  // when first drawn into or shown.
  QImage& image();
  // The picture and its image take the plugin's preview size.
  void SetPictureSize(QSize size);
  // Fills the image with white.
  void Clear();
  // Puts the current image on the clipboard as a bitmap (MnuHideCopy).
  void CopyToClipboard();

  // Built when the right button first asks for it.
  QMenu* MnuHide();
  QAction* MnuHideCopy();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  // A new size or pixel ratio starts a blank image of that size.
  void MatchImageToSize();

  QImage image_;
  QMenu* menu_ = nullptr;
  QAction* copy_ = nullptr;
};

// The preview area: the picture, the label "整理券プレビュー" and the company list below it.
class TicketPreviewPane : public QWidget, public PreviewTarget {
  Q_OBJECT
 public:
  explicit TicketPreviewPane(QWidget* parent = nullptr);

  SeirikenPicture* picSeirikenPrev() const { return picture_; }
  QComboBox* Combo1() const { return companies_; }

  void SetPreviewSize(QSize size) override;
  QComboBox* CompanyList() override { return companies_; }

  // The company index the draw passes: the selection of Combo1, −1 when nothing is selected.
  qint16 SelectedCompanyIndex() const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  SeirikenPicture* picture_;
  QLabel* label_;
  QComboBox* companies_;
  bool sizeStale_ = false;  // the picture's size changed while the pane was hidden
};

// The outer width of the control panel (in 1/1440 inch), the caption and the tooltip of Check4
// for the preview closed and open.
struct PreviewToggleLook {
  int outerWidthTwips;
  const char* caption;
  const char* toolTip;  // UTF-8
};
constexpr PreviewToggleLook kPreviewClosedLook{5385, ">>", "整理券プレビューを開きます"};
constexpr PreviewToggleLook kPreviewOpenLook{9000, "<<", "整理券プレビューを隠します"};
using platform::kTwipsPerPixel;
static_assert(kPreviewClosedLook.outerWidthTwips ==
                  platform::TwipsFromPixels(platform::kControlPanelSize.width() + 6),
              "the closed outer width is the control panel's client width and a 6-pixel frame");

// The client width the preview area adds: the difference of the two outer widths, 241 pixels.
constexpr int kPreviewAreaWidth =
    (kPreviewOpenLook.outerWidthTwips - kPreviewClosedLook.outerWidthTwips) / kTwipsPerPixel;

// Check4 shows `open`, and the window's width shows or hides the preview area at its right: the
// closed client width, or that plus the preview area. With the 6-pixel frame of a fixed dialog
// border the outer widths are 5385 and 9000 twips; a window manager with another frame keeps the
// client area, so the controls and the preview area fit whatever its frame.
void ApplyPreviewToggle(QAbstractButton& check4, QWidget& window, bool open, int closedClientWidth);

// Everything of the preview that the control panel carries: the toggle Check4 and the pane, ready
// to be placed in the window, the state saved as PreviewOpen, and the draw at every stop.
class TicketPreview : public QObject {
  Q_OBJECT
 public:
  // `window` is the control panel, whose width opens and closes the preview area.
  explicit TicketPreview(QWidget& window);
  ~TicketPreview() override;

  QPushButton* Check4() const { return check4_; }
  TicketPreviewPane* Pane() const { return pane_; }

  // The toggle's state, saved and restored with the control panel's state.
  bool PreviewOpen() const;
  void SetPreviewOpen(bool open);

  // The stop display: clear the picture (also when the preview is off), draw into it, show it.
  void ClearTicketPreview();
  QImage& Surface();
  void RepaintTicketPreview();
  qint16 SelectedCompanyIndex() const { return pane_->SelectedCompanyIndex(); }

 private:
  QWidget& window_;
  int closedClientWidth_;  // the window's width as it was built, with the preview closed
  QPushButton* check4_;
  TicketPreviewPane* pane_;
};

}  // namespace ticket
