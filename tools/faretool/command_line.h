// Parsing and error lines shared by the faretool subcommands.
#pragma once

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

namespace faretool {

// Parses the words after "faretool COMMAND"; --help prints the help with `usage` as its first line.
// Returns -1 when the command goes on, else its exit code (0 after --help, 2 after a parse error).
int ParseCommandWords(QCommandLineParser& parser, const QString& command, const QString& usage,
                      const QStringList& words);

// The character of `text` that starts at `index`, both halves of a surrogate pair included, with
// its code point: "🚌" (U+1F68C).
QString DescribeCharacter(const QString& text, qsizetype index);

// One line on stderr: "faretool COMMAND: message".
void PrintCommandError(const QString& command, const QString& message);

}  // namespace faretool
