// The one codec of code page 932 (the Windows form of Shift_JIS) that every file reader and writer
// uses.
#pragma once

#include <QByteArray>
#include <QString>

namespace cp932 {

// Bytes that are not valid code page 932 decode to U+FFFD, one per bad byte; decoding never fails.
QString Decode(const QByteArray& bytes);

// A character code page 932 cannot hold is written as a single "?".
QByteArray Encode(const QString& text);

// True when every character of the text has a code page 932 form (so Encode writes no "?"). A few
// characters share the code of their Windows form (U+00AC is written as U+FFE2, U+301C as U+FF5E)
// and read back as that form.
bool CanEncode(const QString& text);

// The first character of `text` that code page 932 cannot hold, or -1 when there is none.
qsizetype FirstUnencodable(const QString& text);

// Whether a byte opens a double-byte character.
constexpr bool IsLeadByte(quint8 byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

}  // namespace cp932
