// The options record: every setting of the options dialog by name with its start-up value, the
// saved window and control-panel state, and the fare operation's read-only view over them.
#pragma once

#include <QDate>
#include <QString>
#include <QtGlobal>
#include <array>
#include <functional>

#include "fare/fare_settings.h"
#include "platform/color_ref.h"
#include "platform/panel_units.h"

namespace settings {

using platform::ColorRef;

// Check box states as stored: 0 off, 1 on, 2 greyed (kept, shown as partly on).
inline constexpr qint16 kCheckOff = 0;
inline constexpr qint16 kCheckOn = 1;
inline constexpr qint16 kCheckGreyed = 2;

// Backlight states, also the index into the per-state arrays.
inline constexpr int kBacklightOff = 0;
inline constexpr int kBacklightOn1 = 1;
inline constexpr int kBacklightOn2 = 2;
inline constexpr int kBacklightStates = 3;

// Each option group is the index of its selected button, or None when no button is on (a file can
// say so by storing 0 for every button of the group).
enum class PanelAssignChoice : qint16 { None = -1, Automatic = 0, Individual = 1 };
enum class PanelSourceChoice : qint16 { None = -1, BuiltIn = 0, UserPicture = 1 };
enum class PlayModeChoice : qint16 { None = -1, Synchronous = 0, Asynchronous = 1 };
// Which sound plays before a step or an announcement: always the one file, or by the data's value.
enum class SoundSourceChoice : qint16 { None = -1, Always = 0, ByData = 1 };
enum class DateModeChoice : qint16 { None = -1, Today = 0, RouteSetDate = 1, Fixed = 2 };

// Sizes of the dialog's lists.
inline constexpr int kFareCells = platform::kFareCellCount;
inline constexpr int kFareColumns = 150;
inline constexpr int kSeiriNumStyles = 12;
inline constexpr int kChimeiFontModes = 5;

// "yyyy/mm/dd", the form of the fixed ticket date.
QString FormatSeiriDate(const QDate& date);

// Every setting of the options dialog, with the value it has before a settings file is read (after
// the model's panel defaults). Indexes are list positions: cell − 1, column − 1, −1 for none.
struct Options {
  // Page 0: folders.
  QString FareDataDir;
  QString TapeDataDir;

  // Page 1: ticket numbers and panel pictures.
  qint16 SeiriNumAuto = kCheckOn;
  std::array<ColorRef, kBacklightStates> SeiriNumColor = {0x00008000, 0x0000C000, 0x0000C000};
  qint16 SeiriNumStyle = 0;
  qint16 SeiriNumZero = kCheckOff;
  PanelAssignChoice PanelAssign = PanelAssignChoice::Automatic;
  std::array<PanelSourceChoice, kBacklightStates> PanelSource = {
      PanelSourceChoice::BuiltIn, PanelSourceChoice::BuiltIn, PanelSourceChoice::BuiltIn};
  std::array<QString, kBacklightStates> PanelFile;

  // Page 2: digit colours and information digits.
  ColorRef DegitBackColor = 0x00808080;
  ColorRef DegitUnlitColor = 0x00969696;
  ColorRef DegitLitColor = 0x0072D2F8;
  qint16 InfoStop = kCheckOff;
  qint16 InfoStopCell = 0;
  qint16 InfoStopFromZero = kCheckOff;
  qint16 InfoSeiri = kCheckOff;
  qint16 InfoSeiriCell = 0;
  qint16 InfoRoute = kCheckOff;
  qint16 InfoRouteCell = 0;
  qint16 InfoData = kCheckOff;
  qint16 InfoDataColumn = 0;
  qint16 InfoDataCell = 0;

  // Page 3: stop-name strip.
  ColorRef ChimeiBackColor = 0x00808080;
  ColorRef ChimeiForeColor = 0x0000FFFF;
  qint16 ChimeiFontMode = -1;  // nothing selected until a settings file sets it
  qint16 ChimeiFontBold = kCheckOff;

