// How a digit cell's value becomes the characters it shows.
#include "degit_format.h"

#include <QMetaType>
#include <array>
#include <cmath>
#include <limits>

namespace digit {

namespace {

// A number as the formatting sees it: an exact integer, or a real. A whole-number text too long
// for 64 bits keeps its own digits as well, for zero fill.
struct Numeric {
  bool isInteger = true;
  qint64 integer = 0;
  double real = 0.0;
  QString wholeDigits;  // without sign and leading zeros; empty when not such a text
  bool wholeNegative = false;

  double AsDouble() const { return isInteger ? static_cast<double>(integer) : real; }
};

bool IsDecimal(QStringView text) {
  qsizetype i = 0;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) ++i;
  qsizetype digits = 0;
  while (i < text.size() && text[i].isDigit() && text[i].unicode() < 0x80) ++i, ++digits;
  if (i < text.size() && text[i] == u'.') {
    ++i;
    while (i < text.size() && text[i].isDigit() && text[i].unicode() < 0x80) ++i, ++digits;
  }
  return digits > 0 && i == text.size();
}

QStringView TrimSpaces(QStringView text) {
  qsizetype begin = 0;
  qsizetype end = text.size();
  while (begin < end && text[begin] == u' ') ++begin;
  while (end > begin && text[end - 1] == u' ') --end;
  return text.sliced(begin, end - begin);
}

std::optional<Numeric> NumericOfText(const QString& text) {
  const QStringView core = TrimSpaces(text);
  if (!IsDecimal(core)) return std::nullopt;
  bool ok = false;
  if (!core.contains(u'.')) {
    const qint64 whole = core.toLongLong(&ok);
    if (ok) return Numeric{true, whole, 0.0, {}, false};
  }
  const double real = core.toDouble(&ok);
  if (!ok) return std::nullopt;
  Numeric number{false, 0, real, {}, false};
  if (!core.contains(u'.')) {
    const bool signed_ = core.front() == u'+' || core.front() == u'-';
    number.wholeNegative = core.front() == u'-';
    QStringView digits = core.sliced(signed_ ? 1 : 0);
    while (digits.size() > 1 && digits.front() == u'0') digits = digits.sliced(1);
    number.wholeDigits = digits.toString();
  }
  return number;
}

std::optional<Numeric> NumericOf(const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::LongLong:
      return Numeric{true, value.toLongLong(), 0.0, {}, false};
    case QMetaType::Double:
      return Numeric{false, 0, value.toDouble(), {}, false};
    case QMetaType::QString:
      return NumericOfText(value.toString());
    default:
      return std::nullopt;
  }
}

bool IsZero(const QVariant& value) {
  const auto number = NumericOf(value);
  return number && number->AsDouble() == 0.0;
}

bool IsMinusOne(const QVariant& value) {
  const auto number = NumericOf(value);
  return number && number->AsDouble() == -1.0;
}

bool IsEmptyText(const QVariant& value) {
  return value.typeId() == QMetaType::QString && value.toString().isEmpty();
}

QVariant ApplyZeroMode(const QVariant& value, qint16 zeroMode) {
  const QVariant number0 = QVariant::fromValue<qint16>(0);
  const QVariant empty = QVariant(QString());
  switch (zeroMode) {
    case 0:
      return IsZero(value) || IsEmptyText(value) ? empty : value;
    case 1:
      return IsZero(value) || IsEmptyText(value) ? number0 : value;
    case 2:
      if (IsMinusOne(value)) return number0;
      return IsZero(value) ? empty : value;
    case 3:
      return IsMinusOne(value) || IsZero(value) || IsEmptyText(value) ? number0 : value;
    default:
      return value;
  }
}

