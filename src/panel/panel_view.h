// The passenger's view of the panel window: its zoom, full screen on a chosen screen and the
// control panel hidden or shown, chosen from the window's context menu and keys, and kept in the
// program's own key=value file beside the settings file.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <array>
#include <memory>

class QKeyEvent;
class QMenu;
class QScreen;
class QWidget;

namespace platform {
class KeyValueFile;
}

namespace panel {

class PanelWindow;

// The zooms the menu and the keys offer, smallest first.
inline constexpr std::array<qreal, 4> kZoomSteps{1.0, 1.5, 2.0, 3.0};

// What the user chose for the panel window.
struct PanelViewChoice {
  qreal zoom = 1.0;  // one of kZoomSteps
  bool fitToScreen = false;
  bool fullScreen = false;
  QString screenName;  // the screen of the full screen; empty: the window's own
  bool operator==(const PanelViewChoice&) const = default;
};

// The choice from the keys PanelZoom ("1", "1.5", "2", "3" or "fit"), FullScreen ("0" or "1")
// and FullScreenScreen; a value the file cannot mean is reported in `problem` and left at its
// default.
PanelViewChoice ReadPanelViewChoice(const platform::KeyValueFile& file, QString* problem);
// Writes those keys, leaving the file's other keys as they are.
void WritePanelViewChoice(const PanelViewChoice& choice, platform::KeyValueFile& file);

// The largest zoom at which the panel fits in `area`.
qreal FitZoom(QSize area);

class PanelView : public QObject {
  Q_OBJECT
 public:
  // `keyValueFilePath` empty: nothing is read or written.
  PanelView(PanelWindow& window, QWidget& controlPanel, QString keyValueFilePath);
  ~PanelView() override;

  // Reads the saved choice and applies it (start-up, after the windows have their places).
  void Restore();

  const PanelViewChoice& choice() const { return choice_; }
  void SetZoom(qreal zoom);
  void FitToScreen();
  // One step larger or smaller along kZoomSteps.
  void ZoomStep(int direction);
  // Full screen on `screen` (nullptr: the window's screen); Leave returns to the window.
  void ShowFullScreen(QScreen* screen);
  void LeaveFullScreen();
  void ToggleFullScreen();
  void ToggleControlPanel();

  // The context menu as it is now: zooms, screens, the control panel.
  std::unique_ptr<QMenu> BuildMenu();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Apply();
  void Save() const;
  QScreen* WindowScreen() const;
  QScreen* ChosenScreen() const;
  void KeepOnScreen();
  bool ForwardToControlPanel(const QKeyEvent& event);

  PanelWindow& window_;
  QPointer<QWidget> controlPanel_;
  QString path_;
  PanelViewChoice choice_;
};

}  // namespace panel
