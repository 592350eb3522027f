// Reads and writes ticket plugin files: a signature line, then the sections [info], [comment],
// [companies] and [draw]. Every field is checked; anything unexpected refuses the whole file.
#include "ticket_plugin/ticket_plugin.h"

#include <QStringDecoder>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "platform/cp932.h"
#include "platform/file_open.h"

namespace ticket_plugin {

namespace {

// First word of the first line. ReadSignature compares it exactly, including letter case, and
// WriteTicketPlugin puts it back with the format version after it.
constexpr char kSignature[] = "SRM4SP";

// A placeholder that templates may use. The numeric flag decides whether ParseTemplate accepts a
// width after a colon, so {route:4} is valid while {stop:4} is refused.
struct FieldName {
  TicketField field;
  const char* name;
  bool numeric;
};
constexpr FieldName kFieldNames[] = {
    {TicketField::Stop, "stop", false},       {TicketField::Date, "date", false},
    {TicketField::Time, "time", false},       {TicketField::Route, "route", true},
    {TicketField::Number, "number", true},    {TicketField::Row, "row", true},
    {TicketField::Company, "company", false},
};

struct SymbologyEntry {
  Symbology symbology;
  const char* name;
};
// Serves both directions: Pick turns a name from the file into the enum value, and NameOf turns
// the value back for the writer. A value without an entry here would be written as an empty name,
// which Pick then refuses on reading.
constexpr SymbologyEntry kSymbologies[] = {
    {Symbology::Codabar, "codabar"}, {Symbology::Code39, "code39"}, {Symbology::Itf, "itf"},
    {Symbology::Code128, "code128"}, {Symbology::QrCode, "qrcode"},
};

struct FaceEntry {
  TextFace face;
  const char* name;
};
constexpr FaceEntry kFaces[] = {
    {TextFace::Gothic, "gothic"}, {TextFace::Mincho, "mincho"}, {TextFace::PGothic, "pgothic"}};

struct AlignEntry {
  TextAlign align;
  const char* name;
};
constexpr AlignEntry kAligns[] = {
    {TextAlign::Left, "left"}, {TextAlign::Center, "center"}, {TextAlign::Right, "right"}};

// The [info] keys in the order the writer puts them; the record field each one fills.
enum class InfoKey {
  Preview,
  Date,
  Time,
  Route,
  StopName,
  Barcode,
  BarcodeCount,
  HighestRoute,
  RouteMethod,
  StopRange,
  CompanySwitching,
};
struct InfoEntry {
  InfoKey key;
  const char* name;
};
// The order must match InfoKey. ReadInfoLine stores line numbers under the index found in this
// table, while CheckConsistency looks them up by the enum's value, so a swapped pair would make
// errors point at the wrong line.
constexpr InfoEntry kInfoKeys[] = {
    {InfoKey::Preview, "preview"},
    {InfoKey::Date, "date"},
    {InfoKey::Time, "time"},
    {InfoKey::Route, "route"},
    {InfoKey::StopName, "stop-name"},
    {InfoKey::Barcode, "barcode"},
    {InfoKey::BarcodeCount, "barcode-count"},
    {InfoKey::HighestRoute, "highest-route"},
    {InfoKey::RouteMethod, "route-method"},
    {InfoKey::StopRange, "stop-range"},
    {InfoKey::CompanySwitching, "company-switching"},
};
constexpr int kInfoKeyCount = int(std::size(kInfoKeys));

QString Latin(const char* text) { return QString::fromLatin1(text); }

// Thrown by Fail from any depth of the parser and turned into an ordinary result in
// ReadTicketPlugin, so the parsing code needs no error returns.
struct Failure {
  platform::FileError error;
};

[[noreturn]] void Fail(int line, const QString& field, const QString& message) {
  throw Failure{platform::LineError(QString(), line, field, message)};
}

// Decodes the file: strict UTF-8 first, else code page 932; text that is neither is refused.
QString DecodeText(QByteArray bytes) {
  // The mark is dropped up front, so neither of the two decodings below sees it.
  if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
  // Stateless makes a multi-byte sequence cut off at the end of the data count as an error instead
  // of being held back for a next call that does not come.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8.decode(bytes);
  if (!utf8.hasError()) return text;
  text = cp932::Decode(bytes);
  const qsizetype bad = text.indexOf(QChar::ReplacementCharacter);
  if (bad >= 0) {
    Fail(int(text.left(bad).count(QLatin1Char('\n'))) + 1, QString(),
         QStringLiteral("neither UTF-8 nor code page 932 text"));
  }
  return text;
}

// Accepts an optional leading minus and ASCII digits, six characters at most, which gives -99999
// to 999999 and cannot overflow an int. A plus sign, spaces and digits of other scripts are
// refused.
bool ParseInt(const QString& text, int& value) {
  if (text.isEmpty() || text.size() > 6) return false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (!(c.isDigit() && c.unicode() < 0x80) && !(i == 0 && c == QLatin1Char('-'))) return false;
  }
  // A lone "-" gets through the character check above and is refused here, by toInt.
  bool ok = false;
  value = text.toInt(&ok);
  return ok;
}

// Splits a template into literal runs and placeholders, gathering characters in literal until a
// placeholder or the end flushes them. For example "No. {number:4}{{x}}" gives the literal "No. ",
// the field Number with width 4, and the literal "{x}". An empty source gives no parts, which
// ReadItem relies on to refuse empty barcode data.
QList<TemplatePart> ParseTemplate(const QString& source, int line, const QString& field) {
  QList<TemplatePart> parts;
  QString literal;
  auto flushLiteral = [&] {
    // Empty runs are skipped, so two placeholders side by side do not get an empty part between
    // them.
    if (!literal.isEmpty()) parts.append(TemplatePart{literal, std::nullopt, 0});
    literal.clear();
  };
  for (qsizetype i = 0; i < source.size(); ++i) {
    const QChar c = source.at(i);
    if (c == QLatin1Char('}')) {
      // A doubled brace stands for one character; the extra step over the second brace keeps it
      // from being read as a lone one.
      if (i + 1 < source.size() && source.at(i + 1) == QLatin1Char('}')) {
        literal += c;
        ++i;
        continue;
      }
      Fail(line, field, QStringLiteral("a lone '}' (write '}}' for the character)"));
    }
    if (c != QLatin1Char('{')) {
      literal += c;
      continue;
    }
    if (i + 1 < source.size() && source.at(i + 1) == QLatin1Char('{')) {
      literal += c;
      ++i;
      continue;
    }
    // The first closing brace ends the placeholder. In "{{{stop}}}" the first pair gives "{", then
    // {stop} is read, and the remaining pair gives "}".
    const qsizetype close = source.indexOf(QLatin1Char('}'), i + 1);
    if (close < 0) Fail(line, field, QStringLiteral("a '{' without its '}'"));
    const QString inside = source.mid(i + 1, close - i - 1);
    const QString name = inside.section(QLatin1Char(':'), 0, 0);
    const FieldName* found = nullptr;
    for (const FieldName& entry : kFieldNames) {
      if (name == QLatin1String(entry.name)) found = &entry;
    }
    if (!found) Fail(line, field, QStringLiteral("unknown placeholder '{%1}'").arg(inside));
    // Width 0 records that the template gave none; a width written out must be 1 to 9, so the two
    // cannot be confused.
    int width = 0;
    if (inside.contains(QLatin1Char(':'))) {
      if (!found->numeric) {
        Fail(line, field, QStringLiteral("'{%1}' is not a number and takes no width").arg(inside));
      }
      // Takes everything after the first colon, so "{route:3:4}" yields "3:4" and "{route:}"
      // yields an empty text, and ParseInt refuses both.
      const QString widthText = inside.section(QLatin1Char(':'), 1);
      if (!ParseInt(widthText, width) || width < 1 || width > 9) {
        Fail(line, field, QStringLiteral("the width in '{%1}' must be 1 to 9").arg(inside));
      }
    }
    // The text gathered so far must go in before the field, or the parts would come out in the
    // wrong order.
    flushLiteral();
    parts.append(TemplatePart{QString(), found->field, width});
    // Continues at the closing brace; the loop's own increment then steps past it.
    i = close;
  }
  flushLiteral();
  return parts;
}

// One key=value word of a [draw] line; the key points into the line.
struct Word {
  // A view without its own storage: the line must outlive the words and any ItemFields made from
  // them. ReadDrawLine holds to this by using both up before it returns.
  QStringView key;
  QString value;
};

// key=value words of one [draw] line; values in double quotes may hold spaces, "" is one ".
QList<Word> SplitWords(QStringView text, int line) {
  QList<Word> words;
  // Room for the longest item, text, which knows nine fields.
  words.reserve(10);
  qsizetype i = 0;
  const qsizetype n = text.size();
  while (i < n) {
    while (i < n && text[i].isSpace()) ++i;
    if (i >= n) break;
    const qsizetype keyStart = i;
    while (i < n && text[i] != QLatin1Char('=') && !text[i].isSpace()) ++i;
    const QStringView key = text.mid(keyStart, i - keyStart);
    // Reached with the key ended by a space or by the end of the line, so blanks around the equals
    // sign are not allowed here, unlike in [info]. An empty key, as in "=5", passes and is refused
    // later as an unknown field.
    if (i >= n || text[i] != QLatin1Char('=')) {
      Fail(line, key.toString(), QStringLiteral("expected key=value"));
    }
    ++i;
    QString value;
    if (i < n && text[i] == QLatin1Char('"')) {
      ++i;
      bool closed = false;
      // Each round copies up to the next quote. For "a ""b"" c" the doubled quotes add one quote
      // each and the scan goes on, giving a "b" c; a quote not followed by another ends the value.
      // The value "" closes at once and is empty.
      while (i < n) {
        const qsizetype quote = text.indexOf(QLatin1Char('"'), i);
        if (quote < 0) break;
        value += text.mid(i, quote - i);
        if (quote + 1 < n && text[quote + 1] == QLatin1Char('"')) {
          value += QLatin1Char('"');
          i = quote + 2;
          continue;
        }
        i = quote + 1;
        closed = true;
        break;
      }
      if (!closed) {
        Fail(line, key.toString(), QStringLiteral("a quoted value without its closing quote"));
      }
      // Without this check, text="a"x=5 would be read as two words run together.
      if (i < n && !text[i].isSpace()) {
        Fail(line, key.toString(), QStringLiteral("a space must follow the closing quote"));
      }
    } else {
      const qsizetype valueStart = i;
      while (i < n && !text[i].isSpace()) {
        // Quotes count as delimiters only directly after the equals sign; one inside a bare value
        // is refused instead of being kept as a character.
        if (text[i] == QLatin1Char('"')) {
          Fail(line, key.toString(), QStringLiteral("a stray quote"));
        }
        ++i;
      }
      value = text.mid(valueStart, i - valueStart).toString();
    }
    words.append({key, value});
  }
  return words;
}

// The fields of one [draw] item: each key at most once, unknown keys refused.
class ItemFields {
 public:
  // Checks the words against the names the item kind knows and adds them one at a time. Because
  // Find sees just the words already accepted, a second x= is caught when it arrives and reported
  // under its own key.
  ItemFields(const QList<Word>& words, int line, std::initializer_list<const char*> known)
      : line_(line) {
    values_.reserve(words.size());
    for (const Word& word : words) {
      bool isKnown = false;
      for (const char* name : known) isKnown = isKnown || word.key == QLatin1String(name);
      if (!isKnown) Fail(line, word.key.toString(), QStringLiteral("unknown field"));
      if (Find(word.key) != values_.cend()) {
        Fail(line, word.key.toString(), QStringLiteral("given twice"));
      }
      values_.append(word);
    }
  }

