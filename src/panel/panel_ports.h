// The interfaces through which the two windows reach sound, speech, the options dialog, the
// settings file and the window system, so each plugs in without changing the windows.
#pragma once

#include <QString>

#include "fare/fare_ports.h"
#include "settings/options.h"

namespace panel {

// The sound player's four channels: play (the fare logic's port) and close all at quit.
class SoundPlayerPort : public fare::SoundPort {
 public:
  virtual void SndCloseAll() = 0;
};

// The announcement tape and the speech object behind the group grpM_Tape.
class TapeDeckPort {
 public:
  virtual ~TapeDeckPort() = default;
  // Creates the speech object; true when speech is usable on this system.
  virtual bool SpeechCheck() = 0;
  virtual void SpeechRelease() = 0;
  // Loads the route's announcements; true when the file was read, so the buttons may be used.
  virtual bool TapeLoad(const QString& folderText, const QString& routeNumber) = 0;
  virtual void TapeNext() = 0;
  virtual void TapeBack() = 0;
  virtual void TapeStop() = 0;
  virtual void TapeAdjust() = 0;
  virtual qint32 TapePos() const = 0;
  // The record's step flag; 0 outside 1 to the record count.
  virtual qint16 TapeStepFlag(qint32 index) const = 0;
};

// The stop-name strip's two scroll settings, handed over by the scroll bars.
class ScrollPort {
 public:
  virtual ~ScrollPort() = default;
  virtual void SetSpeed(qint16 speed) = 0;
  virtual void SetScrollStartWait(qint32 milliseconds) = 0;
};

// The backlight action of the group "バックライト": picture and label colour of a state.
class BacklightPort {
 public:
  virtual ~BacklightPort() = default;
  virtual void Option4_Click(qint16 state) = 0;
};

// The options dialog, shown modally; returns when the user has closed it.
class OptionsDialogPort {
 public:
  virtual ~OptionsDialogPort() = default;
  virtual void ShowOptionsDialog() = 0;
};

// The holder of the live options, the options dialog once it exists: the record every setting is
// read from at the moment it is needed.
class OptionsHolderPort {
 public:
  virtual ~OptionsHolderPort() = default;
  virtual const settings::Options& LiveOptions() const = 0;
  // This model's panel defaults on the holder: ticket numbers on, and their three colours.
  virtual void ApplyPanelDefaults() = 0;
};

// The settings file: read at the end of start-up, written at quit.
class SettingsFilePort {
 public:
  virtual ~SettingsFilePort() = default;
  virtual void LoadIni() = 0;
  virtual void SaveIni() = 0;
};

// The settings the control panel itself reads when a key or a list is pressed.
class KeySoundSettings {
 public:
  virtual ~KeySoundSettings() = default;
  virtual QString ResetSound() const = 0;
  virtual QString RouteSetSound() const = 0;
};

// What the control panel asks of the window system around it.
class ControlPanelHost {
 public:
  virtual ~ControlPanelHost() = default;
  virtual void SetPanelWindowEnabled(bool enabled) = 0;
  virtual void SetControlPanelEnabled(bool enabled) = 0;
  // The panel window's title, which shows on its taskbar button.
  virtual void SetPanelTitle(const QString& title) = 0;
  // The version box with the control panel as its owner; returns when it is closed.
  virtual void ShowVersionBox(const QString& text) = 0;
  // The quit question; true for Yes.
  virtual bool AskQuit() = 0;
  // Ends the program at once, closing every window without further events.
  virtual void EndProgram() = 0;
};

}  // namespace panel
