// Reading whole numbers strictly, the same way for UTF-16 and byte fields.
#include "platform/whole_number.h"

#include <limits>

namespace platform {

namespace {

// Turns a whole field into a 64-bit number or nothing, with one template serving UTF-16 and byte
// text. The Unit overloads bring both to char16_t so that the digit test is shared; going through
// unsigned char keeps bytes above 7F from being sign-extended. The range check sits on top of the
// same digit reader.
char16_t Unit(QChar c) { return c.unicode(); }
char16_t Unit(char c) { return static_cast<unsigned char>(c); }

template <typename Text>
std::optional<qint64> ReadDigits(Text text) {
  qsizetype i = 0;
  bool negative = false;
  if (!text.isEmpty() && (Unit(text[0]) == u'+' || Unit(text[0]) == u'-')) {
    negative = Unit(text[0]) == u'-';
    ++i;
  }
  if (i >= text.size()) return std::nullopt;
  // Gathered as a negative number, whose range reaches one further than the positive one.
  constexpr qint64 kLowest = std::numeric_limits<qint64>::min();
  qint64 number = 0;
  for (; i < text.size(); ++i) {
    const char16_t c = Unit(text[i]);
    if (c < u'0' || c > u'9') return std::nullopt;
    const int digit = c - u'0';
    // Tests before multiplying, as signed overflow is undefined: at -922337203685477580 a next
    // digit 8 still fits and gives the lowest value, while 9 is refused.
    if (number < (kLowest + digit) / 10) return std::nullopt;
    number = number * 10 - digit;
  }
  if (negative) return number;
  // 9223372036854775808 without a minus has no positive counterpart in 64 bits, so it cannot be
  // negated.
  if (number == kLowest) return std::nullopt;
  return -number;
}

template <typename Text>
std::optional<qint64> ReadInRange(Text text, qint64 minimum, qint64 maximum) {
  const std::optional<qint64> number = ReadDigits(text);
  if (!number || *number < minimum || *number > maximum) return std::nullopt;
  return number;
}

}  // namespace

std::optional<qint64> ReadWholeNumber(QStringView text) { return ReadDigits(text); }
std::optional<qint64> ReadWholeNumber(QByteArrayView text) { return ReadDigits(text); }

std::optional<qint64> ReadWholeNumber(QStringView text, qint64 minimum, qint64 maximum) {
  return ReadInRange(text, minimum, maximum);
}
std::optional<qint64> ReadWholeNumber(QByteArrayView text, qint64 minimum, qint64 maximum) {
  return ReadInRange(text, minimum, maximum);
}

}  // namespace platform
