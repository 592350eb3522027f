// The colour reference and its one conversion to and from Qt's colours.
#include "platform/color_ref.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

struct ColorCase {
  const char* name;
  ColorRef colorRef;
  // Written as 0xAARRGGBB with alpha FF, which the conversion from a ColorRef always yields.
  quint32 rgb;
};

// Red and blue swap ends: 0x72D2F8 has red F8, green D2 and blue 72, giving 0xFFF8D272.
constexpr ColorCase kColorCases[] = {
    {"LowByteIsRed", 0x0000FF, 0xFFFF0000},    {"MiddleByteIsGreen", 0x00FF00, 0xFF00FF00},
    {"ThirdByteIsBlue", 0xFF0000, 0xFF0000FF}, {"LitSegmentsDefault", 0x72D2F8, 0xFFF8D272},
    {"White", 0xFFFFFF, 0xFFFFFFFF},           {"Black", 0x000000, 0xFF000000},
};

TEST(ColorRef, ConvertsBothWays) {
  for (const ColorCase& c : kColorCases) {
    EXPECT_EQ(RgbOfColorRef(c.colorRef), c.rgb) << c.name;
    EXPECT_EQ(ColorRefOfRgb(c.rgb), c.colorRef) << c.name;
  }
}

TEST(ColorRef, HighByteAndAlphaAreIgnored) {
  EXPECT_EQ(RgbOfColorRef(0xFF0000FFu), 0xFFFF0000u);
  // Alpha 12 is dropped and 34, 56, 78 reverse, leaving the high byte zero.
  EXPECT_EQ(ColorRefOfRgb(0x12345678u), 0x785634u);
}

}  // namespace
}  // namespace platform
