// Reading, writing and describing the settings file, and the checks of the values a load applies.
#include "settings/settings_file.h"

#include <QtEndian>
#include <algorithm>
#include <limits>

#include "platform/cp932.h"

namespace settings {

namespace {

const std::array<const char*, kBacklightStates> kStateNames = {"OFF", "ON1", "ON2"};

QString Name(const char* base) { return QString::fromLatin1(base); }
QString Name(const char* base, const char* part) {
  return QString::fromLatin1(base) + u'.' + QString::fromLatin1(part);
}
QString Name(const char* base, int number) {
  return QString::fromLatin1(base) + u'.' + QString::number(number);
}

// Walks every field of the file in its stored order. `File` is SettingsFile or const SettingsFile;
// the visitor has Text, Int16, Int32 and Colour, each taking a name and the field.
template <class File, class Visitor>
void VisitFields(File& f, Visitor& v) {
  v.Text(Name("FareDataDir"), f.DataPath.FareDataDir);
  v.Text(Name("TapeDataDir"), f.DataPath.TapeDataDir);

  auto& panel = f.SeiriPanel;
  v.Int16(Name("SeiriNumAuto"), panel.SeiriNumAuto);
  for (int s = 0; s < kBacklightStates; ++s) {
    v.Colour(Name("SeiriNumColor", kStateNames[s]), panel.SeiriNumColor[s]);
  }
  v.Int16(Name("SeiriNumStyle"), panel.SeiriNumStyle);
  v.Int16(Name("SeiriNumZero"), panel.SeiriNumZero);
  v.Int16(Name("PanelAssign", "Automatic"), panel.PanelAssign[0]);
  v.Int16(Name("PanelAssign", "Individual"), panel.PanelAssign[1]);
  for (int s = 0; s < kBacklightStates; ++s) {
    const QString state = Name("PanelSource", kStateNames[s]);
    v.Int16(state + QStringLiteral(".BuiltIn"), panel.PanelSource[s][0]);
    v.Int16(state + QStringLiteral(".UserPicture"), panel.PanelSource[s][1]);
  }
  for (int s = 0; s < kBacklightStates; ++s) {
    v.Text(Name("PanelFile", kStateNames[s]), panel.PanelFile[s]);
  }

  auto& degit = f.Degit;
  v.Colour(Name("DegitBackColor"), degit.DegitBackColor);
  v.Colour(Name("DegitUnlitColor"), degit.DegitUnlitColor);
  v.Colour(Name("DegitLitColor"), degit.DegitLitColor);
  v.Int16(Name("InfoStop"), degit.InfoStop);
  v.Int16(Name("InfoStopCell"), degit.InfoStopCell);
  v.Int16(Name("InfoStopFromZero"), degit.InfoStopFromZero);
  v.Int16(Name("InfoSeiri"), degit.InfoSeiri);
  v.Int16(Name("InfoSeiriCell"), degit.InfoSeiriCell);
  v.Int16(Name("InfoRoute"), degit.InfoRoute);
  v.Int16(Name("InfoRouteCell"), degit.InfoRouteCell);
  v.Int16(Name("InfoData"), degit.InfoData);
  v.Int16(Name("InfoDataColumn"), degit.InfoDataColumn);
  v.Int16(Name("InfoDataCell"), degit.InfoDataCell);

  auto& chimei = f.Chimei;
  v.Colour(Name("ChimeiBackColor"), chimei.ChimeiBackColor);
  v.Colour(Name("ChimeiForeColor"), chimei.ChimeiForeColor);
  v.Int16(Name("ChimeiFontMode"), chimei.ChimeiFontMode);
  v.Int16(Name("ChimeiFontBold"), chimei.ChimeiFontBold);

  auto& sound = f.Sound;
  v.Text(Name("RouteSetSound"), sound.RouteSetSound);
  v.Text(Name("ResetSound"), sound.ResetSound);
  v.Int16(Name("StepSoundByColumn", "Off"), sound.StepSoundByColumn[0]);
  v.Int16(Name("StepSoundByColumn", "On"), sound.StepSoundByColumn[1]);
  v.Int16(Name("StepSoundSync", "On"), sound.StepSoundSync[0]);
  v.Int16(Name("StepSoundSync", "Off"), sound.StepSoundSync[1]);
  v.Text(Name("StepSound"), sound.StepSound);
  v.Int16(Name("StepSoundColumn"), sound.StepSoundColumn);
  for (int i = 0; i < 3; ++i) v.Text(Name("StepSoundByValue", i + 1), sound.StepSoundByValue[i]);
  v.Int16(Name("TapeSoundByFlag", "Off"), sound.TapeSoundByFlag[0]);
  v.Int16(Name("TapeSoundByFlag", "On"), sound.TapeSoundByFlag[1]);
  v.Int16(Name("TapeSoundSync", "On"), sound.TapeSoundSync[0]);
  v.Int16(Name("TapeSoundSync", "Off"), sound.TapeSoundSync[1]);
  v.Text(Name("TapeSound"), sound.TapeSound);
  for (int i = 0; i < 3; ++i) v.Text(Name("TapeSoundByValue", i + 1), sound.TapeSoundByValue[i]);

  auto& prev = f.SeiriPrev;
  v.Int16(Name("UseSeiriPrev"), prev.UseSeiriPrev);
  v.Text(Name("SeiriPlgFile"), prev.SeiriPlgFile);
  for (int m = 0; m < 3; ++m) v.Int16(Name("SeiriDateMode", m), prev.SeiriDateMode[m]);
  v.Text(Name("SeiriFixedDate"), prev.SeiriFixedDate);

  auto& ctrl = f.CtrlData;
  v.Int16(Name("CtlEntryMode"), ctrl.CtlEntryMode);
  v.Int32(Name("ScrollSpeed"), ctrl.ScrollSpeed);
  v.Int32(Name("ScrollWait"), ctrl.ScrollWait);
  v.Int16(Name("LateNightFare"), ctrl.LateNightFare);
  v.Int16(Name("PreviewOpen"), ctrl.PreviewOpen);
  v.Int32(Name("CtlLeft"), ctrl.CtlLeft);
  v.Int32(Name("CtlTop"), ctrl.CtlTop);

  v.Int32(Name("PanelLeft"), f.Form.PanelLeft);
  v.Int32(Name("PanelTop"), f.Form.PanelTop);

  for (int i = 0; i < kCustColorSlots; ++i) v.Colour(Name("CustColors", i), f.CustColors[i]);
  v.Int16(Name("CellCount"), f.CellCount);
  for (int i = 0; i < kFareCells; ++i) {
    const QString cell = Name("CellFormat", i + 1);
    v.Int16(cell + QStringLiteral(".Shift"), f.CellFormat[i].Shift);
    v.Int16(cell + QStringLiteral(".ZeroMode"), f.CellFormat[i].ZeroMode);
    v.Int16(cell + QStringLiteral(".FillZero"), f.CellFormat[i].FillZero);
  }
}

class FieldReader {
 public:
  explicit FieldReader(const QByteArray& bytes) : bytes_(bytes) {}

