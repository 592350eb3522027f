// faretool dump and build: fare table files to TSV and from CSV.
#include <QBuffer>
#include <QCommandLineParser>
#include <QFile>
#include <algorithm>
#include <climits>
#include <cstdio>
#include <optional>
#include <utility>

#include "command_line.h"
#include "commands.h"
#include "csv.h"
#include "fare/fare_failure.h"
#include "fare/fare_file.h"
#include "platform/cp932.h"
#include "platform/file_open.h"
#include "platform/file_write.h"
#include "platform/text_encoding.h"
#include "platform/whole_number.h"

namespace faretool {
namespace {

// Tabs, line ends and backslashes in a name are written as \t, \n, \r and \\, and every other
// control character (NUL included) as \xHH, so a record stays one line of plain text.
QString EscapeTsv(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (const QChar c : text) {
    switch (c.unicode()) {
      case '\t':
        out += QStringLiteral("\\t");
        break;
      case '\n':
        out += QStringLiteral("\\n");
        break;
      case '\r':
        out += QStringLiteral("\\r");
        break;
      case '\\':
        out += QStringLiteral("\\\\");
        break;
      default:
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) {
          out += QStringLiteral("\\x") +
                 QString::number(c.unicode(), 16).toUpper().rightJustified(2, u'0');
        } else {
          out += c;
        }
    }
  }
  return out;
}

// A CSV field read as a number: empty is 0.
std::optional<int> ReadCsvNumber(const QString& field) {
  const QString number = field.trimmed();
  if (number.isEmpty()) return 0;
  // All of the field or nothing: "2\0" "10" is not 2.
  const std::optional<qint64> value = platform::ReadWholeNumber(number, INT_MIN, INT_MAX);
  return value ? std::optional<int>(static_cast<int>(*value)) : std::nullopt;
}

bool IsBlankOrComment(const CsvRow& row) {
  if (row.fields.size() == 1 && row.fields[0].trimmed().isEmpty()) return true;
  return !row.firstQuoted && row.fields[0].startsWith(QLatin1Char('#'));
}

// How standard input and output are named in messages.
const QString kStandardStream = QStringLiteral("-");
QString SourceName(const QString& path) {
  return path == kStandardStream ? QStringLiteral("standard input") : path;
}

// The bytes of an input file, or of standard input for "-"; nullopt after saying why not.
std::optional<QByteArray> ReadInput(const QString& command, const QString& path, qint64 maxBytes) {
  if (path == kStandardStream) {
    // A pipe gives its bytes in pieces: read to the end, never more than the limit and one byte.
    QByteArray bytes;
    char chunk[65536];
    while (bytes.size() <= maxBytes) {
      const size_t got = std::fread(chunk, 1, sizeof chunk, stdin);
      if (got == 0) break;
      bytes.append(chunk, static_cast<qsizetype>(got));
    }
    if (std::ferror(stdin) != 0) {
      PrintCommandError(command, QStringLiteral("standard input: the read failed"));
      return std::nullopt;
    }
    if (bytes.size() > maxBytes) {
      PrintCommandError(command,
                        QStringLiteral("standard input: more than %1 bytes").arg(maxBytes));
      return std::nullopt;
    }
    return bytes;
  }
  platform::ReadFile file = platform::ReadOutsideFile(path, maxBytes);
  if (!file.bytes) PrintCommandError(command, file.error.ToText());
  return file.bytes;
}

// A fare table source is a few hundred kilobytes at most (301 rows of 152 fields).
constexpr qint64 kMaxCsvBytes = 16 * 1024 * 1024;
// 301 records of 304 bytes and a name each, with room for long names.
constexpr qint64 kMaxTableBytes = 64 * 1024 * 1024;

// A row with a single field, where a stop needs its name and its ticket number: the file is
// usually separated by something other than commas.
std::optional<QString> SeparatorHint(const CsvRow& row) {
  if (row.fields.size() >= 2) return std::nullopt;
  QString hint = QStringLiteral(
      "one field only; a stop needs its name and its ticket number, separated by commas");
  if (row.fields[0].contains(QLatin1Char('\t'))) {
    hint += QStringLiteral(
        " (this line is separated by tabs: save the file as comma-separated "
        "CSV)");
  } else if (row.fields[0].contains(QLatin1Char(';'))) {
    hint += QStringLiteral(
        " (this line is separated by semicolons: save the file as "
        "comma-separated CSV)");
  }
  return hint;
}

// Where a row of the CSV is wrong, and how: its line and its 1-based column as the field.
platform::FileError RowError(const CsvRow& row, int column, const QString& what) {
  return platform::LineError(QString(), row.line, QStringLiteral("column %1").arg(column), what);
}

struct RowResult {
  fare::FareRecord record;
  std::optional<platform::FileError> error;
};

// A row with more values than a record holds, or one row more than a table holds.
std::optional<platform::FileError> RowDoesNotFit(const CsvRow& row, qsizetype rowsBefore) {
  if (row.fields.size() > fare::DataIo::kFieldCount) {
    return RowError(row, fare::DataIo::kFieldCount + 1,
                    QStringLiteral("more than %1 values").arg(fare::FareRecord::kFareCount));
  }
  if (rowsBefore == fare::DataIo::kRowCount) {
    return RowError(row, 1, QStringLiteral("more than %1 rows").arg(fare::DataIo::kRowCount));
  }
  return std::nullopt;
}

// One CSV row that fits (see RowDoesNotFit) as a fare record: stop name, ticket number, then the
// values; missing values are 0.
RowResult RecordOfRow(const CsvRow& row) {
  RowResult result;
  const auto fail = [&](int column, const QString& what) {
    result.error = RowError(row, column, what);
    return result;
  };
  fare::FareRecord& record = result.record;
  record.StopName = row.fields[0];
  if (const qsizetype bad = cp932::FirstUnencodable(record.StopName); bad >= 0) {
    return fail(1, QStringLiteral("the stop name \"%1\" has a character that code page 932 "
                                  "cannot hold: %2")
                       .arg(record.StopName, DescribeCharacter(record.StopName, bad)));
  }
  if (cp932::Encode(record.StopName).size() > 0xFFFF) {
    return fail(1, QStringLiteral("the stop name is longer than 65535 bytes"));
  }
  const qsizetype fields = std::min<qsizetype>(row.fields.size(), fare::DataIo::kFieldCount);
  for (qsizetype c = 1; c < fields; ++c) {
    const std::optional<int> value = ReadCsvNumber(row.fields[c]);
    if (!value || *value < kInt16Min || *value > kInt16Max) {
      return fail(static_cast<int>(c + 1),
                  QStringLiteral("\"%1\" is not a whole number from -32768 to 32767")
                      .arg(EscapeTsv(row.fields[c])));
    }
    if (c == 1) {
      record.SeiriNum = static_cast<qint16>(*value);
    } else {
      record.Fare[static_cast<size_t>(c - 2)] = static_cast<qint16>(*value);
    }
  }
  return result;
}

int FailBuildRow(const QString& source, platform::FileError error) {
  error.file = source;
  PrintCommandError(QStringLiteral("build"), error.ToText());
  return 1;
}

void FailBuild(const QString& message) { PrintCommandError(QStringLiteral("build"), message); }

// The source as UTF-8 (with or without a byte-order mark) or, when it is not UTF-8 but is code
// page 932 as spreadsheets save it, as Shift_JIS with a notice.
bool ReadCsvSource(const QString& source, QList<CsvRow>& rows) {
  const std::optional<QByteArray> bytes = ReadInput(QStringLiteral("build"), source, kMaxCsvBytes);
  if (!bytes) return false;
  const textencoding::DecodedText text = textencoding::DecodeUtf8OrCp932(*bytes);
  if (!text.ok()) {
    FailBuild(QStringLiteral("%1: line %2, byte offset %3: neither UTF-8 nor Shift_JIS (code page "
                             "932) text")
                  .arg(SourceName(source))
                  .arg(text.badLine)
                  .arg(text.badOffset));
    return false;
  }
  if (text.encoding == textencoding::Encoding::Cp932) {
    FailBuild(
        QStringLiteral("%1: not UTF-8; read as Shift_JIS (code page 932)").arg(SourceName(source)));
  }
  QString error;
  if (!ParseCsv(text.text, rows, error)) {
    FailBuild(QStringLiteral("%1: %2").arg(SourceName(source), error));
    return false;
  }
  return true;
}

// The records of the CSV's rows, skipping blank lines, comments and a header; the exit code of
// the first bad row, or 0.
int RecordsOfRows(const QString& source, const QList<CsvRow>& rows,
                  QList<fare::FareRecord>& records) {
  bool first = true;
  for (const CsvRow& row : rows) {
    if (IsBlankOrComment(row)) continue;
    // A first row whose ticket number is not a number is the header.
    if (std::exchange(first, false) && row.fields.size() > 1 && !ReadCsvNumber(row.fields[1])) {
      continue;
    }
    if (const auto hint = SeparatorHint(row)) {
      return FailBuildRow(SourceName(source), RowError(row, 2, *hint));
    }
    if (const auto misfit = RowDoesNotFit(row, records.size())) {
      return FailBuildRow(SourceName(source), *misfit);
    }
    const RowResult result = RecordOfRow(row);
    if (result.error) return FailBuildRow(SourceName(source), *result.error);
    records << result.record;
  }
  if (records.isEmpty()) {
    FailBuild(
        QStringLiteral("%1: no rows (a fare table needs at least one)").arg(SourceName(source)));
    return 1;
  }
  return 0;
}

// Written through the platform's writer, so a failure never leaves half a table behind; "-" is
// standard output.
bool WriteTableFile(const QString& target, const QList<fare::FareRecord>& records) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  try {
    fare::WriteFareFile(buffer, records);
  } catch (const fare::FareFailure& failure) {
    FailBuild(QStringLiteral("%1: %2").arg(target, failure.description()));
    return false;
  }
  if (target == kStandardStream) {
    const QByteArray& bytes = buffer.data();
    if (std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout) !=
            static_cast<size_t>(bytes.size()) ||
        std::fflush(stdout) != 0) {
      FailBuild(QStringLiteral("standard output: the table could not be written"));
      return false;
    }
    return true;
  }
  if (const std::optional<platform::FileError> error =
          platform::WriteOutsideFile(target, buffer.data())) {
    FailBuild(error->ToText());
    return false;
  }
  return true;
}