  bool Has(const char* key) const { return Find(QLatin1String(key)) != values_.cend(); }

  // Fails when the field is absent, but returns a present, empty value as it is; whether empty is
  // acceptable is up to the caller.
  QString Text(const char* key) const {
    const auto it = Find(QLatin1String(key));
    if (it == values_.cend()) Fail(line_, Latin(key), QStringLiteral("missing"));
    return it->value;
  }

  // Reads a required whole number; both limits are inclusive. Absent, malformed and out of range
  // are three separate errors, each naming the line and the key.
  int Int(const char* key, int low, int high) const {
    const QString text = Text(key);
    int value = 0;
    if (!ParseInt(text, value)) {
      Fail(line_, Latin(key), QStringLiteral("not a whole number: '%1'").arg(text));
    }
    if (value < low || value > high) {
      Fail(line_, Latin(key),
           QStringLiteral("%1 is outside %2 to %3").arg(value).arg(low).arg(high));
    }
    return value;
  }

  // The fallback stands in for an absent field and is not checked against the limits. A field that
  // is present but wrong still fails.
  int IntOr(const char* key, int low, int high, int fallback) const {
    return Has(key) ? Int(key, low, high) : fallback;
  }

  // Looks the value up in one of the name tables and returns the column that member points to, so
  // one function serves enum and bool columns alike. The table's entries need a name member. An
  // unknown value fails with the list of accepted names.
  template <typename Value, typename Entry, size_t N>
  Value Pick(const char* key, const Entry (&table)[N], Value Entry::*member, Value fallback,
             bool required) const {
    if (!Has(key)) {
      if (required) Fail(line_, Latin(key), QStringLiteral("missing"));
      return fallback;
    }
    const QString text = Text(key);
    QStringList names;
    for (const Entry& entry : table) {
      if (text == QLatin1String(entry.name)) return entry.*member;
      names.append(Latin(entry.name));
    }
    Fail(line_, Latin(key),
         QStringLiteral("unknown value '%1' (one of %2)")
             .arg(text, names.join(QStringLiteral(", "))));
  }