  void Text(const QString& name, QString& text) {
    quint16 count = 0;
    if (!Take(name, 2, [&](const char* p) { count = qFromLittleEndian<quint16>(p); })) return;
    // A count past the end is a cut-short file: the text keeps its value and reading ends here.
    if (count > bytes_.size() - pos_) {
      pos_ -= 2;
      Stop(name);
      return;
    }
    text = cp932::Decode(bytes_.mid(pos_, count));
    pos_ += count;
  }
  void Int16(const QString& name, qint16& value) {
    Take(name, 2, [&](const char* p) { value = qFromLittleEndian<qint16>(p); });
  }
  void Int32(const QString& name, qint32& value) {
    Take(name, 4, [&](const char* p) { value = qFromLittleEndian<qint32>(p); });
  }
  void Colour(const QString& name, ColorRef& value) {
    Take(name, 4, [&](const char* p) { value = qFromLittleEndian<quint32>(p); });
  }

  SettingsFileRead result;

 private:
  template <class Decode>
  bool Take(const QString& name, qsizetype width, Decode decode) {
    if (!result.complete) return false;
    if (bytes_.size() - pos_ < width) {
      Stop(name);
      return false;
    }
    decode(bytes_.constData() + pos_);
    pos_ += width;
    return true;
  }
  void Stop(const QString& name) {
    result.complete = false;
    result.firstMissingField = name;
  }

