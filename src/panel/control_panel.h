// The control panel window frmCtl ("集中操作盤"): every control at its place, showing the
// state of the control panel's logic and handing every press to it.
#pragma once

#include <QPointer>
#include <QWidget>
#include <array>
#include <vector>

#include "control_panel_logic.h"
#include "focus_ring.h"
#include "platform/panel_units.h"
#include "reversed_scroll_bar.h"

class QAbstractButton;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QShortcut;

namespace panel {

using platform::kControlPanelSize;

class FrmCtl : public QWidget {
  Q_OBJECT
 public:
  explicit FrmCtl(ControlPanelLogic& logic, QWidget* parent = nullptr);

  // The opening steps before the window is first shown: the logic's (title, speech check), then
  // the keys' rounded outlines.
  void Open(const QString& modelName);

  // Copies the logic's state into the widgets.
  void ShowState();

  // While held, neither entry frame is shown. The window is built held, and start-up releases
  // the frames once the settings have chosen the one in front: the frame they send behind is
  // then never laid out, and the list frame's controls are built when it first comes to the front.
  void HoldEntryFrames(bool held);

  // The ticket preview's toggle goes at (329, 3); its pane lies right of x = 359 and shows when
  // the window is widened past the client area above; the pane keeps the visibility it has.
  void MountTicketPreview(QWidget* toggle, QWidget* pane);

  // The controls, for the windows' tests and the smoke test.
  QFrame* EntryFrame(int frame) const { return frames_[size_t(frame)]; }
  QPushButton* Key(int key) const { return keys_[size_t(key)]; }
  QPushButton* StepButton(int direction) const { return stepButtons_[size_t(direction)]; }
  QPushButton* DisplayClearButton() const { return displayClear_; }
  QPushButton* BacklightButton(int state) const { return backlightButtons_[size_t(state)]; }
  QPushButton* TapeButton(int index) const { return tapeButtons_[size_t(index)]; }
  QGroupBox* TapeGroup() const { return tapeGroup_; }
  QGroupBox* BacklightGroup() const { return backlightGroup_; }
  QWidget* ScrollGroup() const { return scrollGroup_; }
  ReversedScrollBar* SpeedBar() const { return speedBar_; }
  ReversedScrollBar* IntervalBar() const { return intervalBar_; }
  QLabel* SpeedLabel() const { return speedLabel_; }
  QLabel* IntervalLabel() const { return intervalLabel_; }
  QCheckBox* LateNightBox() const { return lateNight_; }
  QPushButton* OptionsButton() const { return optionsButton_; }
  QPushButton* VersionButton() const { return versionButton_; }
  QLabel* RouteDisplay() const { return routeDisplay_; }
  QLabel* SectionDisplay() const { return sectionDisplay_; }
  // The list frame's controls (and the reset button of either frame), built when the list frame
  // first comes to the front or one of them is asked for.
  QPushButton* ResetButton(int frame);
  QListWidget* RouteList(int list);
  QListWidget* SectionList(int list);
  // The frame around the focused control.
  const FocusRing* FocusFrame() const { return focusRing_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildListFrame();
  void BuildListFrameControls();
  void SetTabOrder();
  void ShowListState();
  void BuildKeypadFrame();
  void BuildButtons();
  void BuildGroups();
  void BuildShortcuts();
  void PressIfUsable(QAbstractButton* button);

  ControlPanelLogic& logic_;
  QString modelName_;  // for the version box
  std::array<QFrame*, 2> frames_{};
  bool entryFramesHeld_ = true;  // see HoldEntryFrames
  QPointer<QWidget> focusBeforeHold_;
  bool listControlsBuilt_ = false;
  std::array<QListWidget*, kRouteListCount> routeLists_{};
  std::array<QListWidget*, kSectionListCount> sectionLists_{};
  std::array<QPushButton*, 12> keys_{};
  std::array<QPushButton*, 2> resetButtons_{};
  std::array<QPushButton*, 2> stepButtons_{};
  std::array<QPushButton*, 3> backlightButtons_{};
  std::array<QPushButton*, 4> tapeButtons_{};  // "戻し", "送り", "■", "調整"
  QLabel* routeDisplay_ = nullptr;
  QLabel* sectionDisplay_ = nullptr;
  QPushButton* displayClear_ = nullptr;
  QGroupBox* tapeGroup_ = nullptr;
  QGroupBox* backlightGroup_ = nullptr;
  QWidget* scrollGroup_ = nullptr;
  ReversedScrollBar* speedBar_ = nullptr;
  ReversedScrollBar* intervalBar_ = nullptr;
  QLabel* speedLabel_ = nullptr;
  QLabel* intervalLabel_ = nullptr;
  QCheckBox* lateNight_ = nullptr;
  QPushButton* optionsButton_ = nullptr;
  QPushButton* versionButton_ = nullptr;
  std::vector<QShortcut*> keypadShortcuts_;
  FocusRing* focusRing_ = nullptr;
};

}  // namespace panel
