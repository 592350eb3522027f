// Telling UTF-8 from code page 932, and the first byte of a text that is neither.
#include "platform/text_encoding.h"

#include <gtest/gtest.h>

#include "platform/cp932.h"

namespace {

using textencoding::Encoding;

// Checks the UTF-8 validator first, then the two decoders that try one encoding and fall back to
// the other. The same line of text is given in both encodings, so the result shows which one was
// chosen. The last part fixes the position reported when neither fits.
TEST(TextEncoding, FirstInvalidUtf8ByteOfMalformedSequences) {
  const struct {
    const char* name;
    QByteArray bytes;
    // The offset of the first byte of the bad sequence, or -1 for valid text. For "ab" followed by
    // a cut character it is 2, where that character begins, not the end of the input.
    qsizetype bad;
  } cases[] = {
      {"ascii", "abc", -1},
      {"japanese", "駅前", -1},
      {"four_byte_character", "\xF0\xA0\xAE\xB7", -1},  // 𠮷
      {"lone_continuation", "a\x80", 1},
      {"cut_at_the_end", "ab\xE9\xA7", 2},
      {"overlong_slash", "\xC0\xAF", 0},
      {"overlong_three_bytes", "\xE0\x80\xAF", 0},
      {"surrogate", "x\xED\xA0\x80", 1},
      {"above_u10ffff", "\xF4\x90\x80\x80", 0},
      {"shift_jis", "\x89\x77\x91\x4F", 0},  // 駅前 in code page 932
  };
  for (const auto& c : cases) {
    EXPECT_EQ(textencoding::FirstInvalidUtf8(c.bytes), c.bad) << c.name;
  }
}

TEST(TextEncoding, EachReaderPrefersItsOwnEncodingAndFallsBack) {
  const QByteArray sjis = cp932::Encode(QStringLiteral("駅前,1\r\n"));
  // Starts with the UTF-8 byte order mark, which must not appear in the decoded text.
  const QByteArray utf8 = QByteArray("\xEF\xBB\xBF") + QStringLiteral("駅前,1\r\n").toUtf8();
  const struct {
    const char* name;
    textencoding::DecodedText decoded;
    Encoding encoding;
  } cases[] = {
      {"utf8_first_takes_utf8", textencoding::DecodeUtf8OrCp932(utf8), Encoding::Utf8},
      {"utf8_first_falls_back", textencoding::DecodeUtf8OrCp932(sjis), Encoding::Cp932},
      {"cp932_first_takes_cp932", textencoding::DecodeCp932OrUtf8(sjis), Encoding::Cp932},
      {"cp932_first_falls_back", textencoding::DecodeCp932OrUtf8(utf8), Encoding::Utf8},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(c.decoded.ok()) << c.name;
    EXPECT_EQ(c.decoded.encoding, c.encoding) << c.name;
    EXPECT_EQ(c.decoded.text, QStringLiteral("駅前,1\r\n")) << c.name << ": the mark is dropped";
  }

  // Neither: the offset and line are those of the preferred encoding's first bad byte.
  const QByteArray neither = "a\r\nb\r\n\xFF\xFE";
  const textencoding::DecodedText bad = textencoding::DecodeUtf8OrCp932(neither);
  EXPECT_FALSE(bad.ok());
  EXPECT_EQ(bad.badOffset, 6);
  EXPECT_EQ(bad.badLine, 3);
  EXPECT_EQ(textencoding::DecodeCp932OrUtf8(neither).badLine, 3);
}

}  // namespace
