// The subcommands' shared parsing: their errors and their help look alike.
#include "command_line.h"

#include <QBuffer>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/file_write.h"

namespace faretool {

// Gives the subcommands one way to read their words, check values, report errors and write output.
// ParseCommandWords comes first and either ends the command with an exit code or lets it go on.
// The value readers refuse bad input with nullopt or false, and those given a command name also
// print the reason, so their callers need not. Errors go to stderr; help, and output for the path
// "-", go to stdout.
bool WriteCommandOutput(const QString& command, const QString& path, const QByteArray& bytes) {
  if (path == QLatin1String("-")) {
    const auto size = static_cast<size_t>(bytes.size());
    // fwrite may only fill the stream's buffer, so a full disk can first show at fflush; without
    // the flush, lost output would count as success.
    if (std::fwrite(bytes.constData(), 1, size, stdout) != size || std::fflush(stdout) != 0) {
      PrintCommandError(command,
                        QStringLiteral("standard output: the output could not be written"));
      return false;
    }
    return true;
  }
  if (const auto error = platform::WriteOutsideFile(path, bytes)) {
    PrintCommandError(command, error->ToText());
    return false;
  }
  return true;
}

QByteArray PngBytes(QImage image) {
  // The image is taken by value, so resetting the ratio here leaves the caller's image with its
  // own.
  image.setDevicePixelRatio(1.0);
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return buffer.data();
}

void PrintCommandError(const QString& command, const QString& message) {
  std::fprintf(stderr, "faretool %s: %s\n", command.toUtf8().constData(),
               message.toUtf8().constData());
}

std::optional<int> ReadBoundedInt(const QString& text, int minimum, int maximum) {
  bool ok = false;
  // Read as 64 bits and compared before narrowing: 3000000000 is refused by the range instead of
  // wrapping into an int. A text too long even for 64 bits clears `ok`.
  const qlonglong number = text.trimmed().toLongLong(&ok);
  if (!ok || number < minimum || number > maximum) return std::nullopt;
  return static_cast<int>(number);
}

std::optional<int> ParseBoundedIntOption(const QString& command, const QString& name,
                                         const QString& text, int minimum, int maximum,
                                         const QString& hint) {
  const std::optional<int> number = ReadBoundedInt(text, minimum, maximum);
  if (!number) {
    // The user's text goes in with the last arg call, so a "%1" typed by the user is printed as it
    // is and not taken for a placeholder.
    PrintCommandError(command,
                      QStringLiteral("--%1 needs a whole number from %2 to %3%4, got '%5'")
                          .arg(name)
                          .arg(minimum)
                          .arg(maximum)
                          .arg(hint.isEmpty() ? QString() : QLatin1Char(' ') + hint, text));
  }
  return number;
}

namespace {

// Edits (insert, delete, replace a character) that turn `a` into `b`.
int EditDistance(const QString& a, const QString& b) {
  // One row of the distance table is enough: before pass i, row[j] is the distance from the first
  // i-1 characters of `a` to the first j of `b`. Row 0 is j, all insertions.
  QList<int> row(b.size() + 1);
  for (qsizetype j = 0; j <= b.size(); ++j) row[j] = static_cast<int>(j);
  for (qsizetype i = 1; i <= a.size(); ++i) {
    int diagonal = row[0];
    row[0] = static_cast<int>(i);
    for (qsizetype j = 1; j <= b.size(); ++j) {
      const int above = row[j];
      // The three choices are delete, insert, and replace or keep. `diagonal` holds the previous
      // pass's row[j - 1], which has already been overwritten, hence the copy in `above`.
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// The long options a parser knows, read from its help text: "  -x, --name <V>  ..." lines.
QStringList KnownOptions(const QCommandLineParser& parser) {
  // The line anchor takes "keta" from "  --keta <K>  Number..." but passes over an option
  // mentioned in the middle of a description.
  static const QRegularExpression option(QStringLiteral("^\\s+(?:-\\w, )?--([\\w-]+)"),
                                         QRegularExpression::MultilineOption);
  QStringList names;
  for (auto it = option.globalMatch(parser.helpText()); it.hasNext();) {
    names << it.next().captured(1);
  }
  return names;
}

}  // namespace

QString ClosestWord(const QString& word, const QStringList& candidates) {
  QString best;
  // Starts one above the largest distance accepted: a word of 4 letters allows 2 edits, one of 12
  // allows 4. The strict comparison below keeps the earlier candidate on a tie.
  int bestDistance = std::max<int>(2, static_cast<int>(word.size()) / 3) + 1;
  for (const QString& candidate : candidates) {
    const int distance = EditDistance(word, candidate);
    if (distance < bestDistance) {
      best = candidate;
      bestDistance = distance;
    }
  }
  return best;
}

int ParseCommandWords(QCommandLineParser& parser, const QString& command, const QString& usage,
                      const QStringList& words) {
  // parse() takes the first word as the program's name, so one is put in front. Unlike process(),
  // it returns on an error and leaves the exit code to the caller.
  if (!parser.parse(QStringList{QStringLiteral("faretool ") + command} + words)) {
    QString message = parser.errorText();
    if (const QStringList unknown = parser.unknownOptionNames(); !unknown.isEmpty()) {
      const QString closest = ClosestWord(unknown.first(), KnownOptions(parser));
      if (!closest.isEmpty()) {
        if (message.endsWith(QLatin1Char('.'))) message.chop(1);
        message += QStringLiteral(" (did you mean --%1?)").arg(closest);
      }
    }
    PrintCommandError(command, message);
    return 2;
  }
  if (parser.isSet(QStringLiteral("help"))) {
    // The generated first line names the executable's path; the tool's own usage reads better.
    const QString help = parser.helpText();
    // The text is kept from the newline on, so `usage` replaces just the first line; without a
    // newline nothing of the generated help remains.
    const qsizetype firstLineEnd = help.indexOf(QLatin1Char('\n'));
    std::fputs(
        (usage + help.mid(firstLineEnd < 0 ? help.size() : firstLineEnd)).toUtf8().constData(),
        stdout);
    return 0;
  }
  return -1;
}

QString DescribeCharacter(const QString& text, qsizetype index) {
  // The bounds test comes before the look at the next unit, so a high surrogate at the end of the
  // text is described alone, by its own 16-bit value.
  const bool pair = text.at(index).isHighSurrogate() && index + 1 < text.size() &&
                    text.at(index + 1).isLowSurrogate();
  const char32_t codePoint =
      pair ? QChar::surrogateToUcs4(text.at(index), text.at(index + 1)) : text.at(index).unicode();
  const QString hex =
      QString::number(static_cast<uint>(codePoint), 16).toUpper().rightJustified(4, u'0');
  return QStringLiteral("\"%1\" (U+%2)").arg(text.mid(index, pair ? 2 : 1), hex);
}

bool CheckKeypadDigits(const QString& command, const QString& name, const QString& text,
                       int length) {
  if (QRegularExpression(QStringLiteral("^[0-9]{0,%1}$").arg(length)).match(text).hasMatch()) {
    return true;
  }
  PrintCommandError(command,
                    QStringLiteral("--%1 takes up to %2 digits, as the keypad does, not '%3'")
                        .arg(name)
                        .arg(length)
                        .arg(text));
  return false;
}

std::optional<double> ReadPanelScale(const QString& text) {
  bool ok = false;
  const double scale = text.trimmed().toDouble(&ok);
  // Halves are exact in binary: 1.5 doubles to 3 and passes, 1.25 doubles to 2.5 and fails. "nan"
  // slips past both range tests but fails this one, as it equals nothing.
  if (!ok || scale < 1.0 || scale > 4.0 || scale * 2 != std::floor(scale * 2)) return std::nullopt;
  return scale;
}

}  // namespace faretool