  int line() const { return line_; }

 private:
  // A handful of fields a line: a list searched in place costs less than a hash.
  template <typename Key>
  QList<Word>::const_iterator Find(const Key& key) const {
    return std::find_if(values_.cbegin(), values_.cend(),
                        [&key](const Word& entry) { return entry.key == key; });
  }

  int line_;
  QList<Word> values_;
};

// Position and size in preview pixels; ReadRect returns it lying wholly inside the preview.
struct Rect {
  int x, y, w, h;
};

// Needs a complete [info], since the limits come from the preview size. The limits on the single
// fields are not enough: with a preview 800 wide, x=700 and w=101 are each in range but reach 801
// and are refused, while w=100 just fits.
Rect ReadRect(const ItemFields& fields, const PlgInfo& info) {
  const Rect r{fields.Int("x", 0, info.PreviewWidth - 1),
               fields.Int("y", 0, info.PreviewHeight - 1), fields.Int("w", 1, info.PreviewWidth),
               fields.Int("h", 1, info.PreviewHeight)};
  if (r.x + r.w > info.PreviewWidth) {
    Fail(fields.line(), QStringLiteral("w"),
         QStringLiteral("x + w = %1 reaches past the preview width %2")
             .arg(r.x + r.w)
             .arg(info.PreviewWidth));
  }
  if (r.y + r.h > info.PreviewHeight) {
    Fail(fields.line(), QStringLiteral("h"),
         QStringLiteral("y + h = %1 reaches past the preview height %2")
             .arg(r.y + r.h)
             .arg(info.PreviewHeight));
  }
  return r;
}

// Keeps the source beside the parsed parts: the cost estimate works on the parts, and the writer
// puts the source back unchanged.
TextTemplate ReadTemplate(const ItemFields& fields, const char* key) {
  const QString source = fields.Text(key);
  return TextTemplate{source, ParseTemplate(source, fields.line(), Latin(key))};
}

// Builds the item for a kind, the first word of a [draw] line. Each branch lists its known fields,
// so a field of another kind is refused. Optional fields get their defaults here, and
// WriteTicketPlugin later writes them out in full.
DrawItem ReadItem(QStringView kind, const QList<Word>& words, int line, const PlgInfo& info) {
  if (kind == QLatin1String("text")) {
    const ItemFields fields(words, line,
                            {"x", "y", "w", "h", "size", "weight", "align", "face", "text"});
    const Rect r = ReadRect(fields, info);
    TextItem item;
    item.x = r.x;
    item.y = r.y;
    item.w = r.w;
    item.h = r.h;
    // The character size may not exceed the box height, so the box has to be read first.
    item.size = fields.Int("size", 1, r.h);
    struct WeightEntry {
      bool bold;
      const char* name;
    };
    static constexpr WeightEntry kWeights[] = {{false, "normal"}, {true, "bold"}};
    item.bold = fields.Pick("weight", kWeights, &WeightEntry::bold, false, false);
    item.align = fields.Pick("align", kAligns, &AlignEntry::align, TextAlign::Left, false);
    item.face = fields.Pick("face", kFaces, &FaceEntry::face, TextFace::Gothic, false);
    item.text = ReadTemplate(fields, "text");
    return item;
  }
  if (kind == QLatin1String("line")) {
    const ItemFields fields(words, line, {"x1", "y1", "x2", "y2", "width"});
    LineItem item;
    item.x1 = fields.Int("x1", 0, info.PreviewWidth - 1);
    item.y1 = fields.Int("y1", 0, info.PreviewHeight - 1);
    item.x2 = fields.Int("x2", 0, info.PreviewWidth - 1);
    item.y2 = fields.Int("y2", 0, info.PreviewHeight - 1);
    item.width = fields.IntOr("width", 1, 100, 1);
    return item;
  }
  if (kind == QLatin1String("box")) {
    const ItemFields fields(words, line, {"x", "y", "w", "h", "width", "fill"});
    const Rect r = ReadRect(fields, info);
    BoxItem item;
    item.x = r.x;
    item.y = r.y;
    item.w = r.w;
    item.h = r.h;
    // The outline may be at most half the shorter side, but at least 1 is allowed: a box of 10 by
    // 4 takes up to 2, and a box 1 high still takes 1, although half of it rounds down to 0.
    item.width = fields.IntOr("width", 0, std::max(1, std::min(r.w, r.h) / 2), 1);
    struct FillEntry {
      bool filled;
      const char* name;
    };
    static constexpr FillEntry kFills[] = {{false, "no"}, {true, "yes"}};
    item.filled = fields.Pick("fill", kFills, &FillEntry::filled, false, false);
    // Width 0 means no outline, so without a fill there would be nothing to draw.
    if (item.width == 0 && !item.filled) {
      Fail(line, QStringLiteral("width"), QStringLiteral("a box of width 0 must have fill=yes"));
    }
    return item;
  }
  if (kind == QLatin1String("barcode")) {
    const ItemFields fields(words, line, {"x", "y", "w", "h", "symbology", "data"});
    const Rect r = ReadRect(fields, info);
    BarcodeItem item;
    item.x = r.x;
    item.y = r.y;
    item.w = r.w;
    item.h = r.h;
    // The field is required, so the Code128 passed as fallback is not used; Pick fails first when
    // the symbology is absent.
    item.symbology = fields.Pick("symbology", kSymbologies, &SymbologyEntry::symbology,
                                 Symbology::Code128, true);
    item.data = ReadTemplate(fields, "data");
    if (item.data.parts.isEmpty()) Fail(line, QStringLiteral("data"), QStringLiteral("empty"));
    return item;
  }
  Fail(line, kind.toString(), QStringLiteral("unknown item (text, line, box or barcode)"));
}

// The most characters a template can expand to, with every placeholder at its widest.
qint64 LongestExpansion(const TextTemplate& text) {
  qint64 chars = 0;
  for (const TemplatePart& part : text.parts) {
    if (!part.field) {
      chars += part.literal.size();
      continue;
    }
    switch (*part.field) {
      case TicketField::Stop:
        chars += kCostedStopNameChars;
        break;
      case TicketField::Date:
        chars += 10;  // "04-01-2008" or "2008/04/01"
        break;
      case TicketField::Time:
        chars += 8;  // "14:05:09"
        break;
      case TicketField::Route:
        // -2147483648 takes 11 characters. Widths read from a file stop at 9, so for those the 11
        // decides.
        chars += std::max(part.width, 11);  // a 32-bit route number with its sign
        break;
      case TicketField::Number:
      case TicketField::Row:
        // -32768 takes 6 characters. Here a wider field can win: {row:8} counts as 8, {row:4} as
        // 6.
        chars += std::max(part.width, 6);  // a 16-bit number with its sign
        break;
      case TicketField::Company:
        chars += kMaxCompanyNameChars;
        break;
    }
  }
  return chars;
}

// None is the state between the signature and the first header; text there is refused, apart from
// blank lines and # remarks.
enum class Section { None, Info, Comment, Companies, Draw };

struct SectionName {
  Section section;
  const char* name;
};
constexpr SectionName kSections[] = {{Section::Info, "[info]"},
                                     {Section::Comment, "[comment]"},
                                     {Section::Companies, "[companies]"},
                                     {Section::Draw, "[draw]"}};

// Parses one file. The plugin, the line numbers of the [info] keys and the running cost build up
// in its members and are not reset, so a Reader serves for a single Read; ReadTicketPlugin makes a
// new one per call.
class Reader {
 public:
  TicketPlugin Read(const QByteArray& bytes) {
    if (bytes.isEmpty()) Fail(0, QString(), QStringLiteral("the file is empty"));
    if (bytes.size() > kMaxPluginFileBytes) {
      Fail(0, QString(), QStringLiteral("the file is larger than 1 MB"));
    }
    const QString text = DecodeText(bytes);
    // Splitting at the line feed and cutting one trailing carriage return accepts both line
    // endings. A carriage return elsewhere in a line is refused below as a control character.
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines) {
      if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    }
    // A final line feed leaves an empty entry behind it, which is not a line of the file.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    for (qsizetype i = 0; i < lines.size(); ++i) {
      for (const QChar c : lines[i]) {
        if (c.unicode() < 0x20 && c != QLatin1Char('\t')) {
          Fail(int(i) + 1, QString(),
               QStringLiteral("control characters: this is not a text file"));
        }
      }
    }
    // value(0) gives an empty string when there are no lines, as for a file holding just a byte
    // order mark, and that fails as a missing signature.
    ReadSignature(lines.value(0));

