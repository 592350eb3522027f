// Telling UTF-8 from code page 932 in the text files users save, and where a file is neither.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace textencoding {

// The offset of the first byte that does not belong to a well-formed UTF-8 sequence, or -1.
qsizetype FirstInvalidUtf8(QByteArrayView bytes);

// The offset of the first byte that is not part of a code page 932 character, or -1.
qsizetype FirstInvalidCp932(QByteArrayView bytes);

enum class Encoding { Utf8, Cp932 };

struct DecodedText {
  QString text;  // without a UTF-8 byte-order mark
  Encoding encoding = Encoding::Utf8;
  // When the bytes are in neither encoding: the first bad byte by the preferred one, and its line;
  // -1 and 0 otherwise.
  qsizetype badOffset = -1;
  int badLine = 0;
  bool ok() const { return badOffset < 0; }
};

// UTF-8 (with or without a byte-order mark) when the bytes are valid UTF-8, else code page 932
// when they are valid in it.
DecodedText DecodeUtf8OrCp932(const QByteArray& bytes);

// Code page 932 when the bytes are valid in it, else UTF-8 (with or without a byte-order mark)
// when they are valid UTF-8.
DecodedText DecodeCp932OrUtf8(const QByteArray& bytes);

// The 1-based line of a byte offset: line ends are LF, CR LF or a lone CR.
int LineOfOffset(QByteArrayView bytes, qsizetype offset);

}  // namespace textencoding
