// Fuzz entry of the code page 932 codec, both ways.
#include <QByteArray>
#include <QString>

#include "fuzz_entries.h"
#include "platform/cp932.h"

namespace fuzzing {

int Cp932Entry(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

  // Bytes from a file: decoding never fails, and text that decoded cleanly survives a round trip.
  const QString decoded = cp932::Decode(bytes);
  FUZZ_CHECK(decoded.size() <= bytes.size());
  const bool clean = !decoded.contains(QChar(0xFFFD));
  if (clean) {
    FUZZ_CHECK(cp932::CanEncode(decoded));
    FUZZ_CHECK(cp932::Decode(cp932::Encode(decoded)) == decoded);
  }

  // Text from the user (the same bytes read as UTF-8): what can be encoded gives bytes that read
  // back cleanly and encode to themselves again (a few characters, such as U+00AC, take the code
  // of their Windows form U+FFE2), and the first unencodable character is where encoding first
  // writes its "?".
  const QString typed = QString::fromUtf8(bytes);
  const QByteArray encoded = cp932::Encode(typed);
  const qsizetype first = cp932::FirstUnencodable(typed);
  FUZZ_CHECK(cp932::CanEncode(typed) == (first < 0));
  if (first < 0) {
    const QString readBack = cp932::Decode(encoded);
    FUZZ_CHECK(!readBack.contains(QChar(0xFFFD)));
    FUZZ_CHECK(cp932::Encode(readBack) == encoded);
  } else {
    FUZZ_CHECK(first < typed.size());
    const QByteArray head = cp932::Encode(typed.left(first));
    FUZZ_CHECK(encoded.startsWith(head));
    FUZZ_CHECK(encoded.size() > head.size() && encoded.at(head.size()) == '?');
  }
  return 0;
}

}  // namespace fuzzing