    Section section = Section::None;
    QList<Section> seen;
    QStringList comment;
    for (qsizetype i = 1; i < lines.size(); ++i) {
      const int lineNumber = int(i) + 1;
      const QString& raw = lines[i];
      const QString line = raw.trimmed();
      // Headers are looked for before the line is treated as content, as this is the way out of
      // [comment].
      if (const std::optional<Section> next = SectionOf(line, section, lineNumber)) {
        if (seen.contains(*next)) Fail(lineNumber, line, QStringLiteral("section given twice"));
        // Items are checked against the preview size. Since a section cannot be opened twice, this
        // order also means that [info] is finished by the time the first item is read.
        if (*next == Section::Draw && !seen.contains(Section::Info)) {
          Fail(lineNumber, line, QStringLiteral("[draw] must come after [info]"));
        }
        seen.append(*next);
        section = *next;
        continue;
      }
      if (section == Section::Comment) {
        // Keeps the untrimmed line, so indentation, blank lines and lines starting with # survive
        // inside a comment. Blank lines at its two ends are removed after the loop.
        comment.append(raw);
        continue;
      }
      if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
      switch (section) {
        case Section::None:
          Fail(lineNumber, line, QStringLiteral("text before the first section"));
        case Section::Info:
          ReadInfoLine(line, lineNumber);
          break;
        case Section::Companies:
          if (plugin_.companies.size() >= kMaxCompanies) {
            Fail(lineNumber, QString(),
                 QStringLiteral("more than %1 companies").arg(kMaxCompanies));
          }
          if (line.size() > 64) {
            Fail(lineNumber, QString(), QStringLiteral("a company name longer than 64 characters"));
          }
          plugin_.companies.append(line);
          break;
        case Section::Draw:
          ReadDrawLine(line, lineNumber);
          break;
        // Comment lines were taken before the switch; the case is here so that the switch names
        // every section.
        case Section::Comment:
          break;
      }
    }
    if (!seen.contains(Section::Info)) Fail(0, QStringLiteral("[info]"), QStringLiteral("missing"));
    if (!seen.contains(Section::Draw)) Fail(0, QStringLiteral("[draw]"), QStringLiteral("missing"));
    while (!comment.isEmpty() && comment.first().trimmed().isEmpty()) comment.removeFirst();
    while (!comment.isEmpty() && comment.last().trimmed().isEmpty()) comment.removeLast();
    plugin_.comment = comment.join(u'\n');
    // Repeated here because a [draw] section without items does not reach the check in
    // ReadDrawLine.
    CheckInfoComplete();
    CheckConsistency();
    return plugin_;
  }

 private:
  static void ReadSignature(const QString& first) {
    // Runs of spaces between the two words are tolerated, but the version is compared as text, so
    // a leading zero in it is refused.
    const QStringList words = first.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.value(0) != Latin(kSignature)) {
      Fail(1, QString(),
           QStringLiteral("not a ticket plugin: the first line must be '%1 %2'")
               .arg(Latin(kSignature))
               .arg(kPluginFormatVersion));
    }
    if (words.size() != 2 || words[1] != QString::number(kPluginFormatVersion)) {
      Fail(1, QStringLiteral("version"),
           QStringLiteral("unknown format version '%1' (this program reads %2)")
               .arg(words.mid(1).join(QLatin1Char(' ')))
               .arg(kPluginFormatVersion));
    }
  }

  // A line that opens a section; inside [comment] only the four known headers end the remarks.
  static std::optional<Section> SectionOf(const QString& line, Section current, int lineNumber) {
    for (const SectionName& entry : kSections) {
      if (line == QLatin1String(entry.name)) return entry.section;
    }
    // A bracketed line such as "[note]" is an ordinary remark inside [comment], but elsewhere it
    // is refused as a misspelt header instead of being taken for content, for example for a
    // company name.
    if (current != Section::Comment && line.startsWith(QLatin1Char('[')) &&
        line.endsWith(QLatin1Char(']'))) {
      Fail(lineNumber, line, QStringLiteral("unknown section"));
    }
    return std::nullopt;
  }

  // Finds the key's index, notes its line, checks how many values it has, and then stores them
  // within the limits for that key.
  void ReadInfoLine(const QString& line, int lineNumber) {
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    if (equals < 0) Fail(lineNumber, line, QStringLiteral("expected key = value"));
    const QString key = line.left(equals).trimmed();
    const QStringList values = line.mid(equals + 1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    int index = -1;
    for (int k = 0; k < kInfoKeyCount; ++k) {
      if (key == QLatin1String(kInfoKeys[k].name)) index = k;
    }
    if (index < 0) Fail(lineNumber, key, QStringLiteral("unknown field"));
    if (infoLines_[size_t(index)] != 0) Fail(lineNumber, key, QStringLiteral("given twice"));
    infoLines_[size_t(index)] = lineNumber;
    const InfoKey which = kInfoKeys[index].key;
    const int expected = which == InfoKey::Preview || which == InfoKey::StopRange ? 2 : 1;
    if (values.size() != expected) {
      Fail(lineNumber, key,
           expected == 2 ? QStringLiteral("expected two whole numbers")
                         : QStringLiteral("expected one whole number"));
    }
    std::array<int, 2> numbers{};
    for (int v = 0; v < expected; ++v) {
      if (!ParseInt(values[v], numbers[size_t(v)])) {
        Fail(lineNumber, key, QStringLiteral("not a whole number: '%1'").arg(values[v]));
      }
    }
    // Returns the value it checked, so checking and storing happen in one expression.
    auto range = [&](int value, int low, int high) {
      if (value < low || value > high) {
        Fail(lineNumber, key,
             QStringLiteral("%1 is outside %2 to %3").arg(value).arg(low).arg(high));
      }
      return value;
    };
    PlgInfo& info = plugin_.info;
    switch (which) {
      case InfoKey::Preview:
        info.PreviewWidth = range(numbers[0], 1, kMaxPreviewSide);
        info.PreviewHeight = range(numbers[1], 1, kMaxPreviewSide);
        break;
      case InfoKey::Date:
        info.DatePrint = range(numbers[0], 0, 1);
        break;
      case InfoKey::Time:
        info.TimePrint = range(numbers[0], 0, 1);
        break;
      case InfoKey::Route:
        info.RoutePrint = range(numbers[0], 0, 1);
        break;
      case InfoKey::StopName:
        info.StopNamePrint = range(numbers[0], 0, 1);
        break;
      case InfoKey::Barcode:
        info.BarcodePrint = range(numbers[0], 0, 1);
        break;
      case InfoKey::BarcodeCount:
        info.BarcodeCount = range(numbers[0], 0, kMaxDrawItems);
        break;
      case InfoKey::HighestRoute:
        info.HighestRoute = range(numbers[0], 0, 999999);
        break;
      case InfoKey::RouteMethod:
        info.BarcodeRouteMethod = range(numbers[0], 0, 1);
        break;
      case InfoKey::StopRange:
        info.StopRangeFrom = range(numbers[0], 0, 32767);
        // The lower limit is the start stored just above, so the two statements must stay in this
        // order. "stop-range = 5 3" fails with 3 outside 5 to 32767, while equal ends are allowed.
        info.StopRangeTo = range(numbers[1], info.StopRangeFrom, 32767);
        break;
      case InfoKey::CompanySwitching:
        info.CompanySwitching = range(numbers[0], 0, 1);
        break;
    }
  }

  // Every [info] key, checked before the first item (which needs the preview size) and at the end.
  void CheckInfoComplete() const {
    for (int k = 0; k < kInfoKeyCount; ++k) {
      if (infoLines_[size_t(k)] == 0) {
        Fail(0, Latin(kInfoKeys[k].name), QStringLiteral("missing from [info]"));
      }
    }
  }

  void ReadDrawLine(const QString& line, int lineNumber) {
    // The item limits and the starting cost both use the preview size, which is still unset if
    // [info] left the key out.
    CheckInfoComplete();
    if (plugin_.items.size() >= kMaxDrawItems) {
      Fail(lineNumber, QString(), QStringLiteral("more than %1 items").arg(kMaxDrawItems));
    }
    const qsizetype space = line.indexOf(QLatin1Char(' '));
    const QStringView kind = space < 0 ? QStringView(line) : QStringView(line).left(space);
    // The words point into line, which the caller keeps alive throughout this call. A kind
    // standing alone gives no words, and its first required field is then reported missing.
    const QList<Word> words =
        SplitWords(space < 0 ? QStringView() : QStringView(line).mid(space + 1), lineNumber);
    plugin_.items.append(ReadItem(kind, words, lineNumber, plugin_.info));
    // Starts the total with the white background at the first item. The preview is at least 1 by
    // 1, so the total is not 0 again afterwards and the area is added once. Widening before the
    // multiplication keeps the product in 64 bits.
    if (drawCost_ == 0) {
      drawCost_ = qint64(plugin_.info.PreviewWidth) * plugin_.info.PreviewHeight;
    }
    const qint64 itemCost = DrawItemCost(plugin_.items.last());
    drawCost_ += itemCost;
    // Checked after each item, so the error names the line that went over the budget and reading
    // stops there.
    if (drawCost_ > kMaxDrawCost) {
      Fail(lineNumber, QString(),
           QStringLiteral("the ticket's drawing cost reaches %1, over the budget of %2 "
                          "(this item costs %3)")
               .arg(drawCost_)
               .arg(kMaxDrawCost)
               .arg(itemCost));
    }
  }

  // Compares what [info] declares with what the other sections hold, so it has to wait until the
  // whole file is read. With barcode = 1 the count must equal the barcode items in [draw]: a count
  // of 2 with one item is refused, while 0 with none passes. With barcode = 0 both must be 0.
  void CheckConsistency() {
    const PlgInfo& info = plugin_.info;
    qint32 barcodes = 0;
    for (const DrawItem& item : plugin_.items) {
      if (std::holds_alternative<BarcodeItem>(item)) ++barcodes;
    }
    const int countLine = infoLines_[size_t(InfoKey::BarcodeCount)];
    if (info.BarcodePrint == 1 && info.BarcodeCount != barcodes) {
      Fail(countLine, QStringLiteral("barcode-count"),
           QStringLiteral("%1, but [draw] has %2 barcode items")
               .arg(info.BarcodeCount)
               .arg(barcodes));
    }
    if (info.BarcodePrint == 0 && (barcodes > 0 || info.BarcodeCount != 0)) {
      Fail(infoLines_[size_t(InfoKey::Barcode)], QStringLiteral("barcode"),
           QStringLiteral("0, but barcode-count is %1 and [draw] has %2 barcode items")
               .arg(info.BarcodeCount)
               .arg(barcodes));
    }
    if (info.CompanySwitching >= 1 && plugin_.companies.isEmpty()) {
      Fail(infoLines_[size_t(InfoKey::CompanySwitching)], QStringLiteral("company-switching"),
           QStringLiteral("1, but [companies] names none"));
    }
  }

  TicketPlugin plugin_;
  // For each key, the line that gave it, or 0. It serves the duplicate check, the completeness
  // check and the line numbers of errors found after reading.
  std::array<int, kInfoKeyCount> infoLines_{};
  qint64 drawCost_ = 0;  // of the items so far, with the preview's white
};

