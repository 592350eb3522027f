// A UTF-8 check by the standard's table of well-formed sequences, and a code page 932 check by
// character through the one codec.
#include "text_encoding.h"

#include "cp932.h"

namespace textencoding {

namespace {

// Tells the two encodings apart by validating the bytes: each Decode function runs the check of
// its preferred encoding first, then the other one, and gives a failed result only when both
// refuse. The checks return the offset where the first bad character starts, or -1. On failure the
// preferred encoding's offset is kept and turned into a line number.
constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

bool InRange(quint8 byte, quint8 low, quint8 high) { return byte >= low && byte <= high; }

DecodedText FromUtf8(const QByteArray& bytes) {
  const QByteArrayView body = QByteArrayView(bytes).startsWith(kByteOrderMark)
                                  ? QByteArrayView(bytes).sliced(3)
                                  : QByteArrayView(bytes);
  return {QString::fromUtf8(body), Encoding::Utf8, -1, 0};
}

DecodedText FromCp932(const QByteArray& bytes) {
  return {cp932::Decode(bytes), Encoding::Cp932, -1, 0};
}

// The encoding field is only a filler here, also when code page 932 was preferred, so ok() has to
// be tested before text or encoding is used.
DecodedText Neither(const QByteArray& bytes, qsizetype badOffset) {
  return {{}, Encoding::Utf8, badOffset, LineOfOffset(bytes, badOffset)};
}

}  // namespace

qsizetype FirstInvalidUtf8(QByteArrayView bytes) {
  const qsizetype n = bytes.size();
  for (qsizetype i = 0; i < n;) {
    const auto lead = quint8(bytes[i]);
    if (lead < 0x80) {
      ++i;
      continue;
    }
    // The second byte's range depends on the lead byte, which rules out overlong forms,
    // surrogates and code points above U+10FFFF.
    qsizetype length = 0;
    quint8 low = 0x80;
    quint8 high = 0xBF;
    if (InRange(lead, 0xC2, 0xDF)) {
      length = 2;
    } else if (InRange(lead, 0xE0, 0xEF)) {
      length = 3;
      // E0 80 80 would be a three-byte spelling of U+0000, and ED A0 80 the surrogate U+D800; both
      // are refused at their second byte.
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (InRange(lead, 0xF0, 0xF4)) {
      length = 4;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      return i;
    }
    for (qsizetype k = 1; k < length; ++k) {
      // A sequence cut off by the end is reported at its lead byte: 41 E3 81 gives 1, not 3.
      if (i + k >= n) return i;
      const auto next = quint8(bytes[i + k]);
      if (k == 1 ? !InRange(next, low, high) : !InRange(next, 0x80, 0xBF)) return i;
    }
    i += length;
  }
  return -1;
}

qsizetype FirstInvalidCp932(QByteArrayView bytes) {
  // Most files are valid: one pass through the codec tells.
  if (!cp932::Decode(bytes.toByteArray()).contains(QChar::ReplacementCharacter)) return -1;
  // Walks whole characters from the start, because a trail byte can have the value of a lead byte
  // and the pairs would fall out of step otherwise.
  for (qsizetype i = 0; i < bytes.size();) {
    const qsizetype length = cp932::IsLeadByte(quint8(bytes[i])) ? 2 : 1;
    if (i + length > bytes.size()) return i;
    if (cp932::Decode(bytes.sliced(i, length).toByteArray())
            .contains(QChar::ReplacementCharacter)) {
      return i;
    }
    i += length;
  }
  return -1;
}

// The order matters for bytes valid in both: C2 A9 is one character in UTF-8 but two half-width
// katakana in code page 932.
DecodedText DecodeUtf8OrCp932(const QByteArray& bytes) {
  const qsizetype badUtf8 = FirstInvalidUtf8(bytes);
  if (badUtf8 < 0) return FromUtf8(bytes);
  if (FirstInvalidCp932(bytes) < 0) return FromCp932(bytes);
  return Neither(bytes, badUtf8);
}

DecodedText DecodeCp932OrUtf8(const QByteArray& bytes) {
  const qsizetype badCp932 = FirstInvalidCp932(bytes);
  if (badCp932 < 0) return FromCp932(bytes);
  if (FirstInvalidUtf8(bytes) < 0) return FromUtf8(bytes);
  return Neither(bytes, badCp932);
}

int LineOfOffset(QByteArrayView bytes, qsizetype offset) {
  int line = 1;
  for (qsizetype i = 0; i < offset && i < bytes.size(); ++i) {
    if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n'))) {
      ++line;
    }
  }
  return line;
}

}  // namespace textencoding
