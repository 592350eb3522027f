// Parsing and error lines shared by the faretool subcommands.
#pragma once

#include <QByteArray>
#include <QCommandLineParser>
#include <QImage>
#include <QString>
#include <QStringList>
#include <optional>

namespace faretool {

// Parses the words after "faretool COMMAND"; --help prints the help with `usage` as its first line.
// Returns -1 when the command goes on, else its exit code (0 after --help, 2 after a parse error;
// an unknown option's error suggests the closest known one).
int ParseCommandWords(QCommandLineParser& parser, const QString& command, const QString& usage,
                      const QStringList& words);

// The candidate closest to a mistyped `word`, when it is close enough to be what was meant; else
// empty.
QString ClosestWord(const QString& word, const QStringList& candidates);

// The character of `text` that starts at `index`, both halves of a surrogate pair included, with
// its code point: "🚌" (U+1F68C).
QString DescribeCharacter(const QString& text, qsizetype index);

// One line on stderr: "faretool COMMAND: message".
void PrintCommandError(const QString& command, const QString& message);

// Writes `bytes` as `path` through the one writer of files, which keeps the old file on any
// failure, or to standard output when `path` is "-"; a failure prints "faretool COMMAND: FILE:
// REASON" and returns false.
bool WriteCommandOutput(const QString& command, const QString& path, const QByteArray& bytes);

// The image as the bytes of a PNG file of its pixels as they are, whatever its pixel ratio.
QByteArray PngBytes(QImage image);

// The whole number a text holds (spaces around it allowed) when it lies in minimum..maximum.
std::optional<int> ReadBoundedInt(const QString& text, int minimum, int maximum);

// The value of option `name` read with ReadBoundedInt; when it is not such a number, prints
// "faretool COMMAND: --NAME needs a whole number from MIN to MAX[ HINT], got 'TEXT'".
std::optional<int> ParseBoundedIntOption(const QString& command, const QString& name,
                                         const QString& text, int minimum, int maximum,
                                         const QString& hint = QString());

// Route and section go in as the keypad takes them: up to `length` digits, none being the entry
// of a user who presses "リセット" with nothing typed. A refusal is told on stderr as
// "faretool COMMAND: --NAME takes up to LENGTH digits, as the keypad does, not 'TEXT'".
bool CheckKeypadDigits(const QString& command, const QString& name, const QString& text,
                       int length);

// A panel scale: 1 to 4 in steps of a half ("1", "1.5", "2" ... "4").
std::optional<double> ReadPanelScale(const QString& text);

// The range of the 16-bit options.
inline constexpr int kInt16Min = -32768;
inline constexpr int kInt16Max = 32767;

}  // namespace faretool
