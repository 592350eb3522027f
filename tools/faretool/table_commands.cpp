// faretool dump and build: fare table files to TSV and from CSV.
#include <QBuffer>
#include <QCommandLineParser>
#include <QTextStream>
#include <algorithm>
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

namespace faretool {
namespace {

// The most a table's CSV source may be: 301 rows of the longest names and every value, and more.
constexpr qint64 kMaxTableSourceBytes = 64 * 1024 * 1024;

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
  if (field.trimmed().isEmpty()) return 0;
  bool ok = false;
  const int number = field.trimmed().toInt(&ok);
  return ok ? std::optional<int>(number) : std::nullopt;
}

bool IsBlankOrComment(const CsvRow& row) {
  if (row.fields.size() == 1 && row.fields[0].trimmed().isEmpty()) return true;
  return row.fields[0].startsWith(QLatin1Char('#'));
}

// Where a row of the CSV is wrong, and how.
struct RowError {
  int line;
  int column;
  QString what;
};

struct RowResult {
  fare::FareRecord record;
  std::optional<RowError> error;
};

// A row with more values than a record holds, or one row more than a table holds.
std::optional<RowError> RowDoesNotFit(const CsvRow& row, qsizetype rowsBefore) {
  if (row.fields.size() > fare::DataIo::kFieldCount) {
    return RowError{row.line, fare::DataIo::kFieldCount + 1,
                    QStringLiteral("more than %1 values").arg(fare::FareRecord::kFareCount)};
  }
  if (rowsBefore == fare::DataIo::kRowCount) {
    return RowError{row.line, 1, QStringLiteral("more than %1 rows").arg(fare::DataIo::kRowCount)};
  }
  return std::nullopt;
}

// One CSV row that fits (see RowDoesNotFit) as a fare record: stop name, ticket number, then the
// values; missing values are 0.
RowResult RecordOfRow(const CsvRow& row) {
  RowResult result;
  const auto fail = [&](int column, const QString& what) {
    result.error = RowError{row.line, column, what};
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
      return fail(
          static_cast<int>(c + 1),
          QStringLiteral("\"%1\" is not a whole number from -32768 to 32767").arg(row.fields[c]));
    }
    if (c == 1) {
      record.SeiriNum = static_cast<qint16>(*value);
    } else {
      record.Fare[static_cast<size_t>(c - 2)] = static_cast<qint16>(*value);
    }
  }
  return result;
}

int FailBuildRow(const QString& source, const RowError& error) {
  PrintCommandError(QStringLiteral("build"), QStringLiteral("%1: line %2, column %3: %4")
                                                 .arg(source)
                                                 .arg(error.line)
                                                 .arg(error.column)
                                                 .arg(error.what));
  return 1;
}

void FailBuild(const QString& message) { PrintCommandError(QStringLiteral("build"), message); }

bool ReadCsvSource(const QString& source, QList<CsvRow>& rows) {
  const platform::ReadFile in = platform::ReadOutsideFile(source, kMaxTableSourceBytes);
  if (!in.bytes) {
    FailBuild(in.error.ToText());
    return false;
  }
  QString error;
  if (!ParseCsv(QString::fromUtf8(*in.bytes), rows, error)) {
    FailBuild(QStringLiteral("%1: %2").arg(source, error));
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
    if (const auto misfit = RowDoesNotFit(row, records.size())) {
      return FailBuildRow(source, *misfit);
    }
    const RowResult result = RecordOfRow(row);
    if (result.error) return FailBuildRow(source, *result.error);
    records << result.record;
  }
  if (records.isEmpty()) {
    FailBuild(QStringLiteral("%1: no rows (a fare table needs at least one)").arg(source));
    return 1;
  }
  return 0;
}

// Written through the one writer, so a failure never leaves half a table or an empty one behind.
bool WriteTableFile(const QString& target, const QList<fare::FareRecord>& records) {
  QByteArray bytes;
  try {
    bytes = fare::FareFileBytes(records);
  } catch (const fare::FareFailure& failure) {
    FailBuild(QStringLiteral("%1: %2").arg(target, failure.description()));
    return false;
  }
  return WriteCommandOutput(QStringLiteral("build"), target, bytes);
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
      "Prints a fare table file (.hy3) as UTF-8 tab-separated text, one line per record:\n"
      "row, stop name, ticket number, then values 1 to 150.\n"
      "Tabs, line ends and backslashes in names are written as \\t, \\n, \\r and \\\\,\n"
      "other control characters as \\xHH (NUL as \\x00)."));
  parser.addPositionalArgument(QStringLiteral("FILE.hy3"), QStringLiteral("The fare table file."));
  if (const int code = ParseOrExit(parser, QStringLiteral("dump"),
                                   QStringLiteral("Usage: faretool dump FILE.hy3"), arguments, 1);
      code >= 0)
    return code;

  const QString fileName = parser.positionalArguments().at(0);
  platform::ReadFile file = platform::ReadOutsideFile(fileName, fare::kMaxFareFileBytes);
  if (!file.bytes) {
    PrintCommandError(QStringLiteral("dump"), file.error.ToText());
    return 1;
  }
  QBuffer buffer(&*file.bytes);
  buffer.open(QIODevice::ReadOnly);
  QList<fare::FareRecord> records;
  try {
    records = fare::ReadFareFile(buffer);
  } catch (const fare::FareFailure& failure) {
    PrintCommandError(
        QStringLiteral("dump"),
        QStringLiteral("%1: not a valid fare table: %2").arg(fileName, failure.description()));
    return 1;
  }

  QByteArray out;
  for (qsizetype r = 0; r < records.size(); ++r) {
    const fare::FareRecord& record = records[r];
    QString line = QString::number(r + 1) + QLatin1Char('\t') + EscapeTsv(record.StopName) +
                   QLatin1Char('\t') + QString::number(record.SeiriNum);
    for (qint16 value : record.Fare) line += QLatin1Char('\t') + QString::number(value);
    out += line.toUtf8() + '\n';
  }
  std::fwrite(out.constData(), 1, static_cast<size_t>(out.size()), stdout);
  return 0;
}

int RunBuild(const QStringList& arguments) {
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral(
      "Writes a fare table file (.hy3, names in code page 932) from a UTF-8 CSV.\n"
      "Columns: stop name, ticket number, then up to 150 values; missing values are 0.\n"
      "Lines starting with # are comments; a first row whose ticket number is not a number is\n"
      "a header. At most 301 rows; every number must lie in -32768..32767."));
  parser.addPositionalArgument(QStringLiteral("TABLE.csv"), QStringLiteral("The UTF-8 source."));
  parser.addPositionalArgument(QStringLiteral("OUT.hy3"), QStringLiteral("The file to write."));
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
                  .arg(source));
  }
  return WriteTableFile(target, records) ? 0 : 1;
}

}  // namespace faretool