// Parses the words of a subcommand that takes `positionalCount` file names; -1 to go on, else the
// exit code.
int ParseOrExit(QCommandLineParser& parser, const QString& command, const QString& usage,
                const QStringList& arguments, qsizetype positionalCount) {
  parser.addHelpOption();
  if (const int code = ParseCommandWords(parser, command, usage, arguments); code >= 0) return code;
  if (parser.positionalArguments().size() != positionalCount) {
    PrintCommandError(command, QStringLiteral("%1 (see 'faretool %2 --help')").arg(usage, command));
    return 2;
  }
  return -1;
}

}  // namespace

int RunDump(const QStringList& arguments) {
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral(
      "Prints a fare table file (.hy3) as UTF-8 text, one line per record.\n"
      "Without --csv: tab-separated row, stop name, ticket number, then values 1 to 150;\n"
      "tabs, line ends and backslashes in names are written as \\t, \\n, \\r and \\\\,\n"
      "other control characters as \\xHH (NUL as \\x00).\n"
      "With --csv: the CSV that 'faretool build' reads back into the same file."));
  parser.addPositionalArgument(QStringLiteral("FILE.hy3"),
                               QStringLiteral("The fare table file (- reads standard input)."));
  parser.addOption({QStringLiteral("csv"),
                    QStringLiteral("Print the source CSV of the table: stop name, ticket number, "
                                   "values 1 to 150.")});
  if (const int code =
          ParseOrExit(parser, QStringLiteral("dump"),
                      QStringLiteral("Usage: faretool dump [--csv] FILE.hy3"), arguments, 1);
      code >= 0)
    return code;

  const QString fileName = parser.positionalArguments().at(0);
  const std::optional<QByteArray> bytes =
      ReadInput(QStringLiteral("dump"), fileName, kMaxTableBytes);
  if (!bytes) return 1;
  QBuffer file;
  file.setData(*bytes);
  file.open(QIODevice::ReadOnly);
  QList<fare::FareRecord> records;
  try {
    records = fare::ReadFareFile(file, fare::DataIo::kRowCount, SourceName(fileName));
  } catch (const fare::FareFileFailure& failure) {
    platform::FileError error = failure.error();
    error.message = QStringLiteral("not a valid fare table: ") + error.message;
    PrintCommandError(QStringLiteral("dump"), error.ToText());
    return 1;
  }

  const bool csv = parser.isSet(QStringLiteral("csv"));
  QByteArray out;
  for (qsizetype r = 0; r < records.size(); ++r) {
    const fare::FareRecord& record = records[r];
    const QChar separator = csv ? QLatin1Char(',') : QLatin1Char('\t');
    QString line = csv ? CsvField(record.StopName)
                       : QString::number(r + 1) + separator + EscapeTsv(record.StopName);
    line += separator + QString::number(record.SeiriNum);
    for (qint16 value : record.Fare) line += separator + QString::number(value);
    out += line.toUtf8() + '\n';
  }
  std::fwrite(out.constData(), 1, static_cast<size_t>(out.size()), stdout);
  return 0;
}

