// faretool digit: renders one digit cell, or a sheet of cells, on Qt's offscreen platform.
#include <QCommandLineParser>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QProcess>
#include <QTextStream>
#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

#include "command_line.h"
#include "commands.h"
#include "controls/digit/degit_drawing.h"
#include "controls/digit/m_degit.h"
#include "platform/color_ref.h"

namespace faretool {

namespace {

void Fail(const QString& message) { PrintCommandError(QStringLiteral("digit"), message); }

struct CellOptions {
  QVariant value;
  std::optional<qint16> keta, size, style, zeroMode, fill, shift;
  std::optional<platform::ColorRef> back, unlit, lit;
  bool regular = false;
  double ratio = 1.0;
};

void AddCellOptions(QCommandLineParser& parser) {
  parser.addOptions({
      {QStringLiteral("value"), QStringLiteral("The value: a number, or a text with --text."),
       QStringLiteral("V")},
      {QStringLiteral("text"), QStringLiteral("Take --value as a text, not a number.")},
      {QStringLiteral("keta"), QStringLiteral("Number of digit positions (1 to 15)."),
       QStringLiteral("K")},
      {QStringLiteral("size"), QStringLiteral("Size class 0 to 3 (13x20, 17x26, 19x29, 11x15)."),
       QStringLiteral("S")},
      {QStringLiteral("style"), QStringLiteral("Face 0 M_DegitA, 1 M_DegitB, 2 M_DegitC."),
       QStringLiteral("N")},
      {QStringLiteral("zero-mode"), QStringLiteral("Zero rule 0 to 3."), QStringLiteral("Z")},
      {QStringLiteral("fill"), QStringLiteral("Zero fill: minimum digits of a number."),
       QStringLiteral("F")},
      {QStringLiteral("shift"), QStringLiteral("Positions the value moves left."),
       QStringLiteral("H")},
      {QStringLiteral("bold"), QStringLiteral("Bold, no extra spacing (the default).")},
      {QStringLiteral("regular"), QStringLiteral("Regular weight with one pixel of spacing.")},
      {QStringLiteral("back"), QStringLiteral("Background colour, #RRGGBB or 0xBBGGRR."),
       QStringLiteral("COLOUR")},
      {QStringLiteral("unlit"), QStringLiteral("Unlit segment colour, #RRGGBB or 0xBBGGRR."),
       QStringLiteral("COLOUR")},
      {QStringLiteral("lit"), QStringLiteral("Lit segment colour, #RRGGBB or 0xBBGGRR."),
       QStringLiteral("COLOUR")},
      {QStringLiteral("ratio"), QStringLiteral("Device pixel ratio of the image (default 1)."),
       QStringLiteral("R")},
  });
}

std::optional<qint16> ParseInt16(const QString& name, const QString& text, bool* ok) {
  bool parsed = false;
  const int number = text.trimmed().toInt(&parsed);
  if (!parsed || number < -32768 || number > 32767) {
    Fail(
        QStringLiteral("--%1 needs a whole number from -32768 to 32767, got '%2'").arg(name, text));
    *ok = false;
    return std::nullopt;
  }
  return static_cast<qint16>(number);
}

std::optional<platform::ColorRef> ParseColor(const QString& name, const QString& text, bool* ok) {
  const QString t = text.trimmed();
  bool parsed = false;
  if (t.startsWith(u'#') && t.size() == 7) {
    const uint rgb = t.mid(1).toUInt(&parsed, 16);
    if (parsed) return platform::ColorRefOfRgb(rgb);
  } else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
    const uint bgr = t.mid(2).toUInt(&parsed, 16);
    if (parsed && bgr <= 0xFFFFFF) return platform::ColorRef{bgr};
  }
  Fail(QStringLiteral("--%1 needs a colour as #RRGGBB or 0xBBGGRR, got '%2'").arg(name, text));
  *ok = false;
  return std::nullopt;
}

// A number value keeps the narrowest type that holds it, as the fare logic hands 16-bit fares.
std::optional<QVariant> ParseNumberValue(const QString& text) {
  bool ok = false;
  const qlonglong whole = text.trimmed().toLongLong(&ok);
  if (ok) {
    if (whole >= -32768 && whole <= 32767) return QVariant::fromValue(static_cast<qint16>(whole));
    if (whole >= INT32_MIN && whole <= INT32_MAX) return QVariant(static_cast<int>(whole));
    return QVariant(whole);
  }
  const double real = text.trimmed().toDouble(&ok);
  // "nan" and "inf" are words, not fares.
  if (ok && std::isfinite(real)) return QVariant(real);
  return std::nullopt;
}

std::optional<CellOptions> ReadCellOptions(const QCommandLineParser& parser) {
  CellOptions cell;
  bool ok = true;
  if (!parser.isSet(QStringLiteral("value"))) {
    Fail(QStringLiteral("--value is required"));
    return std::nullopt;
  }
  const QString valueText = parser.value(QStringLiteral("value"));
  if (parser.isSet(QStringLiteral("text"))) {
    cell.value = QVariant(valueText);
  } else if (const auto number = ParseNumberValue(valueText)) {
    cell.value = *number;
  } else {
    Fail(QStringLiteral("--value '%1' is not a number (add --text to show it as a text)")
             .arg(valueText));
    return std::nullopt;
  }
  auto int16Option = [&](const char* name) -> std::optional<qint16> {
    const QString option = QLatin1String(name);
    if (!parser.isSet(option)) return std::nullopt;
    return ParseInt16(option, parser.value(option), &ok);
  };
  auto colorOption = [&](const char* name) -> std::optional<platform::ColorRef> {
    const QString option = QLatin1String(name);
    if (!parser.isSet(option)) return std::nullopt;
    return ParseColor(option, parser.value(option), &ok);
  };
  cell.keta = int16Option("keta");
  cell.size = int16Option("size");
  cell.style = int16Option("style");
  cell.zeroMode = int16Option("zero-mode");
  cell.fill = int16Option("fill");
  cell.shift = int16Option("shift");
  cell.back = colorOption("back");
  cell.unlit = colorOption("unlit");
  cell.lit = colorOption("lit");
  if (parser.isSet(QStringLiteral("bold")) && parser.isSet(QStringLiteral("regular"))) {
    Fail(QStringLiteral("--bold and --regular exclude each other"));
    return std::nullopt;
  }
  cell.regular = parser.isSet(QStringLiteral("regular"));
  if (parser.isSet(QStringLiteral("ratio"))) {
    bool parsed = false;
    cell.ratio = parser.value(QStringLiteral("ratio")).toDouble(&parsed);
    if (!parsed || cell.ratio < 1.0 || cell.ratio > 8.0) {
      Fail(QStringLiteral("--ratio needs a number from 1 to 8, got '%1'")
               .arg(parser.value(QStringLiteral("ratio"))));
      return std::nullopt;
    }
  }
  if (!ok) return std::nullopt;
  return cell;
}

// Sets the options on a cell through its property sets, in the order keta, size, style, zero
// mode, fill, shift, then value (colours first: they only redraw).
void Configure(digit::M_Degit& cell, const CellOptions& options) {
  if (options.back) cell.SetBackColor(*options.back);
  if (options.unlit) cell.SetBaseForeColor(*options.unlit);
  if (options.lit) cell.SetDegitForeColor(*options.lit);
  if (options.keta) cell.SetKeta(*options.keta);
  if (options.size) cell.SetDegitSize(*options.size);
  if (options.style) cell.SetDegitStyle(*options.style);
  if (options.zeroMode) cell.SetZeroMode(*options.zeroMode);
  if (options.fill) cell.SetFillZero(*options.fill);
  if (options.shift) cell.SetShift(*options.shift);
  cell.SetValue(options.value);
}

// The cell's image, drawn again at another pixel ratio when one is asked for.
QImage CellImage(const digit::M_Degit& cell, double ratio) {
  if (ratio == 1.0 || !cell.LastDrawing()) return cell.Image();
  const QSize pixels = (QSizeF(cell.size()) * ratio).toSize();
  QImage image(pixels, QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  digit::RenderDegit(image, *cell.LastDrawing());
  return image;
}

bool WritePng(const QImage& image, const QString& path) {
  QImage plain = image;
  plain.setDevicePixelRatio(1.0);  // the file holds the pixels as they are
  if (!plain.save(path, "PNG")) {
    Fail(QStringLiteral("cannot write '%1'").arg(path));
    return false;
  }
  return true;
}

QString ShownText(const digit::M_Degit& cell) {
  return cell.LastDrawing() ? cell.LastDrawing()->shownText : QString();
}

// A sheet: one row of cells per line, cells separated by '|', each written with the options of
// one cell; empty lines and lines starting with '#' are skipped.
int RunSheet(const QString& sheetPath, const QString& pngPath, int gap, int zoom) {
  QFile file;
  if (sheetPath == QLatin1String("-")) {
    if (!file.open(stdin, QIODevice::ReadOnly)) {
      Fail(QStringLiteral("cannot read standard input"));
      return 1;
    }
  } else {
    file.setFileName(sheetPath);
    if (!file.open(QIODevice::ReadOnly)) {
      Fail(QStringLiteral("cannot read '%1'").arg(sheetPath));
      return 1;
    }
  }
  std::vector<std::vector<QImage>> rows;
  int lineNumber = 0;
  QTextStream in(&file);
  while (!in.atEnd()) {
    const QString line = in.readLine();
    ++lineNumber;
    if (line.trimmed().isEmpty() || line.trimmed().startsWith(u'#')) continue;
    std::vector<QImage> row;
    for (const QString& cellText : line.split(u'|')) {
      QCommandLineParser parser;
      AddCellOptions(parser);
      QStringList words = QProcess::splitCommand(cellText);
      words.prepend(QStringLiteral("digit"));
      if (!parser.parse(words)) {
        Fail(QStringLiteral("line %1: %2").arg(lineNumber).arg(parser.errorText()));
        return 2;
      }
      const auto options = ReadCellOptions(parser);
      if (!options) {
        Fail(QStringLiteral("line %1: bad cell '%2'").arg(lineNumber).arg(cellText.trimmed()));
        return 2;
      }
      digit::M_Degit cell(nullptr,
                          options->regular ? digit::kSpacedRendering : digit::kBoldRendering);
      Configure(cell, *options);
      QImage image = CellImage(cell, options->ratio);
      image.setDevicePixelRatio(1.0);
      row.push_back(image);
    }
    rows.push_back(std::move(row));
  }
  if (rows.empty()) {
    Fail(QStringLiteral("the sheet has no cells"));
    return 2;
  }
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
  painter.end();
  // Whole-pixel magnification keeps every pixel as drawn, for looking at small cells.
  if (zoom > 1)
    sheet = sheet.scaled(sheet.size() * zoom, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  return WritePng(sheet, pngPath) ? 0 : 1;
}

}  // namespace

int RunDigit(const QStringList& arguments) {
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral(
      "Render one digit cell through its property sets and write its image or its state.\n"
      "With --sheet, render rows of cells listed in a file into one PNG."));
  parser.addHelpOption();
  AddCellOptions(parser);
  parser.addOptions({
      {QStringLiteral("png"), QStringLiteral("Write the image to OUT.png."),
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
  if (const int code =
          ParseCommandWords(parser, QStringLiteral("digit"),
                            QStringLiteral("Usage: faretool digit [options]"), arguments);
      code >= 0) {
    return code;
  }
  if (!parser.positionalArguments().isEmpty()) {
    Fail(QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().first()));
    return 2;
  }

  if (parser.isSet(QStringLiteral("sheet"))) {
    if (!parser.isSet(QStringLiteral("png"))) {
      Fail(QStringLiteral("--sheet needs --png OUT.png"));
      return 2;
    }
    int gap = 6;
    if (parser.isSet(QStringLiteral("gap"))) {
      bool ok = false;
      gap = parser.value(QStringLiteral("gap")).toInt(&ok);
      if (!ok || gap < 0 || gap > 200) {
        Fail(QStringLiteral("--gap needs a whole number from 0 to 200"));
        return 2;
      }
    }
    int zoom = 1;
    if (parser.isSet(QStringLiteral("zoom"))) {
      bool ok = false;
      zoom = parser.value(QStringLiteral("zoom")).toInt(&ok);
      if (!ok || zoom < 1 || zoom > 16) {
        Fail(QStringLiteral("--zoom needs a whole number from 1 to 16"));
        return 2;
      }
    }
    return RunSheet(parser.value(QStringLiteral("sheet")), parser.value(QStringLiteral("png")), gap,
                    zoom);
  }

  const auto options = ReadCellOptions(parser);
  if (!options) return 2;
  digit::M_Degit cell(nullptr, options->regular ? digit::kSpacedRendering : digit::kBoldRendering);
  Configure(cell, *options);

  if (parser.isSet(QStringLiteral("png")) &&
      !WritePng(CellImage(cell, options->ratio), parser.value(QStringLiteral("png")))) {
    return 1;
  }
  if (parser.isSet(QStringLiteral("json"))) {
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
    std::fputs(QJsonDocument(state).toJson(QJsonDocument::Compact).constData(), stdout);
    std::fputs("\n", stdout);
  } else if (!parser.isSet(QStringLiteral("png"))) {
    std::printf("%s\n", ShownText(cell).toUtf8().constData());
  }
  return 0;
}

}  // namespace faretool
