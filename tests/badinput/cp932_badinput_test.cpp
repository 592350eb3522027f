// Code page 932 from files and from users that is broken, unassigned or not code page 932 at all.
#include <gtest/gtest.h>

#include "platform/cp932.h"

namespace {

struct DecodeCase {
  const char* name;
  QByteArray bytes;
  QString text;
};

void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

class Cp932BadBytes : public ::testing::TestWithParam<DecodeCase> {};

// Each bad byte becomes one U+FFFD and decoding goes on with the next byte.
TEST_P(Cp932BadBytes, DecodeToReplacementsAndGoOn) {
  EXPECT_EQ(cp932::Decode(GetParam().bytes), GetParam().text);
}

const DecodeCase kDecodeCases[] = {
    {"UndefinedSingleBytes", QByteArray("\x80\xa0\xfd\xfe\xff"),
     QStringLiteral("\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD")},
    {"LeadByteBeforeAControlByte", QByteArray("\x81\x20Z"), QStringLiteral("\uFFFD Z")},
    {"LeadByteBeforeALeadByteIsACharacter", QByteArray("\x81\x81@"), QStringLiteral("\uFF1D@")},
    {"LeadByteCutAtTheEnd", QByteArray("\x8c\x6e\x93"), QStringLiteral("系\uFFFD")},
    {"UnassignedRow",
     QByteArray("\x85\x40"
                "A"),
     QStringLiteral("\uFFFD@A")},
    {"UnassignedNecSelectedRow", QByteArray("\xeb\x40"), QStringLiteral("\uFFFD@")},
    {"UserDefinedAreaIsPrivateUse", QByteArray("\xf0\x40"), QStringLiteral("\uE000")},
    {"NulBytesAreKept", QByteArray("A\0B", 3),
     QString(QStringLiteral("A")) + QChar(0) + QStringLiteral("B")},
    // UTF-8 saved by mistake: 0xEF 0xBF is no character, the bytes after it are half-width kana.
    {"Utf8BytesReadAsCodePage932", QByteArray("\xef\xbf\xbd"), QStringLiteral("\uFFFDｿｽ")},
};

INSTANTIATE_TEST_SUITE_P(Cases, Cp932BadBytes, ::testing::ValuesIn(kDecodeCases),
                         [](const auto& row) { return std::string(row.param.name); });

struct EncodeCase {
  const char* name;
  QString text;
  QByteArray bytes;
  qsizetype firstUnencodable;
};

void PrintTo(const EncodeCase& c, std::ostream* os) { *os << c.name; }

class Cp932UnusualText : public ::testing::TestWithParam<EncodeCase> {};

// One "?" per character that has no code (a pair of surrogates is one character), nothing lost
// around it.
TEST_P(Cp932UnusualText, EncodesWithOneQuestionMarkPerMissingCharacter) {
  const EncodeCase& c = GetParam();
  EXPECT_EQ(cp932::Encode(c.text), c.bytes);
  EXPECT_EQ(cp932::FirstUnencodable(c.text), c.firstUnencodable);
  EXPECT_EQ(cp932::CanEncode(c.text), c.firstUnencodable < 0);
}

const EncodeCase kEncodeCases[] = {
    {"CharacterOutsideThePlane", QStringLiteral("駅\U0001F68Ca"), QByteArray("\x89\x77?a"), 1},
    {"LoneHighSurrogate", QString(QChar(0xD800)) + QStringLiteral("b"), QByteArray("?b"), 0},
    {"LoneLowSurrogate", QStringLiteral("a") + QChar(0xDC00), QByteArray("a?"), 1},
    {"ReplacementCharacter", QStringLiteral("\uFFFD"), QByteArray("?"), 0},
    {"NulIsKept", QString(QChar(0)) + QStringLiteral("x"), QByteArray("\0x", 2), -1},
    // A few characters take the code of their Windows form; they read back as that form.
    {"NotSignTakesTheFullWidthCode", QStringLiteral("\u00AC"), QByteArray("\x81\xca"), -1},
    {"WaveDashTakesTheFullWidthTildeCode", QStringLiteral("\u301C"), QByteArray("\x81\x60"), -1},
};

INSTANTIATE_TEST_SUITE_P(Cases, Cp932UnusualText, ::testing::ValuesIn(kEncodeCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(Cp932Large, LongRunsOfBadInputAreConvertedWhole) {
  const QString decoded = cp932::Decode(QByteArray(100000, '\xff'));
  EXPECT_EQ(decoded, QString(100000, QChar(0xFFFD)));
  const QByteArray encoded = cp932::Encode(QString(100000, QChar(0x00E9)));
  EXPECT_EQ(encoded, QByteArray(100000, '?'));
}

}  // namespace