// The reverse of the quoted branch in SplitWords: say "hi" becomes "say ""hi""", and an empty
// value becomes "".
QString QuoteValue(const QString& value) {
  QString quoted = value;
  quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
  return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// The reverse of Pick; a value the table does not hold gives an empty string.
template <typename Entry, size_t N, typename Value>
QString NameOf(const Entry (&table)[N], Value Entry::*member, Value value) {
  for (const Entry& entry : table) {
    if (entry.*member == value) return Latin(entry.name);
  }
  return QString();
}

}  // namespace

// Estimates the work of drawing one item, as a fixed part plus the pixels it may touch. The reader
// adds it to its running total, and DrawCost sums it for a finished plugin.
qint64 DrawItemCost(const DrawItem& item) {
  if (const auto* text = std::get_if<TextItem>(&item)) {
    // A text wider than its box is condensed into it, so the box bounds the characters' width.
    const qint64 width = std::min<qint64>(LongestExpansion(text->text) * text->size, text->w);
    return kTextItemCost + kTextCostPerPixel * width * text->size;
  }
  if (const auto* line = std::get_if<LineItem>(&item)) {
    // The 1 added counts both end points, so a line whose ends coincide still costs one pixel
    // times its width. From 0,0 to 3,4 the length is 5 + 1 = 6, and width 2 makes 12.
    const double length = std::hypot(line->x2 - line->x1, line->y2 - line->y1) + 1;
    return kOtherItemCost + qint64(std::ceil(length)) * line->width;
  }
  if (const auto* box = std::get_if<BoxItem>(&item)) {
    const qint64 area = qint64(box->w) * box->h;
    if (box->filled) return kOtherItemCost + area;
    // Four sides times the line width, capped at the area because the sides overlap at the
    // corners. A box of 10 by 4 costs 28 at width 1; at width 2 the sides give 56 and the area of
    // 40 applies.
    return kOtherItemCost + std::min(area, 2 * qint64(box->w + box->h) * box->width);
  }
  // A barcode's modules fill at most its box.
  const auto& barcode = std::get<BarcodeItem>(item);
  return kOtherItemCost + qint64(barcode.w) * barcode.h;
}

