// Code page 932 through glibc iconv, whose "CP932" table is the Windows-31J mapping.
#include "cp932.h"

#include <iconv.h>

#include <cerrno>
#include <stdexcept>

namespace cp932 {
namespace {

// One conversion descriptor per direction and thread; iconv_open is too slow to call per text.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) {
      throw std::runtime_error("iconv cannot convert between CP932 and UTF-8 on this system");
    }
  }
  ~Converter() { iconv_close(cd_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts as much as it can; returns errno of the stop (0 when all input was used).
  int Convert(const char*& in, size_t& inLeft, QByteArray& out) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char buffer[1024];
    while (inLeft > 0) {
      char* outPtr = buffer;
      size_t outLeft = sizeof buffer;
      size_t rc = iconv(cd_, const_cast<char**>(&in), &inLeft, &outPtr, &outLeft);
      out.append(buffer, static_cast<qsizetype>(outPtr - buffer));
      if (rc == static_cast<size_t>(-1) && errno != E2BIG) return errno;
    }
    return 0;
  }

 private:
  iconv_t cd_;
};

Converter& Decoder() {
  thread_local Converter converter("UTF-8", "CP932");
  return converter;
}

Converter& Encoder() {
  thread_local Converter converter("CP932", "UTF-8");
  return converter;
}

// Length in bytes of the UTF-8 sequence that starts with `lead` (1 for a stray byte).
size_t Utf8SequenceLength(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

}  // namespace

QString Decode(const QByteArray& bytes) {
  QByteArray utf8;
  utf8.reserve(bytes.size() * 3 / 2);
  const char* in = bytes.constData();
  size_t inLeft = static_cast<size_t>(bytes.size());
  while (inLeft > 0) {
    if (Decoder().Convert(in, inLeft, utf8) == 0) break;
    // An invalid or incomplete byte becomes U+FFFD and decoding goes on after it.
    utf8.append("\xEF\xBF\xBD");
    ++in;
    --inLeft;
  }
  return QString::fromUtf8(utf8);
}

QByteArray Encode(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  QByteArray out;
  out.reserve(utf8.size());
  const char* in = utf8.constData();
  size_t inLeft = static_cast<size_t>(utf8.size());
  while (inLeft > 0) {
    if (Encoder().Convert(in, inLeft, out) == 0) break;
    out.append('?');
    const size_t skip = std::min(Utf8SequenceLength(static_cast<unsigned char>(*in)), inLeft);
    in += skip;
    inLeft -= skip;
  }
  return out;
}

qsizetype FirstUnencodable(const QString& text) {
  for (qsizetype i = 0; i < text.size();) {
    const bool pair =
        text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
    // A surrogate without its partner is no character; UTF-8 would turn it into a "?".
    if (text.at(i).isSurrogate() && !pair) return i;
    const qsizetype width = pair ? 2 : 1;
    const QByteArray utf8 = text.mid(i, width).toUtf8();
    const char* in = utf8.constData();
    size_t inLeft = static_cast<size_t>(utf8.size());
    QByteArray ignored;
    if (Encoder().Convert(in, inLeft, ignored) != 0) return i;
    i += width;
  }
  return -1;
}

bool CanEncode(const QString& text) { return FirstUnencodable(text) < 0; }

}  // namespace cp932
