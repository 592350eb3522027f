// Reading, writing and describing the settings file, and the checks of the values a load applies.
#include "settings/settings_file.h"

#include <QtEndian>
#include <algorithm>
#include <limits>

#include "platform/cp932.h"

namespace settings {

namespace {

// Drives reading, writing, printing, setting by name and checking from one table of fields, each
// entry holding its encoding, its rule and accessors into a SettingsFile. The file carries no
// field names or tags: the reader and the writer walk the table in the same order, so that order
// and the encodings are the file format. Reading stores values as they come, and
// ReplaceRefusedValues puts the unacceptable ones back to defaults afterwards. Text is held in
// code page 932 behind a 16-bit byte count, numbers as little-endian values of fixed width.
const std::array<const char*, kBacklightStates> kStateNames = {"OFF", "ON1", "ON2"};

// Builds the table item by item; each Add takes the field's place in the record.
class TableBuilder {
 public:
  // The order of this list is the order of the fields in the file.
  std::vector<SettingField> fields;
  // Stamped on each field added until BuildTable sets the next number.
  int item = 0;

  // The one `ref` function returns a reference to the field inside a record and serves both
  // directions. It takes a non-const record, so the getter casts const away, but it only reads
  // through the result.
  template <class Ref>
  void Text(const QString& name, const QString& control, Ref ref) {
    SettingField& f = Add(name, FieldEncoding::Text, FieldRule::Any, control);
    f.text = [ref](const SettingsFile& r) { return ref(const_cast<SettingsFile&>(r)); };
    f.setText = [ref](SettingsFile& r, const QString& text) { ref(r) = text; };
  }
  // The bounds matter only for the Check, Index and Scroll rules; under Any they stay 0 and are
  // not looked at. The encoding has to match the member's type, because the setter narrows without
  // a check: a 32-bit encoding on a qint16 member would lose its high bits.
  template <class Ref>
  void Number(const QString& name, FieldEncoding encoding, const QString& control, Ref ref,
              FieldRule rule = FieldRule::Any, qint32 minimum = 0, qint32 maximum = 0) {
    SettingField& f = Add(name, encoding, rule, control);
    f.minimum = minimum;
    f.maximum = maximum;
    f.number = [ref](const SettingsFile& r) -> qint64 { return ref(const_cast<SettingsFile&>(r)); };
    f.setNumber = [ref](SettingsFile& r, qint64 value) {
      using Field = std::remove_reference_t<decltype(ref(r))>;
      // Brings the common qint64 back to the member's own type, which is deduced from what `ref`
      // returns.
      ref(r) = static_cast<Field>(value);
    };
  }
  template <class Ref>
  void Check(const QString& name, const QString& control, Ref ref) {
    // The upper bound is 2, not 1, so that a greyed box survives a load.
    Number(name, FieldEncoding::Int16, control, ref, FieldRule::Check, 0, 2);
  }
  template <class Ref>
  void Index(const QString& name, const QString& control, int items, Ref ref) {
    // -1 stands for no selection, so a list of 12 items accepts -1 to 11.
    Number(name, FieldEncoding::Int16, control, ref, FieldRule::Index, -1, items - 1);
  }
  // A colour travels as its stored 32 bits.
  template <class Ref>
  void Colour(const QString& name, const QString& control, Ref ref) {
    SettingField& f = Add(name, FieldEncoding::Colour, FieldRule::Any, control);
    f.number = [ref](const SettingsFile& r) -> qint64 {
      return ref(const_cast<SettingsFile&>(r)).value();
    };
    f.setNumber = [ref](SettingsFile& r, qint64 value) {
      ref(r) = ColorRef(static_cast<quint32>(value));
    };
  }
  // One button of an option group: stored −1 when the group's choice is `button`. A non-zero value
  // selects the button; 0 clears it if it was the selected one, which can leave no button on.
  template <class Ref>
  void Choice(const QString& name, const QString& control, int button, Ref ref) {
    // The buttons of a group are separate fields over one shared choice, so their order matters
    // when a file is read. With button 0 selected beforehand, the stored pair 0, -1 first clears
    // the group to -1 and then selects button 1. The pair -1, 0 selects button 0, and the second
    // field changes nothing. If both are non-zero, the later button wins.
    SettingField& f = Add(name, FieldEncoding::Int16, FieldRule::Choice, control);
    f.number = [ref, button](const SettingsFile& r) -> qint64 {
      return static_cast<int>(ref(const_cast<SettingsFile&>(r))) == button ? kChoiceSelected
                                                                           : kChoiceNotSelected;
    };
    f.setNumber = [ref, button](SettingsFile& r, qint64 value) {
      using Group = std::remove_reference_t<decltype(ref(r))>;
      if (value != 0) {
        ref(r) = static_cast<Group>(button);
      } else if (static_cast<int>(ref(r)) == button) {
        // -1 is None in the option group enums.
        ref(r) = static_cast<Group>(-1);
      }
    };
  }