int RunBuild(const QStringList& arguments) {
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral(
      "Writes a fare table file (.hy3, names in code page 932) from a CSV.\n"
      "The CSV is UTF-8 (with or without a byte-order mark), or Shift_JIS as spreadsheets\n"
      "save it (said in one line). Fields are separated by commas.\n"
      "Columns: stop name, ticket number, then up to 150 values; missing values are 0.\n"
      "Lines starting with # are comments; a first row whose ticket number is not a number is\n"
      "a header. At most 301 rows; every number must lie in -32768..32767."));
  parser.addPositionalArgument(QStringLiteral("TABLE.csv"),
                               QStringLiteral("The source (- reads standard input)."));
  parser.addPositionalArgument(QStringLiteral("OUT.hy3"),
                               QStringLiteral("The file to write (- writes standard output)."));
  if (const int code =
          ParseOrExit(parser, QStringLiteral("build"),
                      QStringLiteral("Usage: faretool build TABLE.csv OUT.hy3"), arguments, 2);
      code >= 0)
    return code;

  const QString source = parser.positionalArguments().at(0);
  const QString target = parser.positionalArguments().at(1);
  QList<CsvRow> rows;
  if (!ReadCsvSource(source, rows)) return 1;
  QList<fare::FareRecord> records;
  if (const int code = RecordsOfRows(source, rows, records); code != 0) return code;
  if (records.size() == 1) {
    // Such a file is still a valid table (dump reads it), so it is written as asked.
    FailBuild(QStringLiteral("warning: %1: only one row; route setting always rejects a "
                             "table of one row, since the start section must be below "
                             "the number of rows")
                  .arg(SourceName(source)));
  }
  return WriteTableFile(target, records) ? 0 : 1;
}

}  // namespace faretool
