// faretool digit --sheet: rows of digit cells, each written with the options of one cell, drawn
// into one picture.
#include <QColor>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QTextStream>
#include <algorithm>
#include <optional>
#include <vector>

#include "commands.h"
#include "digit_cell.h"

namespace faretool {

namespace {

using SheetRows = std::vector<std::vector<QImage>>;

// The image of one cell written as "--value 120 --keta 3 ..."; nullopt after printing why.
std::optional<QImage> SheetCellImage(const QString& cellText, int lineNumber) {
  QCommandLineParser parser;
  AddCellOptions(parser);
  QStringList words = QProcess::splitCommand(cellText);
  words.prepend(QStringLiteral("digit"));
  if (!parser.parse(words)) {
    FailDigit(QStringLiteral("line %1: %2").arg(lineNumber).arg(parser.errorText()));
    return std::nullopt;
  }
  const auto options = ReadCellOptions(parser);
  if (!options) {
    FailDigit(QStringLiteral("line %1: bad cell '%2'").arg(lineNumber).arg(cellText.trimmed()));
    return std::nullopt;
  }
  digit::M_Degit cell(nullptr, RenderingOf(*options));
  ConfigureCell(cell, *options);
  QImage image = CellImage(cell, options->ratio);
  image.setDevicePixelRatio(1.0);
  return image;
}

// One row of images per line, cells separated by '|'; empty lines and lines starting with '#'
// are skipped. Returns the exit code of a failure, or 0.
int ReadSheetRows(QIODevice& file, SheetRows& rows) {
  int lineNumber = 0;
  QTextStream in(&file);
  while (!in.atEnd()) {
    const QString line = in.readLine();
    ++lineNumber;
    if (line.trimmed().isEmpty() || line.trimmed().startsWith(u'#')) continue;
    std::vector<QImage> row;
    for (const QString& cellText : line.split(u'|')) {
      const auto image = SheetCellImage(cellText, lineNumber);
      if (!image) return 2;
      row.push_back(*image);
    }
    rows.push_back(std::move(row));
  }
  return 0;
}

// The rows one below the other, `gap` pixels around and between the cells.
QImage ComposeSheet(const SheetRows& rows, int gap) {
  int width = 0;
  int height = gap;
  for (const auto& row : rows) {
    int rowWidth = gap;
    int rowHeight = 0;
    for (const QImage& image : row) {
      rowWidth += image.width() + gap;
      rowHeight = std::max(rowHeight, image.height());
    }
    width = std::max(width, rowWidth);
    height += rowHeight + gap;
  }
  QImage sheet(width, height, QImage::Format_RGB32);
  sheet.fill(QColor(0x30, 0x30, 0x30));
  QPainter painter(&sheet);
  int y = gap;
  for (const auto& row : rows) {
    int x = gap;
    int rowHeight = 0;
    for (const QImage& image : row) {
      painter.drawImage(x, y, image);
      x += image.width() + gap;
      rowHeight = std::max(rowHeight, image.height());
    }
    y += rowHeight + gap;
  }
  return sheet;
}

bool OpenSheet(QFile& file, const QString& sheetPath) {
  if (sheetPath == QLatin1String("-")) {
    if (file.open(stdin, QIODevice::ReadOnly)) return true;
    FailDigit(QStringLiteral("cannot read standard input"));
    return false;
  }
  file.setFileName(sheetPath);
  if (file.open(QIODevice::ReadOnly)) return true;
  FailDigit(QStringLiteral("cannot read '%1'").arg(sheetPath));
  return false;
}

}  // namespace

int RunDigitSheet(const QString& sheetPath, const QString& pngPath, int gap, int zoom) {
  QFile file;
  if (!OpenSheet(file, sheetPath)) return 1;
  SheetRows rows;
  if (const int code = ReadSheetRows(file, rows); code != 0) return code;
  if (rows.empty()) {
    FailDigit(QStringLiteral("the sheet has no cells"));
    return 2;
  }
  QImage sheet = ComposeSheet(rows, gap);
  // Whole-pixel magnification keeps every pixel as drawn, for looking at small cells.
  if (zoom > 1) {
    sheet = sheet.scaled(sheet.size() * zoom, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  }
  return WritePng(sheet, pngPath) ? 0 : 1;
}

}  // namespace faretool