 private:
  // The returned reference points into the vector and holds only until the next Add, which may
  // move the elements. The callers finish filling the field before they add another.
  SettingField& Add(const QString& name, FieldEncoding encoding, FieldRule rule,
                    const QString& control) {
    SettingField field;
    field.name = name;
    field.item = item;
    field.encoding = encoding;
    field.rule = rule;
    field.control = control;
    fields.push_back(std::move(field));
    return fields.back();
  }
};

QString L(const char* text) { return QString::fromLatin1(text); }
// Gives a control array element's name, for example "Option3" and 7 make "Option3(7)".
QString Indexed(const char* control, int index) {
  return L(control) + u'(' + QString::number(index) + u')';
}
QString Dotted(const char* base, const QString& part) { return L(base) + u'.' + part; }
QString Dotted(const char* base, int number) { return Dotted(base, QString::number(number)); }

// The sequence of calls below is the layout of the file. Adding, removing or moving a call shifts
// every later field, and files already saved would then be read at the wrong offsets. The item
// numbers and control names are not written to the file, so they do not affect its layout.
std::vector<SettingField> BuildTable() {
  TableBuilder t;
  using F = SettingsFile;
  constexpr auto I16 = FieldEncoding::Int16;
  constexpr auto I32 = FieldEncoding::Int32;

  t.item = 1;
  t.Text(
      L("FareDataDir"), Indexed("Text2", 0), [](F & f) -> auto& { return f.options.FareDataDir; });
  t.Text(
      L("TapeDataDir"), Indexed("Text2", 1), [](F & f) -> auto& { return f.options.TapeDataDir; });

  t.item = 2;
  t.Check(
      L("SeiriNumAuto"), L("Check1"), [](F & f) -> auto& { return f.options.SeiriNumAuto; });
  // The accessors capture the loop index by value because they stay in the table long after the
  // loop has ended; a captured reference would dangle.
  for (int s = 0; s < kBacklightStates; ++s) {
    t.Colour(
        Dotted("SeiriNumColor", L(kStateNames[s])),
        Indexed("Command5", s), [s](F & f) -> auto& { return f.options.SeiriNumColor[size_t(s)]; });
  }
  t.Index(
      L("SeiriNumStyle"), L("Combo2"), kSeiriNumStyles,
      [](F & f) -> auto& { return f.options.SeiriNumStyle; });
  t.Check(
      L("SeiriNumZero"), L("Check2"), [](F & f) -> auto& { return f.options.SeiriNumZero; });
  const auto assign = [](F & f) -> auto& { return f.options.PanelAssign; };
  t.Choice(L("PanelAssign.Automatic"), Indexed("Option3", 0), 0, assign);
  t.Choice(L("PanelAssign.Individual"), Indexed("Option3", 1), 1, assign);
  // The buttons of each state's picture group: built-in, user picture.
  constexpr int kPictureButtons[kBacklightStates][2] = {{7, 6}, {3, 2}, {4, 5}};
  // The button numbers do not follow the choice values. For OFF, Option3(7) is the built-in
  // picture with value 0 and Option3(6) the user picture with value 1. The file holds built-in
  // first for each state.
  for (int s = 0; s < kBacklightStates; ++s) {
    const QString state = Dotted("PanelSource", L(kStateNames[s]));
    const auto source = [s](F & f) -> auto& { return f.options.PanelSource[size_t(s)]; };
    t.Choice(state + L(".BuiltIn"), Indexed("Option3", kPictureButtons[s][0]), 0, source);
    t.Choice(state + L(".UserPicture"), Indexed("Option3", kPictureButtons[s][1]), 1, source);
  }
  // A loop of its own, because the three file names follow the choices of all three states.
  // Merging it with the loop above would change the file layout.
  for (int s = 0; s < kBacklightStates; ++s) {
    t.Text(
        Dotted("PanelFile", L(kStateNames[s])), Indexed("txtSelectPanel", s), [s](F & f) -> auto& {
          return f.options.PanelFile[size_t(s)];
        });
  }

  t.item = 3;
  t.Colour(
      L("DegitBackColor"), Indexed("Command8", 0),
      [](F & f) -> auto& { return f.options.DegitBackColor; });
  t.Colour(
      L("DegitUnlitColor"), Indexed("Command8", 1),
      [](F & f) -> auto& { return f.options.DegitUnlitColor; });
  t.Colour(
      L("DegitLitColor"), Indexed("Command8", 2),
      [](F & f) -> auto& { return f.options.DegitLitColor; });
  t.Check(
      L("InfoStop"), Indexed("Check3", 0), [](F & f) -> auto& { return f.options.InfoStop; });
  // List positions count from 0, so with 84 fare cells the accepted values are -1 to 83, where 0
  // means cell 1.
  t.Index(
      L("InfoStopCell"), Indexed("Combo4", 0), kFareCells,
      [](F & f) -> auto& { return f.options.InfoStopCell; });
  // The order here is the file's, not that of the control numbers: Check3(4) comes between
  // Check3(0) and Check3(1), and further down Combo4(4) comes before Combo4(3).
  t.Check(
      L("InfoStopFromZero"), Indexed("Check3", 4),
      [](F & f) -> auto& { return f.options.InfoStopFromZero; });
  t.Check(
      L("InfoSeiri"), Indexed("Check3", 1), [](F & f) -> auto& { return f.options.InfoSeiri; });
  t.Index(
      L("InfoSeiriCell"), Indexed("Combo4", 1), kFareCells,
      [](F & f) -> auto& { return f.options.InfoSeiriCell; });
  t.Check(
      L("InfoRoute"), Indexed("Check3", 2), [](F & f) -> auto& { return f.options.InfoRoute; });
  t.Index(
      L("InfoRouteCell"), Indexed("Combo4", 2), kFareCells,
      [](F & f) -> auto& { return f.options.InfoRouteCell; });
  t.Check(
      L("InfoData"), Indexed("Check3", 3), [](F & f) -> auto& { return f.options.InfoData; });
  t.Index(
      L("InfoDataColumn"), Indexed("Combo4", 4), kFareColumns,
      [](F & f) -> auto& { return f.options.InfoDataColumn; });
  t.Index(
      L("InfoDataCell"), Indexed("Combo4", 3), kFareCells,
      [](F & f) -> auto& { return f.options.InfoDataCell; });

  t.item = 4;
  t.Colour(
      L("ChimeiBackColor"), Indexed("Command9", 0),
      [](F & f) -> auto& { return f.options.ChimeiBackColor; });
  t.Colour(
      L("ChimeiForeColor"), Indexed("Command9", 1),
      [](F & f) -> auto& { return f.options.ChimeiForeColor; });
  t.Index(
      L("ChimeiFontMode"), L("Combo3"), kChimeiFontModes,
      [](F & f) -> auto& { return f.options.ChimeiFontMode; });
  t.Check(
      L("ChimeiFontBold"), L("Check4"), [](F & f) -> auto& { return f.options.ChimeiFontBold; });

  t.item = 5;
  const auto sound = [](int index) { return Indexed("txtSelectSound", index); };
  t.Text(
      L("RouteSetSound"), sound(0), [](F & f) -> auto& { return f.options.RouteSetSound; });
  t.Text(
      L("ResetSound"), sound(1), [](F & f) -> auto& { return f.options.ResetSound; });
  const auto stepSource = [](F & f) -> auto& { return f.options.StepSoundByColumn; };
  t.Choice(L("StepSoundByColumn.Off"), Indexed("Option2", 0), 0, stepSource);
  t.Choice(L("StepSoundByColumn.On"), Indexed("Option2", 1), 1, stepSource);
  const auto stepSync = [](F & f) -> auto& { return f.options.StepSoundSync; };
  // The sync groups run the other way round from the source groups: "On" is button 0, Synchronous,
  // while in StepSoundByColumn "On" is button 1, ByData.
  t.Choice(L("StepSoundSync.On"), Indexed("Option6", 0), 0, stepSync);
  t.Choice(L("StepSoundSync.Off"), Indexed("Option6", 1), 1, stepSync);
  t.Text(
      L("StepSound"), sound(7), [](F & f) -> auto& { return f.options.StepSound; });
  t.Index(
      L("StepSoundColumn"), L("Combo1"), kFareColumns,
      [](F & f) -> auto& { return f.options.StepSoundColumn; });
  // Names count from 1 and the array from 0: value 1 is StepSoundByValue.1, box txtSelectSound(8)
  // and array entry 0.
  for (int v = 0; v < 3; ++v) {
    t.Text(
        Dotted("StepSoundByValue", v + 1),
        sound(8 + v), [v](F & f) -> auto& { return f.options.StepSoundByValue[size_t(v)]; });
  }
  const auto tapeSource = [](F & f) -> auto& { return f.options.TapeSoundByFlag; };
  t.Choice(L("TapeSoundByFlag.Off"), Indexed("Option2", 2), 0, tapeSource);
  t.Choice(L("TapeSoundByFlag.On"), Indexed("Option2", 3), 1, tapeSource);
  const auto tapeSync = [](F & f) -> auto& { return f.options.TapeSoundSync; };
  t.Choice(L("TapeSoundSync.On"), Indexed("Option7", 0), 0, tapeSync);
  t.Choice(L("TapeSoundSync.Off"), Indexed("Option7", 1), 1, tapeSync);
  t.Text(
      L("TapeSound"), sound(3), [](F & f) -> auto& { return f.options.TapeSound; });
  for (int v = 0; v < 3; ++v) {
    t.Text(
        Dotted("TapeSoundByValue", v + 1),
        sound(4 + v), [v](F & f) -> auto& { return f.options.TapeSoundByValue[size_t(v)]; });
  }

  t.item = 6;
  t.Check(
      L("UseSeiriPrev"), L("chkUseSeiriPrev"),
      [](F & f) -> auto& { return f.options.UseSeiriPrev; });
  t.Text(
      L("SeiriPlgFile"), L("txtSeiriPlgDir"),
      [](F & f) -> auto& { return f.options.SeiriPlgFile; });
  // The button number doubles as the DateModeChoice value, so the enum's numbers must stay 0, 1
  // and 2 in this order.
  for (int m = 0; m < 3; ++m) {
    t.Choice(
        Dotted("SeiriDateMode", m), Indexed("Option4", m), m,
        [](F & f) -> auto& { return f.options.SeiriDateMode; });
  }
  t.Text(
      L("SeiriFixedDate"), L("Label10"), [](F & f) -> auto& { return f.options.SeiriFixedDate; });

  // The fields from here to the end of the table have no control name, since they are not settings
  // of the options dialog.
  t.item = 7;
  t.Number(
      L("CtlEntryMode"), I16, {}, [](F & f) -> auto& { return f.CtrlData.CtlEntryMode; });
  // Stored in 32 bits although the bar takes 16, which is why the Scroll rule has an overflow case
  // besides its range.
  t.Number(
      L("ScrollSpeed"), I32, {}, [](F & f) -> auto& { return f.CtrlData.ScrollSpeed; },
      FieldRule::Scroll, kScrollSpeedMin, kScrollSpeedMax);
  t.Number(
      L("ScrollWait"), I32, {}, [](F & f) -> auto& { return f.CtrlData.ScrollWait; },
      FieldRule::Scroll, kScrollWaitMin, kScrollWaitMax);
  t.Check(
      L("LateNightFare"), {}, [](F & f) -> auto& { return f.CtrlData.LateNightFare; });
  t.Check(
      L("PreviewOpen"), {}, [](F & f) -> auto& { return f.CtrlData.PreviewOpen; });
  // Positions carry no rule, so a negative one is kept as read.
  t.Number(
      L("CtlLeft"), I32, {}, [](F & f) -> auto& { return f.CtrlData.CtlLeft; });
  t.Number(
      L("CtlTop"), I32, {}, [](F & f) -> auto& { return f.CtrlData.CtlTop; });

  t.item = 8;
  t.Number(
      L("PanelLeft"), I32, {}, [](F & f) -> auto& { return f.Form.PanelLeft; });
  t.Number(
      L("PanelTop"), I32, {}, [](F & f) -> auto& { return f.Form.PanelTop; });

  t.item = 9;
  for (int i = 0; i < kCustColorSlots; ++i) {
    t.Colour(
        Dotted("CustColors", i), {}, [i](F & f) -> auto& { return f.CustColors[size_t(i)]; });
  }
  t.item = 10;
  // The count is a plain value in the file. The cell formats after it number kFareCells whatever
  // it holds.
  t.Number(
      L("CellCount"), I16, {}, [](F & f) -> auto& { return f.CellCount; });
  t.item = 11;
  // Three 16-bit numbers for each cell make 504 bytes for 84 cells. CellFormat.1 is array entry 0.
  for (int i = 0; i < kFareCells; ++i) {
    const QString cell = Dotted("CellFormat", i + 1);
    t.Number(
        cell + L(".Shift"), I16, {}, [i](F & f) -> auto& { return f.CellFormat[size_t(i)].Shift; });
    t.Number(
        cell + L(".ZeroMode"), I16,
        {}, [i](F & f) -> auto& { return f.CellFormat[size_t(i)].ZeroMode; });
    t.Number(
        cell + L(".FillZero"), I16,
        {}, [i](F & f) -> auto& { return f.CellFormat[size_t(i)].FillZero; });
  }
  // A member of a local object is not moved implicitly on return; without std::move the whole
  // vector would be copied.
  return std::move(t.fields);
}

// Meant for number fields only. Text would fall into the 2-byte answer, so the reader deals with
// text before it asks for a width.
qsizetype Width(FieldEncoding encoding) {
  return encoding == FieldEncoding::Int32 || encoding == FieldEncoding::Colour ? 4 : 2;
}

// The longest prefix of `text` whose code page 932 form fits a 16-bit count.
QByteArray EncodeText(const QString& text) {
  QByteArray bytes = cp932::Encode(text);
  if (bytes.size() <= 0xFFFF) return bytes;
  // Each pass shortens the text in proportion to its overrun. For 40000 characters of two bytes,
  // 80000 bytes in all, 40000 * 65535 / 80000 gives 32767 characters, which take 65534 bytes and
  // fit. The count falls on every pass because the divisor is above 65535, so the loop ends.
  qsizetype chars = text.size();
  while (bytes.size() > 0xFFFF) {
    chars = chars * 0xFFFF / bytes.size();
    bytes = cp932::Encode(text.left(chars));
  }
  return bytes;
}

// The printed form of a field: texts quoted with quotes doubled, colours #RRGGBB, numbers decimal.
QString PrintedValue(const SettingField& field, const SettingsFile& file) {
  switch (field.encoding) {
    case FieldEncoding::Text: {
      QString quoted = field.text(file);
      // The text a"b prints as "a""b", the quoted form ParseInto turns back.
      quoted.replace(u'"', QStringLiteral("\"\""));
      return u'"' + quoted + u'"';
    }
    case FieldEncoding::Colour: {
      const quint32 rgb =
          platform::RgbOfColorRef(ColorRef(quint32(field.number(file)))) & 0xFFFFFFu;
      // Padding to six digits keeps the length fixed, as ParseInto demands: the number 0xFF prints
      // as #0000FF.
      return QStringLiteral("#%1").arg(rgb, 6, 16, QLatin1Char('0')).toUpper();
    }
    default:
      return QString::number(field.number(file));
  }
}

// Sets one field from its printed form, or returns the reason for refusing it. Every check comes
// before the setter, so a refused value leaves the record unchanged. Numbers are held only to the
// range of their encoding; the field's own rule is applied separately by RefusedValue.
std::optional<QString> ParseInto(const SettingField& field, const QString& value,
                                 SettingsFile& file) {
  const auto refuse = [&](const QString& why) {
    return QStringLiteral("%1: %2, got '%3'").arg(field.name, why, value);
  };
  switch (field.encoding) {
    case FieldEncoding::Text: {
      QString parsed = value;
      // The length test keeps a single quote character from counting as both the opening and the
      // closing one. Text without enclosing quotes is taken literally, including quotes within it.
      if (parsed.size() >= 2 && parsed.startsWith(u'"') && parsed.endsWith(u'"')) {
        parsed = parsed.mid(1, parsed.size() - 2);
        // Inside the quotes every quote comes doubled; what is left after undoubling has none.
        QString undoubled = parsed;
        // A trial copy with the pairs removed shows whether a lone quote remains. Inside "a""b"
        // nothing remains and the result is a"b; inside "a"b" one quote remains and the value is
        // refused.
        undoubled.replace(QStringLiteral("\"\""), QString());
        if (undoubled.contains(u'"'))
          return refuse(QStringLiteral("a quote inside a quoted text must be doubled"));
        parsed.replace(QStringLiteral("\"\""), QStringLiteral("\""));
      }
      if (!cp932::CanEncode(parsed)) {
        return refuse(QStringLiteral("the text has a character that code page 932 cannot hold"));
      }
      // The file stores the length in 16 bits. Refusing here tells the user, whereas EncodeText
      // would shorten the text when saving.
      if (cp932::Encode(parsed).size() > 0xFFFF) {
        return refuse(QStringLiteral("the text is longer than 65535 bytes"));
      }
      field.setText(file, parsed);
      return std::nullopt;
    }
    case FieldEncoding::Colour: {
      const QString digits = value.mid(1);
      // The digits are checked one by one because toUInt ignores surrounding spaces and would
      // accept "#  12AB", which also has seven characters. For an empty value all_of is true, and
      // the size test does the refusing.
      const bool hex = std::all_of(digits.begin(), digits.end(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
      });
      if (value.size() != 7 || !value.startsWith(u'#') || !hex) {
        return refuse(QStringLiteral("a colour is written #RRGGBB"));
      }
      field.setNumber(file, platform::ColorRefOfRgb(digits.toUInt(nullptr, 16)).value());
      return std::nullopt;
    }
    default: {
      const bool wide = field.encoding == FieldEncoding::Int32;
      // Limits and number are compared as 64-bit values before anything is narrowed, so 40000 for
      // a 16-bit field is refused instead of wrapping to a negative number.
      const qint64 minimum = wide ? std::numeric_limits<qint32>::min() : -32768;
      const qint64 maximum = wide ? std::numeric_limits<qint32>::max() : 32767;
      bool ok = false;
      const qint64 number = value.toLongLong(&ok, 10);
      if (!ok || number < minimum || number > maximum) {
        return refuse(
            QStringLiteral("needs a whole number from %1 to %2").arg(minimum).arg(maximum));
      }
      field.setNumber(file, number);
      return std::nullopt;
    }
  }
}

}  // namespace

// Built on the first call and kept until the program ends, so pointers to its entries stay valid.
const std::vector<SettingField>& SettingFields() {
  static const std::vector<SettingField> table = BuildTable();
  return table;
}

// Matches the full name with its case, and returns null when there is no such field.
const SettingField* FindSettingField(const QString& name) {
  for (const SettingField& field : SettingFields()) {
    if (field.name == name) return &field;
  }
  return nullptr;
}

// Overwrites `into` field by field, so the caller fills it with defaults first: when the file ends
// early, the remaining fields keep what they held. An empty file stops at the first field. Values
// are not checked against their rules here, and bytes after the last field are ignored.
SettingsFileRead ReadSettingsFile(const QByteArray& bytes, SettingsFile& into,
                                  const QString& fileName) {
  SettingsFileRead result;
  qsizetype pos = 0;
  for (const SettingField& field : SettingFields()) {
    // `pos` moves on only after a whole field has been taken, so the reported offset is the start
    // of the field that did not fit.
    const auto stop = [&] {
      result.cutShort = platform::OffsetError(fileName, pos, field.name,
                                              QStringLiteral("the file ends before this field"));
      return result;
    };
    if (field.encoding == FieldEncoding::Text) {
      if (bytes.size() - pos < 2) return stop();
      const quint16 count = qFromLittleEndian<quint16>(bytes.constData() + pos);
      // A count past the end is a cut-short file: the text keeps its value and reading ends here.
      if (count > bytes.size() - pos - 2) return stop();
      // The count is in bytes, not characters, and does not include its own two bytes. The bytes
      // 03 00 41 42 43 give "ABC" and move `pos` on by 5.
      field.setText(into, cp932::Decode(bytes.mid(pos + 2, count)));
      pos += 2 + count;
      continue;
    }
    const qsizetype width = Width(field.encoding);
    if (bytes.size() - pos < width) return stop();
    const char* p = bytes.constData() + pos;
    switch (field.encoding) {
      case FieldEncoding::Int16:
        field.setNumber(into, qFromLittleEndian<qint16>(p));
        break;
      case FieldEncoding::Int32:
        field.setNumber(into, qFromLittleEndian<qint32>(p));
        break;
      default:
        // Colours are read unsigned, so a set top bit does not turn into a negative number when
        // widened to 64 bits.
        field.setNumber(into, qFromLittleEndian<quint32>(p));
        break;
    }
    pos += width;
  }
  return result;
}

// The counterpart of ReadSettingsFile: same table, same order, same widths. A change to one
// encoding must be made in both.
QByteArray WriteSettingsFile(const SettingsFile& file) {
  QByteArray out;
  // Writes as many bytes as the argument's type has, so the casts at the calls decide the width in
  // the file. Without them the qint64 from number() would take 8 bytes.
  const auto put = [&out](auto value) {
    char bytes[sizeof(value)];
    qToLittleEndian(value, bytes);
    out.append(bytes, sizeof(value));
  };
  for (const SettingField& field : SettingFields()) {
    switch (field.encoding) {
      case FieldEncoding::Text: {
        const QByteArray bytes = EncodeText(field.text(file));
        // The count is taken from the encoded bytes, since a code page 932 character can take two.
        // EncodeText has already limited it to 65535, so the cast loses nothing.
        put(static_cast<quint16>(bytes.size()));
        out.append(bytes);
        break;
      }
      case FieldEncoding::Int16:
        put(static_cast<qint16>(field.number(file)));
        break;
      case FieldEncoding::Int32:
        put(static_cast<qint32>(field.number(file)));
        break;
      case FieldEncoding::Colour:
        put(static_cast<quint32>(field.number(file)));
        break;
    }
  }
  return out;
}

// Writes one line per field in file order, with names and value forms that SetSettingsField
// accepts.
QString DescribeSettingsFile(const SettingsFile& file) {
  QString out;
  for (const SettingField& field : SettingFields()) {
    out += field.name + QStringLiteral(" = ") + PrintedValue(field, file) + u'\n';
  }
  return out;
}

// An empty result means the field was set; otherwise the text says why the record was left as it
// was.
std::optional<QString> SetSettingsField(SettingsFile& file, const QString& name,
                                        const QString& value) {
  const SettingField* field = FindSettingField(name);
  if (field == nullptr) return QStringLiteral("no field is named '%1'").arg(name);
  return ParseInto(*field, value, file);
}

// The parts not assigned here, such as the custom colours and cell formats, keep the initial
// values SettingsFile gives them.
SettingsFile DefaultSettingsFile(const QDate& today, const CtrlDataInfo& ctrlData,
                                 const FormInfo& form) {
  SettingsFile file;
  file.options = DefaultOptions(today);
  file.CtrlData = ctrlData;
  file.Form = form;
  return file;
}

LoadFailure InvalidValue(const QString& field, qint64 value) {
  return {kErrorInvalidValue,
          QStringLiteral("プロパティの値が不正です。(%1 = %2)").arg(field).arg(value), field};
}

LoadFailure Overflow(const QString& field, qint64 value) {
  return {kErrorOverflow, QStringLiteral("オーバーフローしました。(%1 = %2)").arg(field).arg(value),
          field};
}

// An empty result means the value may be applied. ScrollSpeed shows the three outcomes: 2000
// passes, 2500 is an invalid value and 40000 an overflow.
std::optional<LoadFailure> RefusedValue(const SettingField& field, qint64 value) {
  switch (field.rule) {
    case FieldRule::Check:
    case FieldRule::Index:
      if (value >= field.minimum && value <= field.maximum) return std::nullopt;
      return InvalidValue(field.name, value);
    case FieldRule::Scroll:
      // The bar takes a 16-bit value: a wider one overflows before the range is looked at.
      if (value < -32768 || value > 32767) return Overflow(field.name, value);
      if (value < field.minimum || value > field.maximum) return InvalidValue(field.name, value);
      return std::nullopt;
    // A Choice field needs no check, because its getter yields only the selected or the
    // not-selected value.
    default:
      return std::nullopt;
  }
}

// The failures come back in file order, so the first in the list belongs to the first refused
// field. Replacements are not checked again, so `defaults` must itself hold acceptable values.
QList<LoadFailure> ReplaceRefusedValues(SettingsFile& file, const SettingsFile& defaults) {
  QList<LoadFailure> refused;
  for (const SettingField& field : SettingFields()) {
    // Text fields have no number accessor set, so they must be skipped before number() is called.
    if (field.encoding == FieldEncoding::Text) continue;
    if (auto failure = RefusedValue(field, field.number(file))) {
      refused.append(*failure);
      field.setNumber(file, field.number(defaults));
    }
  }
  return refused;
}

// The message for text that cannot be saved whole, or nothing when it can. The character test
// comes first, so a text failing both tests is reported for its character.
std::optional<QString> TextUnfitForFile(const QString& text) {
  if (const qsizetype at = cp932::FirstUnencodable(text); at >= 0) {
    // A character outside the basic plane occupies two UTF-16 units, and both are needed to show
    // it. The position is counted in such units from 1, so index 4 is reported as 5.
    return QStringLiteral("「%1」（%2 文字目）はシフト JIS で保存できない文字です。")
        .arg(text.mid(at, text[at].isHighSurrogate() ? 2 : 1))
        .arg(at + 1);
  }
  if (cp932::Encode(text).size() > 0xFFFF) {
    return QStringLiteral("長すぎます（保存できるのは 65535 バイトまでです）。");
  }
  return std::nullopt;
}

QString SaveFailureMessage(const LoadFailure& failure) {
  return QStringLiteral("エラー Code:") + QString::number(failure.code) +
         QStringLiteral("\r\n内容:") + failure.description;
}

// Extends the save message with the module line, so a change to SaveFailureMessage alters both
// texts.
QString LoadFailureMessage(const LoadFailure& failure) {
  return SaveFailureMessage(failure) + QStringLiteral("\r\nモジュール:mdlIniIo.LoadIni()");
}

}  // namespace settings
