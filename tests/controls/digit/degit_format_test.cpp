// Value to shown text of a digit cell, without a widget.
#include "controls/digit/degit_format.h"

#include <gtest/gtest.h>

#include <QList>
#include <limits>

namespace digit {
namespace {

// fromValue keeps the 16-bit type; a plain QVariant(n) would widen it to int, and the type checks
// on NormalizeValue tell the two apart.
QVariant Num(qint16 n) { return QVariant::fromValue(n); }
// Decodes UTF-8, so a case can hold characters outside ASCII.
QVariant Text(const char* text) { return QVariant(QString::fromUtf8(text)); }

// One row of the table: a value, the four format settings in the order noted below, and the exact
// text expected, in which trailing spaces count.
struct ShownCase {
  const char* name;
  QVariant value;
  DegitFormat format;  // keta, zeroMode, fillZero, shift
  const char* shown;
};

class ShownTextTest : public testing::TestWithParam<ShownCase> {};

TEST_P(ShownTextTest, FollowsZeroRuleFillShiftAndLastPositions) {
  const ShownCase& c = GetParam();
  EXPECT_EQ(ShownText(c.value, c.format), QString::fromUtf8(c.shown));
}

// The rows fix the order of the steps: zero rule, fill, shift, then the cut to the last keta
// characters. Number 1234 with shift 2 becomes "1234  " and is cut to "34  ". Minus one filled to
// 4 is "-0001", which loses its sign in four positions. Mode 0 blanks zero and empty text, mode 1
// shows both as "0", and modes 2 and 3 do the same respectively but also turn minus one into "0".
// A lone space counts as neither zero nor empty.
const ShownCase kShownCases[] = {
    {"Plain", Num(120), {4, 0, 0, 0}, "120"},
    {"FillPadsToThree", Num(5), {4, 0, 3, 0}, "005"},
    {"ShiftAppendsSpace", Num(120), {4, 0, 0, 1}, "120 "},
    {"WiderThanCellKeepsLastPositions", QVariant(12345), {4, 0, 0, 0}, "2345"},
    {"ShiftPushesLeftDigitOut", Num(1234), {4, 0, 0, 2}, "34  "},
    // Zero, empty text, a space and minus one under each zero mode.
    {"Zero_Mode0_Blank", Num(0), {4, 0, 0, 0}, ""},
    {"Zero_Mode1_Zero", Num(0), {4, 1, 0, 0}, "0"},
    {"Zero_Mode2_Blank", Num(0), {4, 2, 0, 0}, ""},
    {"Zero_Mode3_Zero", Num(0), {4, 3, 0, 0}, "0"},
    {"Zero_NegativeMode_NoRule", Num(0), {4, -1, 0, 0}, "0"},
    {"Empty_Mode0_Blank", Text(""), {4, 0, 0, 0}, ""},
    {"Empty_Mode1_Zero", Text(""), {4, 1, 0, 0}, "0"},
    {"Empty_Mode2_Blank", Text(""), {4, 2, 0, 0}, ""},
    {"Empty_Mode3_Zero", Text(""), {4, 3, 0, 0}, "0"},
    {"Space_Mode0_Blank", Text(" "), {4, 0, 0, 0}, " "},
    {"Space_Mode1_Blank", Text(" "), {4, 1, 0, 0}, " "},
    {"Space_Mode3_Blank", Text(" "), {4, 3, 0, 0}, " "},
    {"TextZero_Mode0_Blank", Text("0"), {4, 0, 0, 0}, ""},
    {"TextZeroWithSpaces_Mode0_Blank", Text(" 0 "), {4, 0, 0, 0}, ""},
    {"TextZeroZero_Mode1_NumberZero", Text("00"), {4, 1, 0, 0}, "0"},
    {"MinusOne_Mode0", Num(-1), {4, 0, 0, 0}, "-1"},
    {"MinusOne_Mode1", Num(-1), {4, 1, 0, 0}, "-1"},
    {"MinusOne_Mode2_Zero", Num(-1), {4, 2, 0, 0}, "0"},
    {"MinusOne_Mode3_Zero", Num(-1), {4, 3, 0, 0}, "0"},
    {"TextMinusOne_Mode2_Zero", Text("-1"), {4, 2, 0, 0}, "0"},
    {"RealMinusOne_Mode3_Zero", QVariant(-1.0), {4, 3, 0, 0}, "0"},
    {"Mode1ZeroThenFill", Num(0), {4, 1, 3, 0}, "000"},
    // Zero fill keeps the minus sign in front of the padded digits.
    {"MinusOneFill3", Num(-1), {4, 0, 3, 0}, "-001"},
    {"MinusOneFill4DropsSign", Num(-1), {4, 0, 4, 0}, "0001"},
    {"NegativeFillBelowWidth", Num(-120), {4, 0, 2, 0}, "-120"},
    {"FillZeroOrLessNoPadding", Num(5), {4, 0, -2, 0}, "5"},
    {"FillNumericText", Text(" 7 "), {4, 0, 3, 0}, "007"},
    {"FillSignedText", Text("+7"), {4, 0, 2, 0}, "07"},
    {"FillRoundsReal", QVariant(2.5), {4, 0, 2, 0}, "03"},
    {"FillLeavesNonNumericText", Text("AB"), {4, 0, 3, 0}, "AB"},
    {"FillThenShift", Num(5), {4, 0, 3, 1}, "005 "},
    {"MostNegative64BitFill", QVariant(std::numeric_limits<qint64>::min()), {4, 0, 1, 0}, "5808"},
    // Whole-number texts beyond 64 bits are filled from their own digits, not from a double.
    {"FillTwentyThreeNines", Text("99999999999999999999999"), {4, 0, 3, 0}, "9999"},
    {"FillLongTextKeepsItsLastDigits",
     Text("12345678901234567890123"),
     {15, 0, 3, 0},
     "901234567890123"},
    {"FillLongNegativeTextKeepsSign",
     Text(" -00012345678901234567890123 "),
     {30, 0, 25, 0},
     "-0012345678901234567890123"},
    {"FillLongTextPadsToWidth", Text("+00000000000000000000000000007"), {4, 0, 3, 0}, "007"},
    {"LongTextWithoutFillShownAsItIs", Text("99999999999999999999999"), {4, 0, 0, 0}, "9999"},
    // Texts are shown as they are.
    {"RouteTextKeepsLeadingZeros", Text("00012"), {5, 0, 0, 0}, "00012"},
    {"TextWithTrailingSpace", Text("12 "), {4, 0, 0, 0}, "12 "},
    {"NonNumericTextIsNeitherZeroNorMinusOne", Text("x"), {4, 3, 0, 0}, "x"},
    {"RealText", QVariant(1.5), {4, 0, 0, 0}, "1.5"},
    {"NegativeZeroRealShowsZero", QVariant(-0.0), {4, 1, 0, 0}, "0"},
    {"ZeroPositions", Num(8), {0, 0, 0, 0}, ""},
    {"TwoPositionClock", Num(5), {2, 0, 0, 0}, "5"},
};

INSTANTIATE_TEST_SUITE_P(Cases, ShownTextTest, testing::ValuesIn(kShownCases),
                         [](const testing::TestParamInfo<ShownCase>& row) {
                           // GoogleTest accepts only letters, digits and underscores here and
                           // needs each name to be unique, so the row names must keep to that.
                           return std::string(row.param.name);
                         });

// A whole number shows what its own text shows, under every zero rule, fill and shift.
TEST(ShownTextTest, WholeNumbersShowAsTheirTexts) {
  // Includes both ends of the 16-bit and 64-bit ranges, where negating or narrowing a number would
  // overflow.
  const qint64 numbers[] = {0, -1, 1, 7, 230, -45, 9999, 32767, -32768, 123456789012LL,
                            std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min(),
                            // one after another, numbers whose texts are kept in the same place
                            5, 69, -59, 5, 64, 0};
  for (const qint64 number : numbers) {
    const QVariant asText = QVariant(QString::number(number));
    QList<QVariant> values = {QVariant::fromValue<qlonglong>(number)};
    // A narrower type is added only if the number survives the conversion. So 230 is tried in
    // three types, while 123456789012 is tried in 64 bits alone.
    if (number == qint64(int(number))) values << QVariant(int(number));
    if (number == qint64(qint16(number))) values << QVariant::fromValue(qint16(number));
    // 4 and -1 lie outside the modes 0 to 3, so the agreement is also checked where no listed rule
    // applies.
    for (const int zeroMode : {0, 1, 2, 3, 4, -1}) {
      for (const int fillZero : {0, 1, 3, 6}) {
        for (const int shift : {0, 1}) {
          const DegitFormat format{15, qint16(zeroMode), qint16(fillZero), qint16(shift)};
          for (const QVariant& value : values) {
            // The expected text comes from ShownText as well, so this proves only that numbers and
            // texts agree; the table above fixes what is actually shown. With 15 positions the
            // longest numbers are cut, and both sides must be cut alike.
            EXPECT_EQ(ShownText(value, format), ShownText(asText, format))
                << number << " " << value.typeName() << " mode " << zeroMode << " fill " << fillZero
                << " shift " << shift;
          }
        }
      }
    }
  }
}

// Text "0" under mode 0 is a value the zero rule replaces, so a replacement written back to the
// caller's value would be noticed.
TEST(ShownTextTest, LeavesTheValueUnchanged) {
  const QVariant value = Text("0");
  ShownText(value, {4, 0, 3, 1});
  EXPECT_EQ(value, Text("0"));
}

TEST(ReadAsNumber, AcceptsOnlySignedDecimalsWithSurroundingSpaces) {
  struct Case {
    const char* text;
    std::optional<double> number;
  };
  // An empty optional means the text is not a number. A digit may be missing on one side of the
  // point, as in ".5" and "1.", but exponents, hexadecimal, inner spaces, a lone sign, a tab and
  // full-width digits are refused.
  const Case cases[] = {
      {"12", 12}, {"  -3 ", -3}, {"+4", 4},   {"1.5", 1.5}, {".5", 0.5},
      {"", {}},   {" ", {}},     {"1e3", {}}, {"0x10", {}}, {"1 2", {}},
      {"-", {}},  {"１２", {}},  {"12a", {}}, {"\t1", {}},  {"1.", 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadAsNumber(QString::fromUtf8(c.text)), c.number) << "text '" << c.text << "'";
  }
}

// The four number types and text keep their type. An unsigned int goes to 64 bits, which hold its
// whole range, and a float goes to double. An invalid QVariant becomes the empty text, so it then
// follows the rules for empty text.
TEST(NormalizeValue, KeepsNumbersAndTextsAndWidensOtherNumbers) {
  EXPECT_EQ(NormalizeValue(Num(3)).typeId(), QMetaType::Short);
  EXPECT_EQ(NormalizeValue(QVariant(3)).typeId(), QMetaType::Int);
  EXPECT_EQ(NormalizeValue(QVariant(qint64{3})).typeId(), QMetaType::LongLong);
  EXPECT_EQ(NormalizeValue(QVariant(3.5)).typeId(), QMetaType::Double);
  EXPECT_EQ(NormalizeValue(Text("3")).typeId(), QMetaType::QString);
  EXPECT_EQ(NormalizeValue(QVariant(3u)).typeId(), QMetaType::LongLong);
  EXPECT_EQ(NormalizeValue(QVariant(3.5f)).typeId(), QMetaType::Double);
  EXPECT_EQ(NormalizeValue(QVariant()), Text(""));
}

// Numbers are compared by value, so int 2 equals double 2.0. Texts are compared character by
// character: "12 " differs from "12" because the trailing space moves the digits one position to
// the left in the cell.
TEST(SameValue, ComparesNumbersAcrossWidthsButNeverATextWithANumber) {
  EXPECT_TRUE(SameValue(Num(0), QVariant(0)));
  EXPECT_TRUE(SameValue(QVariant(2), QVariant(2.0)));
  EXPECT_FALSE(SameValue(Text("0"), Num(0)));
  EXPECT_TRUE(SameValue(Text("12"), Text("12")));
  EXPECT_FALSE(SameValue(Text("12"), Text("12 ")));
}

}  // namespace
}  // namespace digit