// The whole-number text of `number` with at least `digits` digits; the sign stays in front.
QString ZeroFilled(const Numeric& number, int digits) {
  bool negative = false;
  QString magnitude;
  if (!number.wholeDigits.isEmpty()) {
    // A double would keep only its first 17 digits.
    negative = number.wholeNegative;
    magnitude = number.wholeDigits;
  } else if (number.isInteger) {
    negative = number.integer < 0;
    // Through unsigned so that the most negative integer has a magnitude too.
    const quint64 bits = static_cast<quint64>(number.integer);
    magnitude = QString::number(negative ? ~bits + 1 : bits);
  } else {
    // Halves round away from zero; the callers pass whole numbers, so this rarely matters.
    const double rounded = std::round(number.real);
    negative = rounded < 0;
    magnitude = QString::number(std::fabs(rounded), 'f', 0);
  }
  QString text = magnitude.rightJustified(digits, u'0');
  if (negative) text.prepend(u'-');
  return text;
}

// The decimal text of a whole number. A panel shows the same few fares at stop after stop, so the
// texts of the last numbers are kept and handed out shared instead of being made again.
QString DecimalText(qint64 number) {
  struct Kept {
    qint64 number = 0;
    QString text;
  };
  thread_local std::array<Kept, 64> kept;
  Kept& slot = kept[size_t(quint64(number) % kept.size())];
  if (slot.text.isNull() || slot.number != number) slot = {number, QString::number(number)};
  return slot.text;
}

// The text of a whole number under the zero rule and zero fill, as ApplyZeroMode and the fill
// give it, without going through variants: every cell of a stop change holds a whole number.
QString WholeText(qint64 number, qint16 zeroMode, qint16 fillZero) {
  if (number == 0 && (zeroMode == 0 || zeroMode == 2)) return QString();
  if (number == -1 && (zeroMode == 2 || zeroMode == 3)) number = 0;
  if (fillZero >= 1) return ZeroFilled(Numeric{true, number, 0.0, {}, false}, fillZero);
  return DecimalText(number);
}

std::optional<qint64> WholeNumberOf(const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::Short:
      return value.value<qint16>();
    case QMetaType::Int:
      return value.value<int>();
    case QMetaType::LongLong:
      return value.value<qlonglong>();
    default:
      return std::nullopt;
  }
}

}  // namespace

QVariant NormalizeValue(const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
    case QMetaType::QString:
      return value;
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Char:
    case QMetaType::UShort:
      return QVariant(value.toInt());
    case QMetaType::UInt:
    case QMetaType::Long:
      return QVariant(value.toLongLong());
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::Float:
      return QVariant(value.toDouble());
    default:
      return QVariant(value.toString());
  }
}

bool IsNumber(const QVariant& value) {
  const int type = value.typeId();
  return type == QMetaType::Short || type == QMetaType::Int || type == QMetaType::LongLong ||
         type == QMetaType::Double;
}

std::optional<double> ReadAsNumber(const QString& text) {
  const auto number = NumericOfText(text);
  if (!number) return std::nullopt;
  return number->AsDouble();
}

bool SameValue(const QVariant& a, const QVariant& b) {
  if (IsNumber(a) && IsNumber(b)) {
    const auto x = NumericOf(a);
    const auto y = NumericOf(b);
    if (x->isInteger && y->isInteger) return x->integer == y->integer;
    return x->AsDouble() == y->AsDouble();
  }
  if (IsNumber(a) || IsNumber(b)) return false;
  return a.toString() == b.toString();
}

QString ValueText(const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::LongLong:
      return QString::number(value.toLongLong());
    case QMetaType::Double: {
      const double real = value.toDouble();
      if (real == 0.0) return QStringLiteral("0");  // no "-0"
      return QString::number(real, 'g', 15);
    }
    default:
      return value.toString();
  }
}

QString ShownText(const QVariant& value, const DegitFormat& format) {
  QString text;
  if (const auto whole = WholeNumberOf(value)) {
    text = WholeText(*whole, format.zeroMode, format.fillZero);
  } else {
    const QVariant working = ApplyZeroMode(NormalizeValue(value), format.zeroMode);
    const auto number = NumericOf(working);
    if (number && format.fillZero >= 1) {
      text = ZeroFilled(*number, format.fillZero);
    } else {
      text = ValueText(working);
    }
  }
  if (format.shift >= 1) text.append(QString(format.shift, u' '));
  if (format.keta <= 0) return QString();
  return text.right(format.keta);
}

}  // namespace digit
