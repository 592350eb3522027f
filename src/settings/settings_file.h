// The one reader and the one writer of the settings file (".in4"), its records, and the stored
// values that make a load stop.
//
// Little-endian, no header, fields one after another with no padding. Eleven items in order:
//   1 DataPathInfo    2 texts
//   2 SeiriPanelInfo  34 bytes (check, 3 colours, index, check, 8 choices), then 3 texts
//   3 DegitInfo       32 bytes (3 colours, 10 checks and indexes)
//   4 ChimeiInfo      12 bytes (2 colours, index, check)
//   5 SoundInfo       10 texts and 9 numbers
//   6 SeiriPrevInfo   check, text, 3 choices, text
//   7 CtrlDataInfo    22 bytes (int16, int32, int32, check, check, int32, int32)
//   8 FormInfo        8 bytes (int32, int32)
//   9 CustColors      17 colours, 68 bytes
//  10 cell count      int16, written as 84
//  11 CellFormat      84 entries of 6 bytes (Shift, ZeroMode, FillZero)
// Encodings: int16/check/index 2 bytes; choice 2 bytes, −1 selected, 0 not; int32 4; colour 4
// (0x00BBGGRR); text a 16-bit unsigned byte count then that many code page 932 bytes. 742 bytes
// plus the text bytes; every text empty but the ten-byte date makes 752. Field by field offsets
// and defaults are in docs/settings-file.md.
#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <optional>

#include "settings/options.h"

namespace settings {

inline constexpr qsizetype kSettingsFileFixedBytes = 742;
// The most a settings file may be: its texts are paths and names, far below this.
inline constexpr qint64 kMaxSettingsFileBytes = 64 * 1024;
inline constexpr qint16 kStoredCellCount = 84;

// A choice group as stored: one field per button, −1 selected, 0 not.
inline constexpr qint16 kChoiceSelected = -1;
inline constexpr qint16 kChoiceNotSelected = 0;
using ChoicePair = std::array<qint16, 2>;

struct DataPathInfo {
  QString FareDataDir;
  QString TapeDataDir;
};

struct SeiriPanelInfo {
  qint16 SeiriNumAuto = 0;
  std::array<ColorRef, kBacklightStates> SeiriNumColor{};
  qint16 SeiriNumStyle = 0;
  qint16 SeiriNumZero = 0;
  ChoicePair PanelAssign{};                                // automatic, individual
  std::array<ChoicePair, kBacklightStates> PanelSource{};  // per state: built-in, user picture
  std::array<QString, kBacklightStates> PanelFile;
};

struct DegitInfo {
  ColorRef DegitBackColor = 0;
  ColorRef DegitUnlitColor = 0;
  ColorRef DegitLitColor = 0;
  qint16 InfoStop = 0;
  qint16 InfoStopCell = 0;
  qint16 InfoStopFromZero = 0;
  qint16 InfoSeiri = 0;
  qint16 InfoSeiriCell = 0;
  qint16 InfoRoute = 0;
  qint16 InfoRouteCell = 0;
  qint16 InfoData = 0;
  qint16 InfoDataColumn = 0;
  qint16 InfoDataCell = 0;
};

struct ChimeiInfo {
  ColorRef ChimeiBackColor = 0;
  ColorRef ChimeiForeColor = 0;
  qint16 ChimeiFontMode = 0;
  qint16 ChimeiFontBold = 0;
};

struct SoundInfo {
  QString RouteSetSound;
  QString ResetSound;
  ChoicePair StepSoundByColumn{};  // off (always StepSound), on (by column)
  ChoicePair StepSoundSync{};      // on (synchronous), off
  QString StepSound;
  qint16 StepSoundColumn = 0;
  std::array<QString, 3> StepSoundByValue;
  ChoicePair TapeSoundByFlag{};  // off (always TapeSound), on (by flag)
  ChoicePair TapeSoundSync{};    // on (synchronous), off
  QString TapeSound;
  std::array<QString, 3> TapeSoundByValue;
};

struct SeiriPrevInfo {
  qint16 UseSeiriPrev = 0;
  QString SeiriPlgFile;
  std::array<qint16, 3> SeiriDateMode{};  // modes 0, 1, 2
  QString SeiriFixedDate;
};

// The eleven items as stored, the staging records between the file and the live settings.
struct SettingsFile {
  DataPathInfo DataPath;
  SeiriPanelInfo SeiriPanel;
  DegitInfo Degit;
  ChimeiInfo Chimei;
  SoundInfo Sound;
  SeiriPrevInfo SeiriPrev;
  CtrlDataInfo CtrlData;
  FormInfo Form;
  CustColorBlock CustColors{};
  qint16 CellCount = kStoredCellCount;
  std::array<CellFormatEntry, kFareCells> CellFormat{};
};

// How a read went. A file shorter than the layout stops the read at the first field it lacks (a
// text whose count runs past the end counts as lacking); that field and all after it keep the
// values they had.
struct SettingsFileRead {
  bool complete = true;
  QString firstMissingField;  // empty when complete
};

SettingsFileRead ReadSettingsFile(const QByteArray& bytes, SettingsFile& into);
QByteArray WriteSettingsFile(const SettingsFile& file);

// Items 1 to 6 as the options dialog stores them for `options`.
void StoreOptions(const Options& options, SettingsFile& file);

// The file a run writes when nothing was changed: default options, the control panel and panel
// window at `ctrlData` and `form`, all cell formats 0.
SettingsFile DefaultSettingsFile(const QDate& today, const CtrlDataInfo& ctrlData = {},
                                 const FormInfo& form = {});

// One line per field in file order, "name = value": texts quoted (a quote inside doubled), colours
// as #RRGGBB, everything else in decimal. Lines end in "\n".
QString DescribeSettingsFile(const SettingsFile& file);

// Sets the field `name`, as DescribeSettingsFile names it, from `value` written as it prints it:
// a text bare or in double quotes (a quote inside doubled), a colour as #RRGGBB, a number in
// decimal within its field's width. Returns what is wrong, or nothing when the field was set.
std::optional<QString> SetSettingsField(SettingsFile& file, const QString& name,
                                        const QString& value);

// A stored value that its control refuses, with the error code and description the load shows.
struct LoadFailure {
  int code = 0;
  QString description;
};

inline constexpr int kErrorInvalidValue = 380;
inline constexpr int kErrorOverflow = 6;

LoadFailure InvalidValue(const QString& field, qint32 value);
LoadFailure Overflow(const QString& field, qint32 value);

// Check states 0, 1 and 2 are taken; list indexes −1 (none) up to the last item.
std::optional<LoadFailure> CheckCheckState(const QString& field, qint16 value);
std::optional<LoadFailure> CheckListIndex(const QString& field, qint16 value, int itemCount);
// A scroll bar takes a 16-bit value inside its range.
std::optional<LoadFailure> CheckScrollValue(const QString& field, qint32 value, qint32 minimum,
                                            qint32 maximum);

// The first value the load would refuse, in the order the load applies them (the options, then
// the control panel's scroll bars and check boxes), or nothing when the whole file applies.
std::optional<LoadFailure> FindLoadStop(const SettingsFile& file);

// The message texts: "エラー Code:n" CR LF "内容:description", and for the load a third line with
// the module.
QString LoadFailureMessage(const LoadFailure& failure);
QString SaveFailureMessage(const LoadFailure& failure);

}  // namespace settings
