// How a digit cell's value becomes the characters it shows: zero rule, zero fill, shift, last
// positions.
#pragma once

#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <optional>

namespace digit {

// The formatting fields of a cell that take part in turning its value into text.
struct DegitFormat {
  qint16 keta = 4;
  qint16 zeroMode = 0;
  qint16 fillZero = 0;
  qint16 shift = 0;
};

// A cell holds a number (16-bit, 32-bit or 64-bit integer, or real) or a text. Other integer and
// floating types are widened to one of these; anything else is kept as its text form.
QVariant NormalizeValue(const QVariant& value);

// Whether the value holds a number (after NormalizeValue) rather than a text.
bool IsNumber(const QVariant& value);

// The number a text reads as: an optionally signed decimal, spaces allowed around it.
std::optional<double> ReadAsNumber(const QString& text);

// Whether two values are the same number or the same text (a text never equals a number).
bool SameValue(const QVariant& a, const QVariant& b);

// A value's ordinary text: 0 gives "0", 12 gives "12", -1 gives "-1"; a text is itself.
QString ValueText(const QVariant& value);

// The text the cell shows for `value`; the value itself is not changed.
QString ShownText(const QVariant& value, const DegitFormat& format);

}  // namespace digit
