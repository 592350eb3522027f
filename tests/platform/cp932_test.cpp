// Code page 932 round trips, the Windows-31J mappings, and bad input.
#include "platform/cp932.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cerrno>

namespace {

// Compares the conversion functions with fixed pairs of text and bytes, then with iconv. Each row
// of the mapping table is encoded, decoded and asked about with CanEncode, so a mapping that works
// one way but not back fails. The following tests fix what happens to text without a code and to
// bytes without a character. The last test walks the whole two-byte space and takes its expected
// text from DecodeByIconv.
struct Cp932Case {
  const char* name;
  QString text;
  QByteArray bytes;
};

// GoogleTest finds this by the type's namespace, so it has to stay beside the struct. Failures
// then print the row's name instead of the object's raw bytes.
void PrintTo(const Cp932Case& c, std::ostream* os) { *os << c.name; }

class Cp932RoundTrip : public ::testing::TestWithParam<Cp932Case> {};

TEST_P(Cp932RoundTrip, EncodesAndDecodesExactly) {
  const Cp932Case& c = GetParam();
  EXPECT_EQ(cp932::Encode(c.text), c.bytes);
  EXPECT_EQ(cp932::Decode(c.bytes), c.text);
  EXPECT_TRUE(cp932::CanEncode(c.text));
}

// Bytes 81 60 must give U+FF5E, where plain Shift_JIS tables give the wave dash U+301C. U+2170 has
// more than one code in this page, so its row also fixes that the encoder picks FA 40.
INSTANTIATE_TEST_SUITE_P(
    Mappings, Cp932RoundTrip,
    ::testing::Values(Cp932Case{"Ascii", QStringLiteral("Bus 12"), QByteArray("Bus 12")},
                      Cp932Case{"Hiragana", QStringLiteral("あ"), QByteArray("\x82\xa0")},
                      Cp932Case{"Kanji", QStringLiteral("系統設定"),
                                QByteArray("\x8c\x6e\x93\x9d\x90\xdd\x92\xe8")},
                      Cp932Case{"HalfWidthKatakana", QStringLiteral("ｱｲ"), QByteArray("\xb1\xb2")},
                      Cp932Case{"FullWidthTilde", QStringLiteral("\uFF5E"), QByteArray("\x81\x60")},
                      Cp932Case{"FullWidthMinus", QStringLiteral("\uFF0D"), QByteArray("\x81\x7c")},
                      Cp932Case{"NecCircledOne", QStringLiteral("\u2460"), QByteArray("\x87\x40")},
                      Cp932Case{"IbmExtension", QStringLiteral("\u2170"), QByteArray("\xfa\x40")},
                      Cp932Case{"LongMark", QStringLiteral("ー"), QByteArray("\x81\x5b")}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(Cp932, UnencodableCharactersBecomeOneQuestionMarkEach) {
  EXPECT_EQ(cp932::Encode(QStringLiteral("A\u00e9B\U0001F68C")), QByteArray("A?B?"));
  EXPECT_FALSE(cp932::CanEncode(QStringLiteral("駅\U0001F68C")));
  // The result is a zero-based index into the text, so two good characters before the bad one give
  // 2.
  EXPECT_EQ(cp932::FirstUnencodable(QStringLiteral("駅前\u00e9")), 2);
  EXPECT_EQ(cp932::FirstUnencodable(QStringLiteral("駅前")), -1);
}

// The first literal is split after \x80 because B is a hex digit and would otherwise be read as
// part of the escape.
TEST(Cp932, InvalidBytesDecodeToReplacementCharacters) {
  // 0x80 and 0xA0 are not characters; a lead byte at the end has no trail byte.
  EXPECT_EQ(cp932::Decode(QByteArray("A\x80"
                                     "B")),
            QStringLiteral("A\uFFFDB"));
  EXPECT_EQ(cp932::Decode(QByteArray("\x82")), QStringLiteral("\uFFFD"));
  EXPECT_EQ(cp932::Decode(QByteArray("\x82\xa0\x82")), QStringLiteral("あ\uFFFD"));
  EXPECT_EQ(cp932::Decode(QByteArray()), QString());
}

// iconv itself, one call per stretch, every bad byte a U+FFFD: what decoding must give.
QString DecodeByIconv(const QByteArray& bytes) {
  // Naming the byte order keeps iconv from putting a byte order mark at the front of the output.
  iconv_t cd = iconv_open("UTF-16LE", "CP932");
  QString text;
  const char* in = bytes.constData();
  size_t inLeft = static_cast<size_t>(bytes.size());
  while (inLeft > 0) {
    char16_t buffer[64];
    char* out = reinterpret_cast<char*>(buffer);
    size_t outLeft = sizeof buffer;
    const size_t rc = iconv(cd, const_cast<char**>(&in), &inLeft, &out, &outLeft);
    // Appended before the error is looked at, because a failing call may already have converted
    // good characters. For 82 A0 82 the first call writes あ and then stops at the cut character.
    text.append(reinterpret_cast<const QChar*>(buffer),
                (reinterpret_cast<char16_t*>(out) - buffer));
    // E2BIG means just that the 64-unit buffer is full, so the loop goes on where iconv stopped.
    // Other errors skip one byte, and the byte after it is tried as a new start.
    if (rc == static_cast<size_t>(-1) && errno != E2BIG) {
      text.append(QChar(0xFFFD));
      ++in;
      --inLeft;
    }
  }
  iconv_close(cd);
  return text;
}

TEST(Cp932, EveryByteAndEveryPairDecodesAsTheConverterDecodesIt) {
  for (int first = 0; first < 256; ++first) {
    const QByteArray single(1, char(first));
    ASSERT_EQ(cp932::Decode(single), DecodeByIconv(single)) << "byte " << first;
    for (int second = 0; second < 256; ++second) {
      // A third byte shows where decoding goes on after the pair.
      const QByteArray bytes = QByteArray(1, char(first)) + char(second) + 'A';
      ASSERT_EQ(cp932::Decode(bytes), DecodeByIconv(bytes)) << "bytes " << first << " " << second;
    }
  }
}

}  // namespace