// The same sum that ReadDrawLine builds up item by item, for a plugin already in memory. The two
// must stay in step, or a plugin measured here could differ from what the reader accepts. It
// compares nothing with the budget itself.
qint64 DrawCost(const TicketPlugin& plugin) {
  qint64 cost = qint64(plugin.info.PreviewWidth) * plugin.info.PreviewHeight;
  for (const DrawItem& item : plugin.items) cost += DrawItemCost(item);
  return cost;
}

// The place where a Failure becomes a result: the caller gets either a plugin or an error. The
// error carries no file name yet.
PluginReadResult ReadTicketPlugin(const QByteArray& bytes) {
  try {
    return {Reader().Read(bytes), {}};
  } catch (const Failure& failure) {
    return {std::nullopt, failure.error};
  }
}

PluginReadResult ReadTicketPluginFile(const QString& path) {
  if (path.isEmpty()) {
    return {std::nullopt, platform::WholeFileError(path, QStringLiteral("no file given"))};
  }
  // The size limit goes along with the path; a failed read comes back with the error it already
  // carries.
  const platform::ReadFile file = platform::ReadOutsideFile(path, kMaxPluginFileBytes);
  if (!file.bytes) return {std::nullopt, file.error};
  PluginReadResult read = ReadTicketPlugin(*file.bytes);
  // Adds the path that Fail could not know.
  if (!read.plugin) read.error.file = path;
  return read;
}

