// The one strict reading of a whole number in a text file's field: an optional sign and ASCII
// digits, all of the field and nothing else.
#pragma once

#include <QByteArrayView>
#include <QStringView>
#include <optional>

namespace platform {

// The number when the whole of `text` is "+" or "-" (or neither) then one or more of 0-9, and it
// fits 64 bits; nothing for anything else, blanks and a NUL included ("2\0" "10" is not 2).
std::optional<qint64> ReadWholeNumber(QStringView text);
std::optional<qint64> ReadWholeNumber(QByteArrayView text);

// As ReadWholeNumber, and only when the number lies in minimum..maximum.
std::optional<qint64> ReadWholeNumber(QStringView text, qint64 minimum, qint64 maximum);
std::optional<qint64> ReadWholeNumber(QByteArrayView text, qint64 minimum, qint64 maximum);

}  // namespace platform
