// faretool digit: renders one digit cell, or a sheet of cells, on Qt's offscreen platform.
#include <QCommandLineParser>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>

#include "command_line.h"
#include "commands.h"
#include "digit_cell.h"

namespace faretool {

namespace {

// Runs the digit command from its words to its exit code. RunDigit parses them, then either hands
// a sheet's path and layout to RunDigitSheet, or builds one cell and writes its PNG, its JSON
// state or, with neither asked for, its shown text. Exit code 2 stands for refused options and 1
// for a PNG that could not be written. The functions that find an error print it, so an empty
// result here just becomes a code.
void AddDigitOptions(QCommandLineParser& parser) {
  parser.setApplicationDescription(QStringLiteral(
      "Render one digit cell through its property sets and write its image or its state.\n"
      "With --sheet, render rows of cells listed in a file into one PNG."));
  parser.addHelpOption();
  // The same declarations serve the cells inside a sheet, so a change to them alters both ways of
  // use.
  AddCellOptions(parser);
  parser.addOptions({
      {QStringLiteral("png"),
       QStringLiteral("Write the image to OUT.png (- writes standard output)."),
       QStringLiteral("OUT.png")},
      {QStringLiteral("json"), QStringLiteral("Print the cell's state as one JSON object.")},
      {QStringLiteral("sheet"),
       QStringLiteral("Render a sheet: one row per line, cells separated by '|', each given with "
                      "the cell options above ('-' reads standard input). Needs --png."),
       QStringLiteral("FILE")},
      {QStringLiteral("gap"), QStringLiteral("Pixels between the cells of a sheet (default 6)."),
       QStringLiteral("G")},
      {QStringLiteral("zoom"),
       QStringLiteral("Magnify the sheet by whole pixels, 1 to 16 (default 1)."),
       QStringLiteral("Z")},
  });
}

// The sheet's own options, then the sheet.
int RunSheetOptions(const QCommandLineParser& parser) {
  if (!parser.isSet(QStringLiteral("png"))) {
    FailDigit(QStringLiteral("--sheet needs --png OUT.png"));
    return 2;
  }
  const auto bounded = [&](const QString& name, int fallback, int minimum, int maximum) {
    // The fallback skips the range check, so nullopt from here always means a given option was
    // refused and the reason printed.
    if (!parser.isSet(name)) return std::optional<int>(fallback);
    return ParseBoundedIntOption(QStringLiteral("digit"), name, parser.value(name), minimum,
                                 maximum);
  };
  const auto gap = bounded(QStringLiteral("gap"), 6, 0, 200);
  if (!gap) return 2;
  const auto zoom = bounded(QStringLiteral("zoom"), 1, 1, 16);
  if (!zoom) return 2;
  return RunDigitSheet(parser.value(QStringLiteral("sheet")), parser.value(QStringLiteral("png")),
                       *gap, *zoom);
}

void PrintCellState(const digit::M_Degit& cell) {
  const QJsonObject state{
      {QStringLiteral("shown"), ShownText(cell)},
      {QStringLiteral("keta"), cell.Keta()},
      {QStringLiteral("fillZero"), cell.FillZero()},
      {QStringLiteral("zeroMode"), cell.ZeroMode()},
      {QStringLiteral("shift"), cell.Shift()},
      {QStringLiteral("degitSize"), cell.DegitSize()},
      {QStringLiteral("degitStyle"), cell.DegitStyle()},
      {QStringLiteral("width"), cell.width()},
      {QStringLiteral("height"), cell.height()},
  };
  // QJsonObject keeps its keys sorted, so the output order is not the one written above. The
  // compact form ends without a newline, which is added next.
  std::fputs(QJsonDocument(state).toJson(QJsonDocument::Compact).constData(), stdout);
  std::fputs("\n", stdout);
}

}  // namespace

int RunDigit(const QStringList& arguments) {
  QCommandLineParser parser;
  AddDigitOptions(parser);
  if (const int code =
          ParseCommandWords(parser, QStringLiteral("digit"),
                            QStringLiteral("Usage: faretool digit [options]"), arguments);
      code >= 0) {
    return code;
  }
  // Catches a value given without its option: "faretool digit 120" is refused here instead of
  // failing later for want of --value.
  if (!parser.positionalArguments().isEmpty()) {
    FailDigit(QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().first()));
    return 2;
  }
  // Decided before ReadCellOptions, which insists on --value; in a sheet the values stand in the
  // file, cell by cell.
  if (parser.isSet(QStringLiteral("sheet"))) return RunSheetOptions(parser);

  const auto options = ReadCellOptions(parser);
  if (!options) return 2;
  digit::M_Degit cell(nullptr, RenderingOf(*options));
  ConfigureCell(cell, *options);

  // The PNG goes first, and a failure ends the command before any state is printed.
  if (parser.isSet(QStringLiteral("png")) &&
      !WritePng(CellImage(cell, options->ratio), parser.value(QStringLiteral("png")))) {
    return 1;
  }
  if (parser.isSet(QStringLiteral("json"))) {
    PrintCellState(cell);
  } else if (!parser.isSet(QStringLiteral("png"))) {
    // The plain text is for a run with neither --png nor --json, so a PNG sent to standard output
    // has no text line mixed into it.
    std::printf("%s\n", ShownText(cell).toUtf8().constData());
  }
  return 0;
}

}  // namespace faretool
