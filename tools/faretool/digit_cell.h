// One digit cell as faretool digit describes it: its options, how they are read, and the cell
// they make, shared by the single cell and the sheet.
#pragma once

#include <QCommandLineParser>
#include <QImage>
#include <QString>
#include <QVariant>
#include <optional>

#include "controls/digit/m_degit.h"
#include "platform/color_ref.h"

namespace faretool {

struct CellOptions {
  QVariant value;
  std::optional<qint16> keta, size, style, zeroMode, fill, shift;
  std::optional<platform::ColorRef> back, unlit, lit;
  bool regular = false;
  double ratio = 1.0;
};

// Prints "faretool digit: message".
void FailDigit(const QString& message);

// The options of one cell, for the command and for each cell of a sheet.
void AddCellOptions(QCommandLineParser& parser);

// The cell's options as parsed; nullopt (after printing why) when one is bad or --value is missing.
std::optional<CellOptions> ReadCellOptions(const QCommandLineParser& parser);

// A cell of the rendering the options ask for, set through its property sets in the order keta,
// size, style, zero mode, fill, shift, then value (colours first: they only redraw).
void ConfigureCell(digit::M_Degit& cell, const CellOptions& options);
digit::DegitRendering RenderingOf(const CellOptions& options);

// The cell's image, drawn again at another pixel ratio when one is asked for.
QImage CellImage(const digit::M_Degit& cell, double ratio);

// The text the cell shows, as last drawn.
QString ShownText(const digit::M_Degit& cell);

// Writes the image's pixels as they are to a PNG file; false (after printing why) on failure.
bool WritePng(const QImage& image, const QString& path);

}  // namespace faretool
