// The control panel's logic without its widgets: route entry by lists and keypad, the entry
// frames, stepping, display clear, the scroll bars, late-night fare, the tape and backlight
// buttons, the options and version buttons, the opening steps and quitting.
#pragma once

#include <QObject>
#include <QString>
#include <array>

#include "fare/fare_operation.h"
#include "panel_ports.h"

namespace panel {

inline constexpr int kRouteListCount = 5;
inline constexpr int kSectionListCount = 3;
inline constexpr int kRouteDisplayLength = 5;
inline constexpr int kSectionDisplayLength = 3;
inline constexpr int kKeyRoute = 10;    // "系統"
inline constexpr int kKeySection = 11;  // "区間"
inline constexpr int kSpeedMinimum = 1;
inline constexpr int kSpeedMaximum = 2000;
inline constexpr int kIntervalMinimum = 0;
inline constexpr int kIntervalMaximum = 3000;

// Everything the control panel's widgets show; the window copies it after every action.
struct ControlPanelState {
  std::array<int, kRouteListCount> routeLists{-1, -1, -1, -1, -1};  // selected digit, −1 none
  std::array<int, kSectionListCount> sectionLists{-1, -1, -1};
  QString routeDisplay;
  QString sectionDisplay;
  qint16 KeypadTarget = 0;  // −1: digits go to the route display, 0: to the section display
  qint16 CtlEntryMode = 0;  // the frame last double-clicked, now behind the other
  int frontFrame = 0;       // 0 the list frame, 1 the keypad frame

  bool entryEnabled = true;
  bool stepEnabled = false;          // "データ戻し", "データ送り"
  bool displayClearEnabled = false;  // "表示消去"
  bool displayCleared = false;
  bool scrollGroupEnabled = true;
  bool tapeGroupEnabled = false;
  bool tapeButtonsEnabled = false;
  // Whether the last route setting read its announcement file; a release of "表示消去" needs it.
  bool tapeLoaded = false;
  QString tapeCaption = QStringLiteral("音合使用不可");
  qint16 speechUsable = 0;  // −1 once the speech check succeeded

  int speed = kSpeedMinimum;  // the bars' values, their labels show them once changed
  int interval = kIntervalMinimum;
  QString speedLabel = QStringLiteral("1");
  QString intervalLabel = QStringLiteral("0");
  bool lateNightFare = false;
  qint16 backlight = 0;  // 0 OFF, 1 ON1, 2 ON2
};

// Named where they are wired (designated initialisers), so two ports given in the wrong places
// do not compile unnoticed.
struct ControlPanelPorts {
  fare::PanelPort& panel;  // the strip's name and the fare cells
  ScrollPort& scroll;
  SoundPlayerPort& sound;
  TapeDeckPort& tape;
  BacklightPort& backlight;
  OptionsDialogPort& options;
  SettingsFilePort& settingsFile;
  const KeySoundSettings& settings;
  ControlPanelHost& host;
};

// The texts of the version box: five lines, each ending in CR LF.
QString VersionText(const QString& modelName, int currentYear);

class ControlPanelLogic final : public QObject,
                                public fare::ControlPanelPort,
                                public fare::TapePort {
  Q_OBJECT
 public:
  explicit ControlPanelLogic(ControlPanelPorts ports) : ports_(ports) {}

  // The fare operation is created with this logic as its control panel, so it comes second.
  void SetFareOperation(fare::FareOperation* operation) { fare_ = operation; }

  const ControlPanelState& state() const { return state_; }

  // The opening steps before the window is first shown: panel title, then the speech check.
  void Open(const QString& modelName);
  // Speech the check found usable could not start at its first use: the group becomes unusable,
  // as after a failed check, and stays so for the rest of the run.
  void SpeechLost();

  // Both "リセット" buttons: frame 0 the lists, 1 the keypad.
  void Reset(int frame);
  // Key 0..9 a digit, kKeyRoute "系統", kKeySection "区間".
  void PressKey(int key);
  void SelectRouteDigit(int list, int digit);
  void SelectSectionDigit(int list, int digit);
  // The double-click on an entry frame's background: that frame goes behind the other.
  void SetCtlEntry(int frame);
  // The entry mode as the settings file stored it, kept as it is (even outside 0 and 1); the
  // frames move only with SetCtlEntry.
  void RestoreCtlEntryMode(qint16 mode) { state_.CtlEntryMode = mode; }

  // Direction 0 "データ戻し", 1 "データ送り".
  void StepStop(int direction);
  // The "表示消去" toggle pressed in (true) or released.
  void SetDisplayCleared(bool pressed);
  // The bars' change actions; they run only when the value really changes.
  void SetSpeedBar(int value);
  void SetIntervalBar(int value);
  void SetLateNightFare(bool on);
  // One of "OFF", "ON1", "ON2".
  void SelectBacklight(qint16 state);

  // The tape buttons "送り", "戻し", "■", "調整".
  void TapeNextButton();
  void TapeBackButton();
  void TapeStopButton();
  void TapeAdjustButton();

  // "設定..." and "ﾊﾞｰｼﾞｮﾝ".
  void ShowOptions();
  void ShowVersion(const QString& modelName, int currentYear);

  // The close request: the question, then on Yes the quit steps; false when the user said No.
  bool RequestQuit();
  // The quit steps after a Yes: strip cleared, sounds and speech released, settings saved, end.
  void Quit();

  // fare::ControlPanelPort
  QString RouteEntryText(int frame) override;
  QString SectionEntryText(int frame) override;
  void EnableStepControls() override;
  bool DisplayCleared() const override { return state_.displayCleared; }
  // fare::TapePort: the route's announcements, then the tape buttons' state.
  void TapeLoad(const QString& folderText, const QString& routeNumber) override;

 signals:
  // After every action that may have changed the state, for the windows to show it.
  void StateChanged();

 private:
  void SetScrollBar(int& bar, QString& label, int value, int minimum, int maximum);
  void PlayKeySound(const QString& file);

  ControlPanelPorts ports_;
  fare::FareOperation* fare_ = nullptr;
  ControlPanelState state_;
};

}  // namespace panel
