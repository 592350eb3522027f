// Code page 932 through glibc iconv, whose "CP932" table is the Windows-31J mapping.
#include "cp932.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <memory>
#include <stdexcept>

namespace cp932 {
namespace {

// One conversion descriptor per direction and thread; iconv_open is too slow to call per text.
class Converter {
 public:
  static constexpr size_t kWindowBytes = 256;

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
      // iconv is handed a small window of the input at a time: at a character it cannot convert
      // it may convert everything it was handed once more, so handing it the whole rest made a
      // text full of such characters take quadratic time.
      const size_t window = std::min(inLeft, kWindowBytes);
      size_t windowLeft = window;
      char* outPtr = buffer;
      size_t outLeft = sizeof buffer;
      const size_t rc = iconv(cd_, const_cast<char**>(&in), &windowLeft, &outPtr, &outLeft);
      const bool cutByWindow = window < inLeft;
      inLeft -= window - windowLeft;
      out.append(buffer, static_cast<qsizetype>(outPtr - buffer));
      if (rc == static_cast<size_t>(-1)) {
        // A character split by the window's end is whole in the next window.
        if (errno == E2BIG || (errno == EINVAL && cutByWindow)) continue;
        return errno;
      }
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

// What iconv makes of code page 932, worked out into tables as characters need them, so that
// decoding a name costs a table look-up per character rather than a conversion call. The pairs of
// one lead byte are worked out together at its first use (a few hundred microseconds for all of
// them, which a start-up need not pay). One table per thread, like the converters.
class DecodeTable {
 public:
  static DecodeTable& Instance() {
    thread_local DecodeTable table;
    return table;
  }

  // Decodes as iconv would with every invalid or incomplete byte replaced by U+FFFD; false when
  // a character falls outside what the tables hold, and the caller converts the slow way.
  bool Decode(const QByteArray& bytes, QString& text) {
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype size = bytes.size();
    text.resize(size);
    QChar* out = text.data();
    qsizetype written = 0;
    for (qsizetype i = 0; i < size;) {
      const unsigned char lead = in[i];
      const Kind kind = kinds_[lead];
      char16_t unit = kReplacement;
      if (kind == Kind::Single) {
        unit = singles_[lead];
        ++i;
      } else if (kind == Kind::Lead && i + 1 < size && Pairs(lead)[in[i + 1]] != 0) {
        unit = Pairs(lead)[in[i + 1]];
        i += 2;
      } else {
        ++i;
      }
      if (unit == kOutside) return false;
      out[written++] = QChar(unit);
    }
    text.resize(written);
    return true;
  }

  ~DecodeTable() { iconv_close(cd_); }
  DecodeTable(const DecodeTable&) = delete;
  DecodeTable& operator=(const DecodeTable&) = delete;

 private:
  enum class Kind : unsigned char { Invalid, Single, Lead };
  using PairRow = std::array<char16_t, 256>;  // by trail byte; 0 where the pair is no character
  static constexpr char16_t kReplacement = 0xFFFD;
  // A byte sequence iconv turns into something other than one UTF-16 unit.
  static constexpr char16_t kOutside = 0xFFFF;

  DecodeTable() : cd_(iconv_open("UTF-16LE", "CP932")) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) {
      throw std::runtime_error("iconv cannot convert between CP932 and UTF-16 on this system");
    }
    for (int lead = 0; lead < 256; ++lead) {
      const char single = char(lead);
      char16_t unit = 0;
      switch (Convert(&single, 1, unit)) {
        case 1:
          kinds_[size_t(lead)] = Kind::Single;
          singles_[size_t(lead)] = unit;
          break;
        case -1:
          kinds_[size_t(lead)] = Kind::Lead;
          break;
        case 0:
          kinds_[size_t(lead)] = Kind::Invalid;
          break;
        default:
          kinds_[size_t(lead)] = Kind::Single;
          singles_[size_t(lead)] = kOutside;
          break;
      }
    }
  }

  // 1: one unit; 0: invalid; -1: incomplete (a lead byte); anything else is outside the tables.
  int Convert(const char* bytes, size_t length, char16_t& unit) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char output[16];
    char* in = const_cast<char*>(bytes);
    char* out = output;
    size_t inLeft = length;
    size_t outLeft = sizeof output;
    if (iconv(cd_, &in, &inLeft, &out, &outLeft) == static_cast<size_t>(-1)) {
      return errno == EINVAL ? -1 : 0;
    }
    if (out - output != 2) return 2;
    unit = char16_t(quint8(output[0]) | (quint8(output[1]) << 8));
    return 1;
  }

  const PairRow& Pairs(unsigned char lead) {
    std::unique_ptr<PairRow>& row = pairs_[lead];
    if (row) return *row;
    row = std::make_unique<PairRow>();
    for (int trail = 0; trail < 256; ++trail) {
      const char pair[2] = {char(lead), char(trail)};
      char16_t unit = 0;
      const int result = Convert(pair, 2, unit);
      char16_t& entry = (*row)[size_t(trail)];
      if (result == 1) {
        entry = unit == 0 || unit == kOutside ? kOutside : unit;
      } else if (result != 0 && result != -1) {
        entry = kOutside;
      }
    }
    return *row;
  }

  iconv_t cd_;
  std::array<Kind, 256> kinds_{};
  std::array<char16_t, 256> singles_{};
  std::array<std::unique_ptr<PairRow>, 256> pairs_;
};

// The conversion call by call, for what the tables do not hold.
QString DecodeWithIconv(const QByteArray& bytes) {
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

}  // namespace

QString Decode(const QByteArray& bytes) {
  QString text;
  if (DecodeTable::Instance().Decode(bytes, text)) return text;
  return DecodeWithIconv(bytes);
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
