// faretool dump and build: fare table files to TSV and from CSV.
#include <QCommandLineParser>
#include <QFile>
#include <QSaveFile>
#include <QTextStream>
#include <cstdio>

#include "command_line.h"
#include "commands.h"
#include "csv.h"
#include "fare/fare_failure.h"
#include "fare/fare_file.h"
#include "platform/cp932.h"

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
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) {
    PrintCommandError(QStringLiteral("dump"),
                      QStringLiteral("%1: %2").arg(fileName, file.errorString()));
    return 1;
  }
  QList<fare::FareRecord> records;
  try {
    records = fare::ReadFareFile(file);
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
  QFile in(source);
  if (!in.open(QIODevice::ReadOnly)) {
    PrintCommandError(QStringLiteral("build"),
                      QStringLiteral("%1: %2").arg(source, in.errorString()));
    return 1;
  }
  QList<CsvRow> rows;
  QString error;
  if (!ParseCsv(QString::fromUtf8(in.readAll()), rows, error)) {
    PrintCommandError(QStringLiteral("build"), QStringLiteral("%1: %2").arg(source, error));
    return 1;
  }

  auto fail = [&](const CsvRow& row, int column, const QString& what) {
    PrintCommandError(QStringLiteral("build"), QStringLiteral("%1: line %2, column %3: %4")
                                                   .arg(source)
                                                   .arg(row.line)
                                                   .arg(column)
                                                   .arg(what));
    return 1;
  };
  auto readNumber = [](const QString& text, bool& ok) -> int {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
      ok = true;
      return 0;
    }
    return trimmed.toInt(&ok);
  };

  QList<fare::FareRecord> records;
  bool first = true;
  for (const CsvRow& row : rows) {
    if (row.fields.size() == 1 && row.fields[0].trimmed().isEmpty()) continue;  // blank line
    if (row.fields[0].startsWith(QLatin1Char('#'))) continue;
    bool ok = false;
    if (first && row.fields.size() > 1) {
      readNumber(row.fields[1], ok);
      first = false;
      if (!ok) continue;  // the header
    }
    first = false;
    if (row.fields.size() > fare::DataIo::kFieldCount) {
      return fail(row, fare::DataIo::kFieldCount + 1,
                  QStringLiteral("more than %1 values").arg(fare::FareRecord::kFareCount));
    }
    if (records.size() == fare::DataIo::kRowCount) {
      return fail(row, 1, QStringLiteral("more than %1 rows").arg(fare::DataIo::kRowCount));
    }
    fare::FareRecord record;
    record.StopName = row.fields[0];
    if (const qsizetype bad = cp932::FirstUnencodable(record.StopName); bad >= 0) {
      return fail(row, 1,
                  QStringLiteral("the stop name \"%1\" has a character that code page 932 "
                                 "cannot hold: %2")
                      .arg(record.StopName, DescribeCharacter(record.StopName, bad)));
    }
    if (cp932::Encode(record.StopName).size() > 0xFFFF) {
      return fail(row, 1, QStringLiteral("the stop name is longer than 65535 bytes"));
    }
    for (qsizetype c = 1; c < row.fields.size(); ++c) {
      const int value = readNumber(row.fields[c], ok);
      if (!ok || value < -32768 || value > 32767) {
        return fail(
            row, static_cast<int>(c + 1),
            QStringLiteral("\"%1\" is not a whole number from -32768 to 32767").arg(row.fields[c]));
      }
      if (c == 1) {
        record.SeiriNum = static_cast<qint16>(value);
      } else {
        record.Fare[static_cast<size_t>(c - 2)] = static_cast<qint16>(value);
      }
    }
    records << record;
  }
  if (records.isEmpty()) {
    PrintCommandError(QStringLiteral("build"),
                      QStringLiteral("%1: no rows (a fare table needs at least one)").arg(source));
    return 1;
  }
  if (records.size() == 1) {
    // Such a file is still a valid table (dump reads it), so it is written as asked.
    PrintCommandError(QStringLiteral("build"),
                      QStringLiteral("warning: %1: only one row; route setting always rejects a "
                                     "table of one row, since the start section must be below "
                                     "the number of rows")
                          .arg(source));
  }

  // Written through a temporary file, so a failure never leaves half a table behind.
  QSaveFile out(target);
  if (!out.open(QIODevice::WriteOnly)) {
    PrintCommandError(QStringLiteral("build"),
                      QStringLiteral("%1: %2").arg(target, out.errorString()));
    return 1;
  }
  try {
    fare::WriteFareFile(out, records);
  } catch (const fare::FareFailure& failure) {
    PrintCommandError(QStringLiteral("build"),
                      QStringLiteral("%1: %2").arg(target, failure.description()));
    return 1;
  }
  if (!out.commit()) {
    PrintCommandError(QStringLiteral("build"),
                      QStringLiteral("%1: %2").arg(target, out.errorString()));
    return 1;
  }
  return 0;
}

}  // namespace faretool