QString SymbologyName(Symbology symbology) {
  return NameOf(kSymbologies, &SymbologyEntry::symbology, symbology);
}

// Writes the sections in an order that Read accepts, with [info] before [draw]. It does not check
// the values: a plugin changed in memory so that it breaks a limit is still written, and refused
// when read back.
QByteArray WriteTicketPlugin(const TicketPlugin& plugin) {
  const PlgInfo& info = plugin.info;
  QString out =
      QStringLiteral("%1 %2\n\n[info]\n").arg(Latin(kSignature)).arg(kPluginFormatVersion);
  const std::pair<const char*, QString> infoLines[] = {
      {"preview", QStringLiteral("%1 %2").arg(info.PreviewWidth).arg(info.PreviewHeight)},
      {"date", QString::number(info.DatePrint)},
      {"time", QString::number(info.TimePrint)},
      {"route", QString::number(info.RoutePrint)},
      {"stop-name", QString::number(info.StopNamePrint)},
      {"barcode", QString::number(info.BarcodePrint)},
      {"barcode-count", QString::number(info.BarcodeCount)},
      {"highest-route", QString::number(info.HighestRoute)},
      {"route-method", QString::number(info.BarcodeRouteMethod)},
      {"stop-range", QStringLiteral("%1 %2").arg(info.StopRangeFrom).arg(info.StopRangeTo)},
      {"company-switching", QString::number(info.CompanySwitching)},
  };
  // Catches a key added to the table but not here, which would produce files that
  // CheckInfoComplete refuses. It compares the counts alone; the names have to be kept equal by
  // hand.
  static_assert(std::size(infoLines) == kInfoKeyCount);
  for (const auto& [key, value] : infoLines)
    out += Latin(key) + QStringLiteral(" = ") + value + u'\n';
  // [comment] and [companies] may be absent for the reader, so they are left out when empty.
  if (!plugin.comment.isEmpty()) {
    const QString& comment = plugin.comment;

    out += QStringLiteral("\n[comment]\n") + comment + u'\n';
  }
  if (!plugin.companies.isEmpty()) {
    out += QStringLiteral("\n[companies]\n") + plugin.companies.join(u'\n') + u'\n';
  }
  // Written even without items, because Read refuses a file that lacks the section.
  out += QStringLiteral("\n[draw]\n");
  for (const DrawItem& item : plugin.items) {
    if (const auto* text = std::get_if<TextItem>(&item)) {
      // The numbers go in one by one, but the four strings go in through a single arg call. That
      // call replaces its markers in one pass, so a "%1" inside the ticket's own text is kept as
      // text instead of being filled in.
      out += QStringLiteral("text x=%1 y=%2 w=%3 h=%4 size=%5 weight=%6 align=%7 face=%8 text=%9\n")
                 .arg(text->x)
                 .arg(text->y)
                 .arg(text->w)
                 .arg(text->h)
                 .arg(text->size)
                 .arg(text->bold ? QStringLiteral("bold") : QStringLiteral("normal"),
                      NameOf(kAligns, &AlignEntry::align, text->align),
                      NameOf(kFaces, &FaceEntry::face, text->face), QuoteValue(text->text.source));
    } else if (const auto* line = std::get_if<LineItem>(&item)) {
      out += QStringLiteral("line x1=%1 y1=%2 x2=%3 y2=%4 width=%5\n")
                 .arg(line->x1)
                 .arg(line->y1)
                 .arg(line->x2)
                 .arg(line->y2)
                 .arg(line->width);
    } else if (const auto* box = std::get_if<BoxItem>(&item)) {
      out += QStringLiteral("box x=%1 y=%2 w=%3 h=%4 width=%5 fill=%6\n")
                 .arg(box->x)
                 .arg(box->y)
                 .arg(box->w)
                 .arg(box->h)
                 .arg(box->width)
                 .arg(box->filled ? QStringLiteral("yes") : QStringLiteral("no"));
    } else if (const auto* barcode = std::get_if<BarcodeItem>(&item)) {
      // The name and the data share one arg call for the same reason: percent signs in the data
      // must not be taken for markers.
      out += QStringLiteral("barcode x=%1 y=%2 w=%3 h=%4 symbology=%5 data=%6\n")
                 .arg(barcode->x)
                 .arg(barcode->y)
                 .arg(barcode->w)
                 .arg(barcode->h)
                 .arg(SymbologyName(barcode->symbology), QuoteValue(barcode->data.source));
    }
  }
  // UTF-8 is what DecodeText tries first, so the text comes back without the code page 932
  // fallback.
  return out.toUtf8();
}

}  // namespace ticket_plugin
