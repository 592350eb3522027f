// The strict whole-number reading every CSV reader shares: all of the field or nothing.
#include "platform/whole_number.h"

#include <gtest/gtest.h>

#include <QString>

namespace {

// Runs one table of inputs through both overloads of ReadWholeNumber, for bytes and for text, and
// expects the same answer from both. A row without a number means that the input must be refused.
// Separate tests cover digits outside ASCII and the form with a lower and an upper bound.
struct NumberCase {
  const char* name;
  QByteArray text;
  std::optional<qint64> number;
};

void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.name; }

class WholeNumber : public ::testing::TestWithParam<NumberCase> {};

TEST_P(WholeNumber, ReadsTheSameFromBytesAndFromText) {
  const NumberCase& c = GetParam();
  EXPECT_EQ(platform::ReadWholeNumber(QByteArrayView(c.text)), c.number);
  // Latin-1 turns each byte into one character and keeps NUL, so both overloads see input of the
  // same length.
  EXPECT_EQ(platform::ReadWholeNumber(QStringView(QString::fromLatin1(c.text))), c.number);
}

// The rows with NUL give their length, since the array would otherwise end at the first NUL and
// read as a good "2". The literal is split because \010 would be one octal escape. One past either
// end of the 64-bit range must be refused, not wrapped.
INSTANTIATE_TEST_SUITE_P(
    Cases, WholeNumber,
    ::testing::Values(
        NumberCase{"Zero", "0", 0}, NumberCase{"Plain", "230", 230}, NumberCase{"Plus", "+7", 7},
        NumberCase{"Minus", "-32768", -32768}, NumberCase{"LeadingZeros", "007", 7},
        NumberCase{"Largest", "9223372036854775807", INT64_MAX},
        NumberCase{"Smallest", "-9223372036854775808", INT64_MIN},
        NumberCase{"OnePastLargest", "9223372036854775808", std::nullopt},
        NumberCase{"OnePastSmallest", "-9223372036854775809", std::nullopt},
        NumberCase{"Empty", "", std::nullopt}, NumberCase{"SignAlone", "-", std::nullopt},
        NumberCase{"NulInside",
                   QByteArray("2\0"
                              "10",
                              4),
                   std::nullopt},
        NumberCase{"NulAtEnd", QByteArray("2\0", 2), std::nullopt},
        NumberCase{"BlankBefore", " 2", std::nullopt}, NumberCase{"BlankAfter", "2 ", std::nullopt},
        NumberCase{"TwoSigns", "+-2", std::nullopt}, NumberCase{"Decimal", "2.0", std::nullopt},
        NumberCase{"Exponent", "1e3", std::nullopt}, NumberCase{"Hex", "0x10", std::nullopt}),
    [](const auto& row) { return std::string(row.param.name); });

// Unicode classes these characters as digits, so a reader built on a general digit test would take
// them for 230.
TEST(WholeNumberText, FullWidthDigitsAreNotANumber) {
  EXPECT_EQ(platform::ReadWholeNumber(QStringView(u"２３０")), std::nullopt);
}

TEST(WholeNumberRange, RefusesWhatLiesOutside) {
  // Both bounds belong to the range: 32767 is accepted and 32768 is not.
  EXPECT_EQ(platform::ReadWholeNumber(QByteArrayView("32767"), -32768, 32767), 32767);
  EXPECT_EQ(platform::ReadWholeNumber(QByteArrayView("32768"), -32768, 32767), std::nullopt);
  EXPECT_EQ(platform::ReadWholeNumber(QStringView(u"-32769"), -32768, 32767), std::nullopt);
}

}  // namespace
