// Fuzz entry of the code page 932 codec, both ways.
#include <QByteArray>
#include <QString>

#include "fuzz_entries.h"
#include "platform/cp932.h"

namespace fuzzing {
namespace {

// Text to bytes: what can be encoded gives bytes that read back cleanly and encode to themselves
// again (a few characters, such as U+00AC, take the code of their Windows form U+FFE2), and the
// first unencodable character is where encoding first writes its "?".
void CheckEncoding(const QString& text) {
  const QByteArray encoded = cp932::Encode(text);
  const qsizetype first = cp932::FirstUnencodable(text);
  FUZZ_CHECK(cp932::CanEncode(text) == (first < 0));
  if (first < 0) {
    const QString readBack = cp932::Decode(encoded);
    FUZZ_CHECK(!readBack.contains(QChar(0xFFFD)));
    FUZZ_CHECK(cp932::Encode(readBack) == encoded);
    FUZZ_CHECK(readBack.count(QLatin1Char('?')) == text.count(QLatin1Char('?')));
  } else {
    FUZZ_CHECK(first < text.size());
    const QByteArray head = cp932::Encode(text.left(first));
    FUZZ_CHECK(encoded.startsWith(head));
    FUZZ_CHECK(encoded.size() > head.size() && encoded.at(head.size()) == '?');
  }
}

}  // namespace

int Cp932Entry(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

  // Bytes from a file: decoding never fails, and text that decoded cleanly survives a round trip.
  const QString decoded = cp932::Decode(bytes);
  FUZZ_CHECK(decoded.size() <= bytes.size());
  if (!decoded.contains(QChar(0xFFFD))) {
    FUZZ_CHECK(cp932::CanEncode(decoded));
    FUZZ_CHECK(cp932::Decode(cp932::Encode(decoded)) == decoded);
  }

  // Text from elsewhere: the same bytes as UTF-8, and as UTF-16 units (which may hold lone
  // surrogates).
  CheckEncoding(QString::fromUtf8(bytes));
  CheckEncoding(QString(reinterpret_cast<const QChar*>(bytes.constData()), bytes.size() / 2));
  return 0;
}

}  // namespace fuzzing
