// The one reader and the one writer of the settings file (".in4"): the table of its fields, the
// record a load fills, and the values the load refuses.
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
#include <QList>
#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "platform/file_error.h"
#include "settings/options.h"

namespace settings {

inline constexpr qsizetype kSettingsFileFixedBytes = 742;
inline constexpr qint16 kStoredCellCount = platform::kFareCellCount;

// A choice group as stored: one field per button, −1 selected, 0 not.
inline constexpr qint16 kChoiceSelected = -1;
inline constexpr qint16 kChoiceNotSelected = 0;

// The eleven items: the options record (items 1 to 6) and the windows' saved state. A load fills
// this directly; the program keeps it as the one live copy of the settings.
struct SettingsFile {
  Options options;
  CtrlDataInfo CtrlData;
  FormInfo Form;
  CustColorBlock CustColors{};
  qint16 CellCount = kStoredCellCount;
  std::array<CellFormatEntry, kFareCells> CellFormat{};

  bool operator==(const SettingsFile&) const = default;
};

// How a field is stored: the width and the meaning of its bytes.
enum class FieldEncoding : quint8 { Text, Int16, Int32, Colour };
// What the load accepts in a field. A check takes 0, 1 and 2; an index −1 (none) up to the last
// item of its list; a scroll value a 16-bit number inside its bar's range; a choice any number
// (non-zero selects its button). Anything else is taken as stored.
enum class FieldRule : quint8 { Any, Check, Index, Scroll, Choice };

// One field of the file: its name as the tool prints it, its item, encoding and accepted values,
// the options dialog's control that shows it, and how it is read from and put into the record.
// Numbers travel as qint64 (a colour as its 32 bits); texts as QString.
struct SettingField {
  QString name;
  int item = 0;  // 1 to 11
  FieldEncoding encoding = FieldEncoding::Int16;
  FieldRule rule = FieldRule::Any;
  qint32 minimum = 0;  // Index, Scroll: the accepted range
  qint32 maximum = 0;
  QString control;  // the dialog's control ("Check1", "Option3(7)"), empty outside the dialog
  std::function<qint64(const SettingsFile&)> number;
  std::function<void(SettingsFile&, qint64)> setNumber;
  std::function<QString(const SettingsFile&)> text;
  std::function<void(SettingsFile&, const QString&)> setText;
};

// Every field in file order.
const std::vector<SettingField>& SettingFields();
// The field of that name, or null.
const SettingField* FindSettingField(const QString& name);

// How a read went. A file shorter than the layout stops the read at the first field it lacks (a
// text whose count runs past the end counts as lacking); that field and all after it keep the
// values they had.
struct SettingsFileRead {
  // The file named `fileName`, the byte offset where the first field it lacks begins, and that
  // field's name; empty when the file holds every field.
  std::optional<platform::FileError> cutShort;
  bool complete() const { return !cutShort; }
};

SettingsFileRead ReadSettingsFile(const QByteArray& bytes, SettingsFile& into,
                                  const QString& fileName = QString());
QByteArray WriteSettingsFile(const SettingsFile& file);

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
  QString field;  // the refused field, empty for a file error
};

inline constexpr int kErrorInvalidValue = 380;
inline constexpr int kErrorOverflow = 6;

LoadFailure InvalidValue(const QString& field, qint64 value);
LoadFailure Overflow(const QString& field, qint64 value);

// Whether the load takes `value` for `field`; the refusal when it does not.
std::optional<LoadFailure> RefusedValue(const SettingField& field, qint64 value);

// Puts every refused value of `file` back to its value in `defaults` and returns the refusals in
// file order; every other field keeps what the file holds.
QList<LoadFailure> ReplaceRefusedValues(SettingsFile& file, const SettingsFile& defaults);

// A text the file cannot hold as it is: a character code page 932 lacks, or more bytes than its
// 16-bit count. The reason in the user's words, or nothing when it fits.
std::optional<QString> TextUnfitForFile(const QString& text);

// The message texts: "エラー Code:n" CR LF "内容:description", and for the load a third line with
// the module.
QString LoadFailureMessage(const LoadFailure& failure);
QString SaveFailureMessage(const LoadFailure& failure);

}  // namespace settings
