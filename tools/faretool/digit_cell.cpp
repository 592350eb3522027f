// The options of one digit cell for faretool digit, and the cell they make.
#include "digit_cell.h"

#include <QColor>
#include <cmath>

#include "command_line.h"
#include "controls/digit/degit_drawing.h"

namespace faretool {

namespace {

// Turns the parsed options of one digit cell into CellOptions, applies them to an M_Degit and
// takes its picture or shown text back out. The order is AddCellOptions before parsing,
// ReadCellOptions after it, RenderingOf for the cell's constructor, ConfigureCell, and then
// CellImage or ShownText, which look at the cell's last drawing. An option not given stays an
// empty optional and its setter is not called. Input refused here is reported on stderr at once
// and comes back as nullopt.
std::optional<platform::ColorRef> ParseColor(const QString& name, const QString& text, bool* ok) {
  const QString t = text.trimmed();
  bool parsed = false;
  if (t.startsWith(u'#') && t.size() == 7) {
    const uint rgb = t.mid(1).toUInt(&parsed, 16);
    // "#FF8000" has red in the high byte and must be converted, while the same colour as
    // "0x0080FF" is already in ColorRef order and is used as it stands below.
    if (parsed) return platform::ColorRefOfRgb(rgb);
  } else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
    const uint bgr = t.mid(2).toUInt(&parsed, 16);
    if (parsed && bgr <= 0xFFFFFF) return platform::ColorRef{bgr};
  }
  // `ok` is only ever cleared, never set to true, so one bad colour stays recorded while the
  // caller goes on to read the others.
  FailDigit(QStringLiteral("--%1 needs a colour as #RRGGBB or 0xBBGGRR, got '%2'").arg(name, text));
  *ok = false;
  return std::nullopt;
}

// A number value keeps the narrowest type that holds it, as the fare logic hands 16-bit fares.
std::optional<QVariant> ParseNumberValue(const QString& text) {
  bool ok = false;
  const qlonglong whole = text.trimmed().toLongLong(&ok);
  if (ok) {
    if (whole >= kInt16Min && whole <= kInt16Max) {
      // fromValue keeps the variant a 16-bit one; the plain constructor would widen it to int. So
      // 120 is stored as qint16, 40000 as int and 3000000000 as qlonglong.
      return QVariant::fromValue(static_cast<qint16>(whole));
    }
    if (whole >= INT32_MIN && whole <= INT32_MAX) return QVariant(static_cast<int>(whole));
    return QVariant(whole);
  }
  // Reached by fractions such as "12.5" and by whole numbers too large for 64 bits.
  const double real = text.trimmed().toDouble(&ok);
  // "nan" and "inf" are words, not fares.
  if (ok && std::isfinite(real)) return QVariant(real);
  return std::nullopt;
}

std::optional<QVariant> ReadValue(const QCommandLineParser& parser) {
  if (!parser.isSet(QStringLiteral("value"))) {
    FailDigit(QStringLiteral("--value is required"));
    return std::nullopt;
  }
  const QString valueText = parser.value(QStringLiteral("value"));
  // With --text the value skips the number parsing, so "007" keeps its zeros and an empty text is
  // accepted.
  if (parser.isSet(QStringLiteral("text"))) return QVariant(valueText);
  if (const auto number = ParseNumberValue(valueText)) return number;
  FailDigit(QStringLiteral("--value '%1' is not a number (add --text to show it as a text)")
                .arg(valueText));
  return std::nullopt;
}

}  // namespace

void FailDigit(const QString& message) { PrintCommandError(QStringLiteral("digit"), message); }

void AddCellOptions(QCommandLineParser& parser) {
  // The names must match the literals in ReadValue and ReadCellOptions, since isSet answers false
  // for a name never declared. No defaults are registered, so isSet can tell a given option from
  // an absent one.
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

std::optional<CellOptions> ReadCellOptions(const QCommandLineParser& parser) {
  CellOptions cell;
  const auto value = ReadValue(parser);
  if (!value) return std::nullopt;
  cell.value = *value;
  // Shared by the two lambdas below: a bad number or colour clears it and reading goes on, so one
  // run reports every bad one of them.
  bool ok = true;
  auto int16Option = [&](const char* name) -> std::optional<qint16> {
    const QString option = QLatin1String(name);
    if (!parser.isSet(option)) return std::nullopt;
    // The bounds are those of qint16, so the cast below cannot change the number.
    const auto number = ParseBoundedIntOption(QStringLiteral("digit"), option, parser.value(option),
                                              kInt16Min, kInt16Max);
    if (!number) ok = false;
    return number ? std::optional<qint16>(static_cast<qint16>(*number)) : std::nullopt;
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
    FailDigit(QStringLiteral("--bold and --regular exclude each other"));
    return std::nullopt;
  }
  // --bold needs no field of its own: it names the default, which `regular` being false already
  // means.
  cell.regular = parser.isSet(QStringLiteral("regular"));
  if (parser.isSet(QStringLiteral("ratio"))) {
    bool parsed = false;
    cell.ratio = parser.value(QStringLiteral("ratio")).toDouble(&parsed);
    if (!parsed || cell.ratio < 1.0 || cell.ratio > 8.0) {
      FailDigit(QStringLiteral("--ratio needs a number from 1 to 8, got '%1'")
                    .arg(parser.value(QStringLiteral("ratio"))));
      return std::nullopt;
    }
  }
  // Each cause has been printed by now, so no further message is added.
  if (!ok) return std::nullopt;
  return cell;
}

digit::DegitRendering RenderingOf(const CellOptions& options) {
  // The rendering is handed to the cell's constructor, so it has to be chosen before ConfigureCell
  // has a cell to work on.
  return options.regular ? digit::kSpacedRendering : digit::kBoldRendering;
}

void ConfigureCell(digit::M_Degit& cell, const CellOptions& options) {
  if (options.back) cell.SetBackColor(*options.back);
  if (options.unlit) cell.SetBaseForeColor(*options.unlit);
  if (options.lit) cell.SetDegitForeColor(*options.lit);
  if (options.keta) cell.SetKeta(*options.keta);
  if (options.size) cell.SetDegitSize(*options.size);
  if (options.style) cell.SetDegitStyle(*options.style);
  if (options.zeroMode) cell.SetZeroMode(*options.zeroMode);
  if (options.fill) cell.SetFillZero(*options.fill);
  if (options.shift) cell.SetShift(*options.shift);
  // Set without a test, because ReadCellOptions gives no options at all when the value is missing.
  cell.SetValue(options.value);
}

QImage CellImage(const digit::M_Degit& cell, double ratio) {
  // A cell that has not drawn yet has nothing to repeat, so its own image is returned whatever the
  // ratio.
  if (ratio == 1.0 || !cell.LastDrawing()) return cell.Image();
  // Rounded to whole pixels: a cell of 40x21 at ratio 1.5 is 60x31.5, which becomes 60x32.
  const QSize pixels = (QSizeF(cell.size()) * ratio).toSize();
  QImage image(pixels, QImage::Format_RGB32);
  // Set before drawing, so that a painter on this image works in the cell's own units while
  // filling the larger pixel area.
  image.setDevicePixelRatio(ratio);
  digit::RenderDegit(image, *cell.LastDrawing());
  return image;
}

QString ShownText(const digit::M_Degit& cell) {
  return cell.LastDrawing() ? cell.LastDrawing()->shownText : QString();
}

bool WritePng(const QImage& image, const QString& path) {
  return WriteCommandOutput(QStringLiteral("digit"), path, PngBytes(image));
}

}  // namespace faretool
