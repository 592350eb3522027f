// mdlIniIo: the settings file's place, SaveIni at quit and LoadIni at the end of start-up, between
// the file and the live settings record and the windows.
#pragma once

#include <QPoint>
#include <QString>
#include <functional>
#include <optional>

#include "platform/panel_units.h"
#include "settings/settings_file.h"

namespace settings {

class PanelAppearancePort;

using platform::PixelsFromTwips;
using platform::TwipsFromPixels;

// Where the file lives: beside the program, or in the user's configuration folder when the
// program's folder cannot be written (an installed program).
struct SettingsLocation {
  QString programDir;
  QString configDir;
  QString modelName;  // the executable's base name

  // The running program's folder, the user's configuration folder for it, and its name.
  static SettingsLocation ForThisProgram();
};

// The folder and the model name followed by ".in4", with one separator between them.
QString SettingsFilePath(const QString& folder, const QString& modelName);
// The file LoadIni reads: the configuration folder's when one is there, else the program's.
QString SettingsFileToRead(const SettingsLocation& location);
// What a save says when the settings went to the configuration folder's `path` instead.
QString FallbackNotice(const QString& path);

// The windows' side of the file: the fare and clock cells, the strip, the control panel and the
// panel window. Positions are in pixels.
class IniWindowsPort {
 public:
  virtual ~IniWindowsPort() = default;

  // Fare cells 1 to 84.
  virtual CellFormatEntry CellFormat(int cell) const = 0;
  // Sets the cell's format and colours and blanks it.
  virtual void LoadCell(int cell, const CellFormatEntry& format, ColorRef back, ColorRef unlit,
                        ColorRef lit) = 0;
  virtual void SetClockColors(ColorRef back, ColorRef unlit, ColorRef lit) = 0;
  virtual void SetChimeiColors(ColorRef back, ColorRef fore) = 0;

  virtual QPoint ControlPanelPosition() const = 0;
  virtual void MoveControlPanel(const QPoint& topLeft) = 0;
  virtual qint16 ScrollSpeedBar() const = 0;
  // Runs the bar's change action: shows the value and passes it to the strip.
  virtual void SetScrollSpeedBar(qint16 value) = 0;
  virtual qint16 ScrollWaitBar() const = 0;
  virtual void SetScrollWaitBar(qint16 value) = 0;
  virtual qint16 CtlEntryMode() const = 0;
  // Stores the mode only; the frames move with EntryFrameDoubleClick.
  virtual void SetCtlEntryMode(qint16 mode) = 0;
  virtual qint16 PreviewOpen() const = 0;
  // A change runs the ">>" toggle's action, which opens or hides the ticket preview.
  virtual void SetPreviewOpen(qint16 state) = 0;
  virtual qint16 LateNightFare() const = 0;
  virtual void SetLateNightFare(qint16 state) = 0;
  // The entry frame's double-click action; a frame other than 0 and 1 leaves the frames alone.
  virtual void EntryFrameDoubleClick(qint16 frame) = 0;

  virtual QPoint PanelPosition() const = 0;
  virtual void MovePanel(const QPoint& topLeft) = 0;

  // The options just restored from the file, as the options dialog reacts to them: the backlight
  // action for the selected state (the panel picture follows the picture settings), then the
  // ticket plugin of SeiriPlgFile loaded; its result is not checked.
  virtual void OptionsRestored(const Options& options) = 0;
};

// What the load applies the file to and the save reads back, named where they are wired.
struct IniPorts {
  IniWindowsPort& windows;
  PanelAppearancePort& appearance;
};

class MdlIniIo {
 public:
  // `options` and `custColors` are the live settings the load fills and the save writes.
  MdlIniIo(SettingsLocation location, Options& options, CustColorBlock& custColors, IniPorts ports,
           std::function<void(const QString& text)> showMessage = {});

  // Reads and applies the file; a missing file is silent. A file that cannot be read shows its
  // message and changes nothing; a stored value the program refuses shows the message of the first
  // such value, takes that field's start-up value, and every other field of the file applies.
  void LoadIni();
  // The same steps for a file named by the caller (a tool).
  void LoadIniFile(const QString& path);
  // Writes every setting; a failure shows its message and leaves the previous file as it was.
  // When the program's folder takes no file and the configuration folder does, says once where
  // the settings now live. Returns whether the file was written; quitting goes on either way.
  bool SaveIni();

  // The staging records as the last load or save left them.
  const SettingsFile& Records() const { return records_; }

  // GetCtrlDataInfo, SetCtrlDataInfo, GetFormInfo, SetFormInfo: the windows' state into the
  // records and back. A check state 2 read from the file is written back as 2 while its box stays
  // off. SetCtrlDataInfo takes values the load has already checked.
  CtrlDataInfo GetCtrlDataInfo() const;
  void SetCtrlDataInfo(const CtrlDataInfo& info);
  FormInfo GetFormInfo() const;
  void SetFormInfo(const FormInfo& info);

 private:
  // The records filled from the live settings, as SaveIni writes them.
  SettingsFile CurrentRecords() const;
  std::optional<LoadFailure> WriteTo(const QString& path, const QByteArray& bytes) const;
  void Show(const QString& text) const;

  SettingsLocation location_;
  Options& options_;
  CustColorBlock& custColors_;
  IniWindowsPort& windows_;
  PanelAppearancePort& appearance_;
  std::function<void(const QString&)> showMessage_;
  SettingsFile records_;
};

// Reads a settings file for a tool as the program's load takes it: the records over the defaults
// of `today`, refused values back at their defaults and listed. A missing or unreadable file is
// `failure`.
struct SettingsFileLoad {
  SettingsFile records;
  SettingsFileRead read;
  std::optional<LoadFailure> failure;
  QList<LoadFailure> refused;
};
SettingsFileLoad LoadSettingsFileForTool(const QString& path, const QDate& today);

}  // namespace settings