  const QByteArray& bytes_;
  qsizetype pos_ = 0;
};

// The longest prefix of `text` whose code page 932 form fits a 16-bit count.
QByteArray EncodeText(const QString& text) {
  QByteArray bytes = cp932::Encode(text);
  if (bytes.size() <= 0xFFFF) return bytes;
  qsizetype chars = text.size();
  while (bytes.size() > 0xFFFF) {
    chars = chars * 0xFFFF / bytes.size();
    bytes = cp932::Encode(text.left(chars));
  }
  return bytes;
}

class FieldWriter {
 public:
  void Text(const QString&, const QString& text) {
    const QByteArray bytes = EncodeText(text);
    Put(static_cast<quint16>(bytes.size()));
    out.append(bytes);
  }
  void Int16(const QString&, qint16 value) { Put(value); }
  void Int32(const QString&, qint32 value) { Put(value); }
  void Colour(const QString&, ColorRef value) { Put(value); }

  QByteArray out;

 private:
  template <class T>
  void Put(T value) {
    char bytes[sizeof(T)];
    qToLittleEndian(value, bytes);
    out.append(bytes, sizeof(T));
  }
};

class FieldDescriber {
 public:
  void Text(const QString& name, const QString& text) {
    QString quoted = text;
    quoted.replace(u'"', QStringLiteral("\"\""));
    Line(name, u'"' + quoted + u'"');
  }
  void Int16(const QString& name, qint16 value) { Line(name, QString::number(value)); }
  void Int32(const QString& name, qint32 value) { Line(name, QString::number(value)); }
  void Colour(const QString& name, ColorRef value) {
    const quint32 rgb = platform::RgbOfColorRef(value) & 0xFFFFFFu;
    Line(name, QStringLiteral("#%1").arg(rgb, 6, 16, QLatin1Char('0')).toUpper());
  }

  QString out;

 private:
  void Line(const QString& name, const QString& value) {
    out += name + QStringLiteral(" = ") + value + u'\n';
  }
};

// Finds one field by name and sets it from its printed form.
class FieldSetter {
 public:
  FieldSetter(const QString& name, const QString& value) : name_(name), value_(value) {}

  void Text(const QString& name, QString& text) {
    if (!Matches(name)) return;
    QString parsed = value_;
    if (parsed.size() >= 2 && parsed.startsWith(u'"') && parsed.endsWith(u'"')) {
      parsed = parsed.mid(1, parsed.size() - 2);
      // Inside the quotes every quote comes doubled; what is left after undoubling has none.
      QString undoubled = parsed;
      undoubled.replace(QStringLiteral("\"\""), QString());
      if (undoubled.contains(u'"')) {
        Refuse(QStringLiteral("a quote inside a quoted text must be doubled"));
        return;
      }
      parsed.replace(QStringLiteral("\"\""), QStringLiteral("\""));
    }
    if (!cp932::CanEncode(parsed)) {
      Refuse(QStringLiteral("the text has a character that code page 932 cannot hold"));
      return;
    }
    if (cp932::Encode(parsed).size() > 0xFFFF) {
      Refuse(QStringLiteral("the text is longer than 65535 bytes"));
      return;
    }
    text = parsed;
  }
  void Int16(const QString& name, qint16& value) {
    if (!Matches(name)) return;
    if (const auto number = Number(-32768, 32767)) value = static_cast<qint16>(*number);
  }
  void Int32(const QString& name, qint32& value) {
    if (!Matches(name)) return;
    if (const auto number =
            Number(std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max())) {
      value = static_cast<qint32>(*number);
    }
  }
  void Colour(const QString& name, ColorRef& value) {
    if (!Matches(name)) return;
    const QString digits = value_.mid(1);
    const bool hex = std::all_of(digits.begin(), digits.end(), [](QChar c) {
      return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
    });
    if (value_.size() != 7 || !value_.startsWith(u'#') || !hex) {
      Refuse(QStringLiteral("a colour is written #RRGGBB"));
      return;
    }
    value = platform::ColorRefOfRgb(digits.toUInt(nullptr, 16));
  }

  bool found = false;
  std::optional<QString> error;

