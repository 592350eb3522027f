// The control panel's actions as sequences of operations on the route state and the ports.
#include "control_panel_logic.h"

#include <algorithm>

#include "platform/project_version.h"

namespace panel {
namespace {

// Turns the control panel's actions into changes of state_ and calls on the ports, then emits
// StateChanged so that the windows can show the result. Entry, stepping and display clear leave
// the route work to fare_, which gets the entered digits back through RouteEntryText and
// SectionEntryText. fare_ is null until SetFareOperation has been called, so the methods that use
// it test it first. The enable flags in state_ are also the guards: a blocked action returns
// before it touches a port.
const QString kKeyChannel = QStringLiteral("S1");

// Joins the digits in list order and skips a list without a selection, so {-1, 1, -1, 0, 5} gives
// "105" and no selection at all gives an empty string.
QString SelectedDigits(const int* lists, int count) {
  QString digits;
  for (int i = 0; i < count; ++i) {
    if (lists[i] >= 0 && lists[i] <= 9) digits += QChar(u'0' + lists[i]);
  }
  return digits;
}

}  // namespace

QString VersionText(const QString& modelName, int currentYear) {
  const QString crlf = QStringLiteral("\r\n");
  // The doubled crlf after the version number makes the empty third line of the five.
  return QStringLiteral("型番：") + modelName + crlf + QStringLiteral("バージョン：") +
         QLatin1String(platform::kProjectVersion) + crlf + crlf +
         QStringLiteral("配布：SRM-84 オープンソースプロジェクト") + crlf +
         QStringLiteral("開発：SRM-84 開発チーム 2026-") + QString::number(currentYear) + crlf;
}

void ControlPanelLogic::PlayKeySound(const QString& file) {
  ports_.sound.SndPlay(file, kKeyChannel, 0, 0);
}

void ControlPanelLogic::Open(const QString& modelName) {
  ports_.host.SetPanelTitle(QStringLiteral("ソラミネ - 型番:") + modelName);
  if (ports_.tape.SpeechCheck()) {
    // Enables the group only; tapeButtonsEnabled stays false until TapeLoad has read a file, so
    // the four buttons still do nothing here.
    state_.tapeGroupEnabled = true;
    state_.tapeCaption = QStringLiteral("音合使用可");
    state_.speechUsable = -1;
    emit StateChanged();
  } else {
    SpeechLost();
  }
}

void ControlPanelLogic::SpeechLost() {
  // With 0 here neither TapeLoad nor a release of the display clear can enable the group again, as
  // both ask for -1, which only Open sets.
  state_.speechUsable = 0;
  state_.tapeCaption = QStringLiteral("音合使用不可");
  state_.tapeGroupEnabled = false;
  emit StateChanged();
}

void ControlPanelLogic::Reset(int frame) {
  // entryEnabled is false while the display is cleared, so a reset then does nothing.
  if (!state_.entryEnabled || fare_ == nullptr) return;
  fare_->SetRoute(frame);
  emit StateChanged();
}

void ControlPanelLogic::PressKey(int key) {
  // After this test and the two key comparisons below only 0 to 9 are left, which the digit branch
  // needs for u'0' + key.
  if (!state_.entryEnabled || key < 0 || key > kKeySection) return;
  // Played before the length test, so a digit that no longer fits is still heard.
  PlayKeySound(ports_.settings.ResetSound());
  if (key == kKeyRoute) {
    // Choosing a target also empties its display, so entry starts afresh; the other display keeps
    // its digits.
    state_.KeypadTarget = -1;
    state_.routeDisplay.clear();
  } else if (key == kKeySection) {
    state_.KeypadTarget = 0;
    state_.sectionDisplay.clear();
  } else {
    const bool toRoute = state_.KeypadTarget == -1;
    QString& target = toRoute ? state_.routeDisplay : state_.sectionDisplay;
    const int limit = toRoute ? kRouteDisplayLength : kSectionDisplayLength;
    // A digit beyond the limit is dropped: "12345" on the route display stays as it is, and the
    // section display stops at three.
    if (target.size() < limit) target += QChar(u'0' + key);
  }
  emit StateChanged();
}

void ControlPanelLogic::SelectRouteDigit(int list, int digit) {
  if (!state_.entryEnabled || list < 0 || list >= kRouteListCount) return;
  // The digit is stored unchecked; a value outside 0 to 9 counts as no selection, because
  // SelectedDigits skips it.
  state_.routeLists[static_cast<size_t>(list)] = digit;
  PlayKeySound(ports_.settings.ResetSound());
  emit StateChanged();
}

void ControlPanelLogic::SelectSectionDigit(int list, int digit) {
  if (!state_.entryEnabled || list < 0 || list >= kSectionListCount) return;
  state_.sectionLists[static_cast<size_t>(list)] = digit;
  PlayKeySound(ports_.settings.RouteSetSound());
  emit StateChanged();
}

void ControlPanelLogic::SetCtlEntry(int frame) {
  if (frame != 0 && frame != 1) return;
  state_.CtlEntryMode = static_cast<qint16>(frame);
  // The clicked frame goes behind: frame 0 brings 1 to the front, and frame 1 brings 0.
  state_.frontFrame = 1 - frame;
  emit StateChanged();
}

void ControlPanelLogic::StepStop(int direction) {
  // displayCleared is tested besides stepEnabled, because EnableStepControls sets stepEnabled
  // without looking at it.
  if (!state_.stepEnabled || state_.displayCleared || fare_ == nullptr) return;
  fare_->StepStop(direction);
  emit StateChanged();
}

void ControlPanelLogic::SetDisplayCleared(bool pressed) {
  if (!state_.displayClearEnabled || pressed == state_.displayCleared) return;
  // Set before the rest, so that DisplayCleared already answers with the new state when DispData
  // is called at the end.
  state_.displayCleared = pressed;
  if (pressed) {
    ports_.panel.SetChimei(QString());
    for (int cell = 1; cell <= fare::FareOperation::kFareCellCount; ++cell) {
      ports_.panel.ResetCell(cell, false);
    }
    // displayClearEnabled is not among the flags turned off, or the toggle could not be released
    // again.
    state_.entryEnabled = false;
    state_.stepEnabled = false;
    state_.tapeGroupEnabled = false;
    state_.scrollGroupEnabled = false;
    emit StateChanged();
    return;
  }
  state_.entryEnabled = true;
  state_.stepEnabled = true;
  state_.scrollGroupEnabled = true;
  // The group returns only if speech is usable and the last TapeLoad read its file.
  state_.tapeGroupEnabled = state_.speechUsable == -1 && state_.tapeLoaded;
  emit StateChanged();
  // The current stop again, with the late-night state of now; a long name scrolls in here.
  if (fare_ != nullptr) fare_->DispData(static_cast<qint16>(fare_->route().CurStop + 1));
}

void ControlPanelLogic::SetScrollBar(int& bar, QString& label, int value, int minimum,
                                     int maximum) {
  // Clamped before the comparison, so with the bar at 2000 a request for 5000 counts as no change.
  value = std::clamp(value, minimum, maximum);
  if (value == bar) return;
  // bar refers to state_.speed or state_.interval, so it has to be written before both are read
  // from state_ for the port.
  bar = value;
  label = QString::number(value);
  // Either bar hands both values over, every time.
  ports_.scroll.SetSpeed(static_cast<qint16>(state_.speed));
  ports_.scroll.SetScrollStartWait(state_.interval);
  emit StateChanged();
}

void ControlPanelLogic::SetSpeedBar(int value) {
  SetScrollBar(state_.speed, state_.speedLabel, value, kSpeedMinimum, kSpeedMaximum);
}

void ControlPanelLogic::SetIntervalBar(int value) {
  SetScrollBar(state_.interval, state_.intervalLabel, value, kIntervalMinimum, kIntervalMaximum);
}

void ControlPanelLogic::SetLateNightFare(bool on) {
  if (on == state_.lateNightFare) return;
  state_.lateNightFare = on;
  emit StateChanged();
}

void ControlPanelLogic::SelectBacklight(qint16 state) {
  if (state < 0 || state > 2) return;
  // Stored and announced before the port is called, so whoever reads the selection during
  // Option4_Click finds the new one.
  state_.backlight = state;
  emit StateChanged();
  ports_.backlight.Option4_Click(state);
}

void ControlPanelLogic::TapeNextButton() {
  if (!state_.tapeGroupEnabled || !state_.tapeButtonsEnabled) return;
  ports_.tape.TapeNext();
  // The position is read after the move, so the flag is that of the record just reached. StepStop
  // has its own guards: the tape can move while the stop stays.
  if (ports_.tape.TapeStepFlag(ports_.tape.TapePos()) == 1) StepStop(1);
}

void ControlPanelLogic::TapeBackButton() {
  if (!state_.tapeGroupEnabled || !state_.tapeButtonsEnabled) return;
  ports_.tape.TapeBack();
  if (ports_.tape.TapeStepFlag(ports_.tape.TapePos()) == 1) StepStop(0);
}

void ControlPanelLogic::TapeStopButton() {
  if (state_.tapeGroupEnabled && state_.tapeButtonsEnabled) ports_.tape.TapeStop();
}

void ControlPanelLogic::TapeAdjustButton() {
  if (state_.tapeGroupEnabled && state_.tapeButtonsEnabled) ports_.tape.TapeAdjust();
}

void ControlPanelLogic::ShowOptions() {
  ports_.host.SetPanelWindowEnabled(false);
  ports_.host.SetControlPanelEnabled(false);
  ports_.options.ShowOptionsDialog();
  ports_.host.SetPanelWindowEnabled(true);
  ports_.host.SetControlPanelEnabled(true);
  // Shown again from empty, so changed strip settings take effect at once.
  ports_.panel.SetChimei(QString());
  if (fare_ != nullptr) {
    // CurStop + 1 is the row of the current stop, the same number SetDisplayCleared gives to
    // DispData.
    const int row = fare_->route().CurStop + 1;
    ports_.panel.SetChimei(fare_->dataIo().FareTable(row).StopName);
  }
}

void ControlPanelLogic::ShowVersion(const QString& modelName, int currentYear) {
  ports_.host.SetPanelWindowEnabled(false);
  ports_.host.ShowVersionBox(VersionText(modelName, currentYear));
  ports_.host.SetPanelWindowEnabled(true);
}

bool ControlPanelLogic::RequestQuit() {
  if (!ports_.host.AskQuit()) return false;
  Quit();
  return true;
}

void ControlPanelLogic::Quit() {
  ports_.panel.SetChimei(QString());
  ports_.sound.SndCloseAll();
  ports_.tape.SpeechRelease();
  // Has to come before EndProgram, which ends the program at once.
  ports_.settingsFile.SaveIni();
  ports_.host.EndProgram();
}

QString ControlPanelLogic::RouteEntryText(int frame) {
  return frame == 0 ? SelectedDigits(state_.routeLists.data(), kRouteListCount)
                    : state_.routeDisplay;
}

QString ControlPanelLogic::SectionEntryText(int frame) {
  return frame == 0 ? SelectedDigits(state_.sectionLists.data(), kSectionListCount)
                    : state_.sectionDisplay;
}

void ControlPanelLogic::EnableStepControls() {
  // Both flags start false, so until the first call StepStop and SetDisplayCleared return without
  // effect.
  state_.stepEnabled = true;
  state_.displayClearEnabled = true;
  emit StateChanged();
}

void ControlPanelLogic::TapeLoad(const QString& folderText, const QString& routeNumber) {
  const bool loaded = ports_.tape.TapeLoad(folderText, routeNumber);
  // Kept even when speech is unusable or the buttons stay off; SetDisplayCleared reads it on
  // release.
  state_.tapeLoaded = loaded;
  if (loaded) {
    if (state_.speechUsable == -1) {
      state_.tapeGroupEnabled = true;
      state_.tapeButtonsEnabled = true;
    }
  } else {
    // Nothing of the previous route may be reached until a readable file is loaded again.
    state_.tapeGroupEnabled = false;
    state_.tapeButtonsEnabled = false;
  }
  emit StateChanged();
}

}  // namespace panel
