// Announcement and reading-override files: the field rules, the reader and the writer.
#include "tape_file/tape_file.h"

#include <limits>

#include "platform/cp932.h"
#include "platform/file_open.h"
#include "platform/text_encoding.h"
#include "platform/whole_number.h"

namespace tape_file {
namespace {

constexpr QChar kQuote = QLatin1Char('"');
constexpr QChar kComma = QLatin1Char(',');

// Only the ASCII space and tab count: an ideographic space is kept as part of a field.
bool IsBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

// One line split into its fields by the shared quoting rules. A line of nothing but blanks has
// no field.
QStringList SplitFields(QStringView line) {
  QStringList fields;
  qsizetype i = 0;
  const qsizetype n = line.size();
  bool any = false;
  // The loop below appends a field before it can stop, so without this test a blank line would
  // give one empty field and shift the threes that ReadTapeFile counts.
  for (QChar c : line) any = any || !IsBlank(c);
  if (!any) return fields;
  // Each pass takes one field and leaves i on the comma after it or at the end of the line. For
  // example, a , "b""c"x, gives three fields: a, then b"c, then an empty one.
  while (true) {
    while (i < n && IsBlank(line[i])) ++i;
    QString field;
    if (i < n && line[i] == kQuote) {
      ++i;
      while (i < n) {
        if (line[i] == kQuote) {
          // The doubled quote has to be looked for before the quote is taken as the closing one.
          // Both characters are stepped over, so the second cannot end the field.
          if (i + 1 < n && line[i + 1] == kQuote) {
            field += kQuote;
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        field += line[i++];
      }
      while (i < n && line[i] != kComma) ++i;  // text after the closing quote is ignored
    } else {
      const qsizetype start = i;
      while (i < n && line[i] != kComma) ++i;
      // Only unquoted fields lose their trailing blanks; a quoted field keeps the blanks between
      // its quotes. The bound at start lets an empty field, as between two commas, come out empty.
      qsizetype end = i;
      while (end > start && IsBlank(line[end - 1])) --end;
      field = line.mid(start, end - start).toString();
    }
    fields << field;
    // The test comes before the comma is stepped over. With "a," i is 1 on the comma, moves to 2,
    // and the next pass appends the empty field and stops here.
    if (i >= n) break;
    ++i;  // the comma; a comma at the very end gives one more, empty, field
  }
  return fields;
}

// The text is a view into the string given to SplitLines, so that string must stay alive and
// unchanged while the lines are in use. Both readers keep it in a local variable for this.
struct Line {
  int number = 0;
  QStringView text;
};

// The lines of the text; an empty tail after the final line end is not a line.
QList<Line> SplitLines(const QString& text) {
  QList<Line> lines;
  qsizetype start = 0;
  int number = 1;
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = text[i];
    if (c != QLatin1Char('\r') && c != QLatin1Char('\n')) continue;
    // An empty line is recorded too, since ReadTapeFile takes its record count from the number of
    // lines and errors quote these numbers.
    lines.append({number++, QStringView(text).mid(start, i - start)});
    if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n')) ++i;
    start = i + 1;
  }
  if (start < n) lines.append({number, QStringView(text).mid(start)});
  return lines;
}

// Decodes code page 932, or UTF-8 when the bytes are not code page 932 but are UTF-8; the line and
// byte offset of the first byte that is neither.
std::optional<platform::FileError> DecodeStrict(const QByteArray& bytes, QString& text) {
  textencoding::DecodedText decoded = textencoding::DecodeCp932OrUtf8(bytes);
  // The text is handed over even when decoding failed, so callers must look at the returned error
  // before using it.
  text = std::move(decoded.text);
  if (decoded.ok()) return std::nullopt;
  // The path stays empty here because only bytes are known; ReadFileAt fills it in.
  platform::FileError error =
      platform::OffsetError(QString(), decoded.badOffset, QString(),
                            QStringLiteral("a byte that is not code page 932 (nor UTF-8)"));
  error.line = decoded.badLine;
  return error;
}

// A fault at a line, in a field that the words name when it is not empty.
platform::FileError AtLine(int line, const QString& field, const QString& message) {
  platform::FileError error = platform::LineError(QString(), line, field, message);
  error.messageNamesField = !field.isEmpty();
  return error;
}

// Returns false without touching the value when the field is no flag. Blanks around the digits are
// dropped even when they stood inside quotes, and a field left empty by that reads as 0.
bool ParseFlag(const QString& field, qint16& value) {
  const QString digits = field.trimmed();
  if (digits.isEmpty()) {
    value = 0;
    return true;
  }
  // The limits passed are those of qint16, which is what lets the cast below narrow the number
  // without loss.
  const std::optional<qint64> number = platform::ReadWholeNumber(
      digits, std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max());
  if (!number) return false;
  value = static_cast<qint16>(*number);
  return true;
}

// Tests one UTF-16 unit at a time. Besides the two kana blocks it takes the comma U+3001, the full
// stop U+3002 and the ideographic space U+3000. Kanji, Latin letters and half-width katakana are
// refused.
bool IsReadingCharacter(QChar c) {
  const char16_t u = c.unicode();
  return (u >= 0x3041 && u <= 0x309F)     // hiragana and its marks
         || (u >= 0x30A0 && u <= 0x30FF)  // katakana, the middle dot and the long-vowel mark
         || u == 0x3001 || u == 0x3002 || u == 0x3000 || IsBlank(c);
}

// The file at `path` read by `read`, any error naming the file.
template <typename Contents>
Contents ReadFileAt(const QString& path, Contents (*read)(const QByteArray&)) {
  // Contents is deduced from the reader passed in and needs only an error member that holds a
  // file. The path is set last so that it covers both a file that could not be opened and one
  // whose bytes were refused.
  Contents result;
  platform::ReadFile file = platform::ReadOutsideFile(path, kMaxTapeFileBytes);
  if (file.bytes) {
    result = read(*file.bytes);
  } else {
    result.error = file.error;
  }
  if (result.error) result.error->file = path;
  return result;
}

// A text as one quoted field on one line.
QString QuotedField(QString text) {
  // CR LF is replaced first so that it becomes one blank; the two single replacements alone would
  // make two.
  text.replace(QLatin1String("\r\n"), QLatin1String(" "));
  text.replace(QLatin1Char('\r'), QLatin1Char(' '));
  text.replace(QLatin1Char('\n'), QLatin1Char(' '));
  // Quotes are doubled before the outer pair is added, or that pair would be doubled as well. The
  // text a"b comes out as "a""b", which SplitFields turns back into a"b.
  text.replace(kQuote, QLatin1String("\"\""));
  return kQuote + text + kQuote;
}

// Gives the path up to and including the number, or an empty string when the route is not all
// digits. The number stays text throughout, so its length cannot overflow an integer.
QString RouteFileBase(const QString& folder, const QString& routeNumber) {
  QString digits = routeNumber.trimmed();
  if (digits.isEmpty()) return {};
  for (QChar c : digits) {
    // The comparison admits ASCII digits only; QChar::isDigit would also accept full-width ones,
    // which would then end up in the file name.
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return {};
  }
  // Stopping one short of the end keeps the last digit, so "000" gives "0" and not an empty name.
  qsizetype first = 0;
  while (first < digits.size() - 1 && digits[first] == QLatin1Char('0')) ++first;
  QString path = folder;
  if (!path.isEmpty() && !path.endsWith(QLatin1Char('/')) && !path.endsWith(QLatin1Char('\\'))) {
    path += QLatin1Char('/');
  }
  return path + digits.mid(first);
}

}  // namespace

// Decodes, splits into lines, then fills the records field by field. On failure the records may be
// partly filled, so they mean something only when ok() is true.
TapeFileContents ReadTapeFile(const QByteArray& bytes) {
  TapeFileContents result;
  QString text;
  if ((result.error = DecodeStrict(bytes, text))) return result;
  const QList<Line> lines = SplitLines(text);
  if (lines.isEmpty()) {
    result.error = platform::WholeFileError(QString(), QStringLiteral("the file is empty"));
    return result;
  }
  result.lineCount = static_cast<qint32>(lines.size());
  // One record is made for each line before any field is read. With three lines of which the
  // second is blank, records 0 and 1 are filled and record 2 keeps its empty text and zero flags.
  result.records.resize(lines.size());

  // Fields flow from line to line in threes, as they are read in file order.
  qsizetype recordIndex = 0;
  int fieldInRecord = 0;
  // The line on which the current record began, kept because a record may run over several lines
  // and the check after the loop reports where the unfinished one started.
  int recordLine = 0;
  for (const Line& line : lines) {
    for (const QString& field : SplitFields(line.text)) {
      if (fieldInRecord == 0) {
        // Reached when lines hold more than three fields: a single line a,1,0,b,1,0 has room for
        // one record, so the field b is refused here before it is stored.
        if (recordIndex >= result.records.size()) {
          result.error = AtLine(line.number, QString(), QStringLiteral("more records than lines"));
          return result;
        }
        recordLine = line.number;
      }
      TapeRecord& record = result.records[recordIndex];
      if (fieldInRecord == 0) {
        record.text = field;
      } else {
        qint16& flag = fieldInRecord == 1 ? record.stepFlag : record.soundFlag;
        if (!ParseFlag(field, flag)) {
          const QString name =
              fieldInRecord == 1 ? QStringLiteral("step flag") : QStringLiteral("sound flag");
          result.error = AtLine(line.number, name,
                                QStringLiteral("%1 '%2' is not a whole number from -32768 to 32767")
                                    .arg(name, field));
          return result;
        }
      }
      if (++fieldInRecord == 3) {
        fieldInRecord = 0;
        ++recordIndex;
      }
    }
  }
  // A count of 1 or 2 left over means that the fields ran out inside a record.
  if (fieldInRecord != 0) {
    result.error = AtLine(recordLine, QString(),
                          QStringLiteral("the last record has fewer than three fields"));
    return result;
  }
  // A file of blank lines gets this far: it has lines, so it is not empty, but none of them gave a
  // field.
  if (recordIndex == 0) {
    result.error = platform::WholeFileError(QString(), QStringLiteral("the file holds no record"));
  }
  return result;
}

TapeFileContents ReadTapeFileAt(const QString& path) { return ReadFileAt(path, ReadTapeFile); }

ReadingFileContents ReadReadingFile(const QByteArray& bytes) {
  ReadingFileContents result;
  QString text;
  if ((result.error = DecodeStrict(bytes, text))) return result;
  for (const Line& line : SplitLines(text)) {
    const QStringList fields = SplitFields(line.text);
    if (fields.isEmpty()) continue;
    // Drops the pairs already read, so a failed file never yields part of its overrides.
    auto fail = [&](const QString& field, const QString& why) {
      result.error = AtLine(line.number, field, why);
      result.overrides.clear();
      return result;
    };
    // A comma at the end counts as a further field, so "a,b," has three and is refused.
    if (fields.size() != 2) {
      return fail(QString(), QStringLiteral("a line needs two fields, written,reading"));
    }
    const QString written = QStringLiteral("written");
    const QString reading = QStringLiteral("reading");
    if (fields[0].isEmpty()) return fail(written, QStringLiteral("the written form is empty"));
    // Trimming catches a reading of quoted blanks or ideographic spaces, which would pass the
    // character test below.
    if (fields[1].trimmed().isEmpty()) return fail(reading, QStringLiteral("the reading is empty"));
    for (QChar c : fields[1]) {
      if (!IsReadingCharacter(c)) {
        return fail(reading,
                    QStringLiteral("the reading '%1' is not katakana or hiragana").arg(fields[1]));
      }
    }
    // Pairs keep the order of the file and repeated written forms are not merged.
    result.overrides.append({fields[0], fields[1]});
  }
  return result;
}

ReadingFileContents ReadReadingFileAt(const QString& path) {
  return ReadFileAt(path, ReadReadingFile);
}

// Quoting every text keeps commas and outer blanks intact, and an empty text still takes up its
// field as "", so each line reads back as three fields.
QByteArray EncodeTapeFile(const QList<TapeRecord>& records) {
  QString text;
  for (const TapeRecord& record : records) {
    text += QuotedField(record.text) + kComma + QString::number(record.stepFlag) + kComma +
            QString::number(record.soundFlag) + QLatin1String("\r\n");
  }
  return cp932::Encode(text);
}

// Nothing is checked here: the rules of ReadReadingFile on empty forms and allowed characters must
// already hold for the pairs, or the file will not read back.
QByteArray EncodeReadingFile(const QList<ReadingOverride>& overrides) {
  QString text;
  for (const ReadingOverride& entry : overrides) {
    text +=
        QuotedField(entry.written) + kComma + QuotedField(entry.reading) + QLatin1String("\r\n");
  }
  return cp932::Encode(text);
}

QString TapeFilePath(const QString& folder, const QString& routeNumber) {
  const QString base = RouteFileBase(folder, routeNumber);
  // Without the test a route that is not a number would give plain "tp.csv", a usable name. Folder
  // "a" and route "00012" give "a/12tp.csv".
  return base.isEmpty() ? base : base + QStringLiteral("tp.csv");
}

QString ReadingFilePath(const QString& folder, const QString& routeNumber) {
  const QString base = RouteFileBase(folder, routeNumber);
  return base.isEmpty() ? base : base + QStringLiteral("yomi.csv");
}

}  // namespace tape_file