 private:
  bool Matches(const QString& name) {
    if (found || name != name_) return false;
    found = true;
    return true;
  }
  std::optional<qint64> Number(qint64 minimum, qint64 maximum) {
    bool ok = false;
    const qint64 number = value_.toLongLong(&ok, 10);
    if (!ok || number < minimum || number > maximum) {
      Refuse(QStringLiteral("needs a whole number from %1 to %2").arg(minimum).arg(maximum));
      return std::nullopt;
    }
    return number;
  }
  void Refuse(const QString& why) {
    error = QStringLiteral("%1: %2, got '%3'").arg(name_, why, value_);
  }

  const QString& name_;
  const QString& value_;
};

ChoicePair StoreChoice(qint16 selectedIndex) {
  return {selectedIndex == 0 ? kChoiceSelected : kChoiceNotSelected,
          selectedIndex == 1 ? kChoiceSelected : kChoiceNotSelected};
}

template <class Choice>
ChoicePair StoreChoice(Choice choice) {
  return StoreChoice(static_cast<qint16>(choice));
}

}  // namespace

SettingsFileRead ReadSettingsFile(const QByteArray& bytes, SettingsFile& into) {
  FieldReader reader(bytes);
  VisitFields(into, reader);
  return reader.result;
}

QByteArray WriteSettingsFile(const SettingsFile& file) {
  FieldWriter writer;
  VisitFields(file, writer);
  return writer.out;
}

QString DescribeSettingsFile(const SettingsFile& file) {
  FieldDescriber describer;
  VisitFields(file, describer);
  return describer.out;
}

std::optional<QString> SetSettingsField(SettingsFile& file, const QString& name,
                                        const QString& value) {
  FieldSetter setter(name, value);
  VisitFields(file, setter);
  if (!setter.found) return QStringLiteral("no field is named '%1'").arg(name);
  return setter.error;
}

void StoreOptions(const Options& o, SettingsFile& f) {
  f.DataPath = {o.FareDataDir, o.TapeDataDir};

  SeiriPanelInfo& panel = f.SeiriPanel;
  panel.SeiriNumAuto = o.SeiriNumAuto;
  panel.SeiriNumColor = o.SeiriNumColor;
  panel.SeiriNumStyle = o.SeiriNumStyle;
  panel.SeiriNumZero = o.SeiriNumZero;
  panel.PanelAssign = StoreChoice(o.PanelAssign);
  for (int s = 0; s < kBacklightStates; ++s) panel.PanelSource[s] = StoreChoice(o.PanelSource[s]);
  panel.PanelFile = o.PanelFile;

  f.Degit = {o.DegitBackColor,   o.DegitUnlitColor, o.DegitLitColor, o.InfoStop,  o.InfoStopCell,
             o.InfoStopFromZero, o.InfoSeiri,       o.InfoSeiriCell, o.InfoRoute, o.InfoRouteCell,
             o.InfoData,         o.InfoDataColumn,  o.InfoDataCell};
  f.Chimei = {o.ChimeiBackColor, o.ChimeiForeColor, o.ChimeiFontMode, o.ChimeiFontBold};

  SoundInfo& sound = f.Sound;
  sound.RouteSetSound = o.RouteSetSound;
  sound.ResetSound = o.ResetSound;
  sound.StepSoundByColumn = StoreChoice(o.StepSoundByColumn);
  sound.StepSoundSync = StoreChoice(o.StepSoundSync);
  sound.StepSound = o.StepSound;
  sound.StepSoundColumn = o.StepSoundColumn;
  sound.StepSoundByValue = o.StepSoundByValue;
  sound.TapeSoundByFlag = StoreChoice(o.TapeSoundByFlag);
  sound.TapeSoundSync = StoreChoice(o.TapeSoundSync);
  sound.TapeSound = o.TapeSound;
  sound.TapeSoundByValue = o.TapeSoundByValue;

  SeiriPrevInfo& prev = f.SeiriPrev;
  prev.UseSeiriPrev = o.UseSeiriPrev;
  prev.SeiriPlgFile = o.SeiriPlgFile;
  for (int m = 0; m < 3; ++m) {
    prev.SeiriDateMode[m] =
        static_cast<int>(o.SeiriDateMode) == m ? kChoiceSelected : kChoiceNotSelected;
  }
  prev.SeiriFixedDate = o.SeiriFixedDate;
}

SettingsFile DefaultSettingsFile(const QDate& today, const CtrlDataInfo& ctrlData,
                                 const FormInfo& form) {
  SettingsFile file;
  StoreOptions(DefaultOptions(today), file);
  file.CtrlData = ctrlData;
  file.Form = form;
  return file;
}

LoadFailure InvalidValue(const QString& field, qint32 value) {
  return {kErrorInvalidValue,
          QStringLiteral("プロパティの値が不正です。(%1 = %2)").arg(field).arg(value)};
}

LoadFailure Overflow(const QString& field, qint32 value) {
  return {kErrorOverflow,
          QStringLiteral("オーバーフローしました。(%1 = %2)").arg(field).arg(value)};
}

std::optional<LoadFailure> CheckCheckState(const QString& field, qint16 value) {
  if (value >= 0 && value <= 2) return std::nullopt;
  return InvalidValue(field, value);
}

std::optional<LoadFailure> CheckListIndex(const QString& field, qint16 value, int itemCount) {
  if (value >= -1 && value < itemCount) return std::nullopt;
  return InvalidValue(field, value);
}

std::optional<LoadFailure> CheckScrollValue(const QString& field, qint32 value, qint32 minimum,
                                            qint32 maximum) {
  if (value < -32768 || value > 32767) return Overflow(field, value);
  if (value < minimum || value > maximum) return InvalidValue(field, value);
  return std::nullopt;
}

std::optional<LoadFailure> FindLoadStop(const SettingsFile& f) {
  struct Check {
    const char* field;
    qint16 value;
    int listItems;  // 0 for a check box
  };
  const SeiriPanelInfo& panel = f.SeiriPanel;
  const DegitInfo& degit = f.Degit;
  const Check checks[] = {
      {"SeiriNumAuto", panel.SeiriNumAuto, 0},
      {"SeiriNumStyle", panel.SeiriNumStyle, kSeiriNumStyles},
      {"SeiriNumZero", panel.SeiriNumZero, 0},
      {"InfoStop", degit.InfoStop, 0},
      {"InfoStopCell", degit.InfoStopCell, kFareCells},
      {"InfoStopFromZero", degit.InfoStopFromZero, 0},
      {"InfoSeiri", degit.InfoSeiri, 0},
      {"InfoSeiriCell", degit.InfoSeiriCell, kFareCells},
      {"InfoRoute", degit.InfoRoute, 0},
      {"InfoRouteCell", degit.InfoRouteCell, kFareCells},
      {"InfoData", degit.InfoData, 0},
      {"InfoDataColumn", degit.InfoDataColumn, kFareColumns},
      {"InfoDataCell", degit.InfoDataCell, kFareCells},
      {"ChimeiFontMode", f.Chimei.ChimeiFontMode, kChimeiFontModes},
      {"ChimeiFontBold", f.Chimei.ChimeiFontBold, 0},
      {"StepSoundColumn", f.Sound.StepSoundColumn, kFareColumns},
      {"UseSeiriPrev", f.SeiriPrev.UseSeiriPrev, 0},
  };
  for (const Check& check : checks) {
    const QString field = QString::fromLatin1(check.field);
    auto failure = check.listItems == 0 ? CheckCheckState(field, check.value)
                                        : CheckListIndex(field, check.value, check.listItems);
    if (failure) return failure;
  }
  // The control panel applies its bars first, then the ">>" toggle, then "深夜料金".
  const CtrlDataInfo& ctrl = f.CtrlData;
  if (auto failure = CheckScrollValue(QStringLiteral("ScrollSpeed"), ctrl.ScrollSpeed,
                                      kScrollSpeedMin, kScrollSpeedMax)) {
    return failure;
  }
  if (auto failure = CheckScrollValue(QStringLiteral("ScrollWait"), ctrl.ScrollWait, kScrollWaitMin,
                                      kScrollWaitMax)) {
    return failure;
  }
  if (auto failure = CheckCheckState(QStringLiteral("PreviewOpen"), ctrl.PreviewOpen)) {
    return failure;
  }
  return CheckCheckState(QStringLiteral("LateNightFare"), ctrl.LateNightFare);
}

QString SaveFailureMessage(const LoadFailure& failure) {
  return QStringLiteral("エラー Code:") + QString::number(failure.code) +
         QStringLiteral("\r\n内容:") + failure.description;
}

QString LoadFailureMessage(const LoadFailure& failure) {
  return SaveFailureMessage(failure) + QStringLiteral("\r\nモジュール:mdlIniIo.LoadIni()");
}

}  // namespace settings