  // Page 4: sounds. An empty file name plays nothing.
  QString RouteSetSound;
  QString ResetSound;
  PlayModeChoice StepSoundSync = PlayModeChoice::Asynchronous;
  SoundSourceChoice StepSoundByColumn = SoundSourceChoice::Always;
  QString StepSound;
  qint16 StepSoundColumn = 0;
  std::array<QString, 3> StepSoundByValue;  // for the values 1, 2, 3
  PlayModeChoice TapeSoundSync = PlayModeChoice::Synchronous;
  SoundSourceChoice TapeSoundByFlag = SoundSourceChoice::Always;
  QString TapeSound;
  std::array<QString, 3> TapeSoundByValue;  // for the flags 1, 2, 3

  // Page 5: ticket preview.
  qint16 UseSeiriPrev = kCheckOff;
  QString SeiriPlgFile;
  DateModeChoice SeiriDateMode = DateModeChoice::Today;
  QString SeiriFixedDate;  // "yyyy/mm/dd"; the dialog's creation sets today

  bool operator==(const Options&) const = default;
};

// The options before any settings file is read: the dialog just created on `today`, with the
// model's panel defaults.
Options DefaultOptions(const QDate& today);

// The ticket-number colour buttons' own first values, before the model's panel defaults replace
// them (the ticket-number box itself starts off).
inline constexpr std::array<ColorRef, kBacklightStates> kSeiriNumColorInitial = {
    0x00008000, 0x0000C000, 0x00C0FFC0};

// Saved state of the control panel.
struct CtrlDataInfo {
  qint16 CtlEntryMode = 0;  // route-entry frame last double-clicked; other values are kept as read
  qint32 ScrollSpeed = 1;   // scroll-speed bar, 1..2000
  qint32 ScrollWait = 0;    // scroll-start-wait bar, 0..3000
  qint16 LateNightFare = kCheckOff;
  qint16 PreviewOpen = kCheckOff;
  qint32 CtlLeft = 0;  // twips
  qint32 CtlTop = 0;   // twips

  bool operator==(const CtrlDataInfo&) const = default;
};

inline constexpr qint32 kScrollSpeedMin = 1;
inline constexpr qint32 kScrollSpeedMax = 2000;
inline constexpr qint32 kScrollWaitMin = 0;
inline constexpr qint32 kScrollWaitMax = 3000;

// Saved position of the panel window, in twips.
struct FormInfo {
  qint32 PanelLeft = 0;
  qint32 PanelTop = 0;

  bool operator==(const FormInfo&) const = default;
};

// Digit format of one fare cell, set by double-clicking it.
struct CellFormatEntry {
  qint16 Shift = 0;
  qint16 ZeroMode = 0;
  qint16 FillZero = 0;

  bool operator==(const CellFormatEntry&) const = default;
};

// The colour chooser's custom-colour slots, kept across runs.
inline constexpr int kCustColorSlots = 17;
using CustColorBlock = std::array<ColorRef, kCustColorSlots>;

// The fare operation's view of the settings. The options are read at the moment of each call; the
// control panel's "深夜料金" box and company list come from the functions the panel gives.
class OptionsFareSettings : public fare::FareSettings {
 public:
  OptionsFareSettings(const Options& options, std::function<bool()> lateNightFare,
                      std::function<int()> selectedCompanyIndex);

  QString FareDataDir() const override;
  QString TapeDataDir() const override;
  QString RouteSetSound() const override;
  bool InfoStop() const override;
  int InfoStopCell() const override;
  bool InfoStopFromZero() const override;
  bool InfoSeiri() const override;
  int InfoSeiriCell() const override;
  bool InfoRoute() const override;
  int InfoRouteCell() const override;
  bool InfoData() const override;
  int InfoDataColumn() const override;
  int InfoDataCell() const override;
  bool StepSoundSync() const override;
  bool StepSoundByColumn() const override;
  QString StepSound() const override;
  int StepSoundColumn() const override;
  QString StepSoundByValue(int value) const override;
  bool UseSeiriPrev() const override;
  QString SeiriPlgFile() const override;
  int SeiriDateMode() const override;
  QString SeiriFixedDate() const override;
  bool LateNightFare() const override;
  int SelectedCompanyIndex() const override;

 private:
  const Options& options_;
  std::function<bool()> lateNightFare_;
  std::function<int()> selectedCompanyIndex_;
};

}  // namespace settings
