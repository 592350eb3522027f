// The saved-property bag both controls keep their properties in.
#include "platform/property_bag.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// Checks how the bag decides that a value equals its default, and what it keeps after several
// writes. The first test compares pairs of variants by number, text and truth value, and the
// second follows the stored entries as values are replaced or return to the default.
struct SameCase {
  const char* name;
  QVariant a;
  QVariant b;
  bool same;
};

TEST(PropertyBag, ADefaultIsLeftOutByValueNotByWidthAndATextIsNeverANumber) {
  // Numbers are compared by value across widths. Unsigned 0xFFFFFFFF is 4294967295 and must differ
  // from -1, although both have the same 32 bits.
  const SameCase cases[] = {
      {"Int16ZeroIsIntZero", QVariant::fromValue<qint16>(0), QVariant(0), true},
      {"UnsignedColourIsTheSameSignedNumber", QVariant::fromValue<quint32>(0x808080),
       QVariant(0x808080), true},
      {"UnsignedAboveTheSignedRangeIsNotMinusOne", QVariant::fromValue<quint32>(0xFFFFFFFFu),
       QVariant(-1), false},
      {"RealZeroIsWholeZero", QVariant(0.0), QVariant::fromValue<qint16>(0), true},
      {"TextZeroIsNotNumberZero", QVariant(QStringLiteral("0")), QVariant::fromValue<qint16>(0),
       false},
      {"SameText", QVariant(QStringLiteral("a")), QVariant(QStringLiteral("a")), true},
      {"BooleanIsNotANumber", QVariant(true), QVariant(1), false},
      {"SameBoolean", QVariant(false), QVariant(false), true},
  };
  for (const SameCase& c : cases) {
    EXPECT_EQ(PropertyBag::SameSavedValue(c.a, c.b), c.same) << c.name;
    // Swapped as well, because the answer must not depend on which side is the default.
    EXPECT_EQ(PropertyBag::SameSavedValue(c.b, c.a), c.same) << c.name << " (swapped)";
  }
}

TEST(PropertyBag, WritingKeepsTheOrderOfWritesAndReplacesAnEarlierValue) {
  PropertyBag bag;
  bag.WriteProperty(QStringLiteral("A"), 1, 0);
  bag.WriteProperty(QStringLiteral("B"), 2, 0);
  bag.WriteProperty(QStringLiteral("C"), 0, 0);  // the default: not stored
  bag.WriteProperty(QStringLiteral("A"), 3, 0);  // moves to the end with its new value
  // After the four writes B stands first with 2 and A last with 3, since the second write of A
  // gave up its old place.
  EXPECT_EQ(bag.Entries(),
            QList<PropertyBag::Entry>({{QStringLiteral("B"), 2}, {QStringLiteral("A"), 3}}));
  bag.WriteProperty(QStringLiteral("B"), 0, 0);  // back to the default: dropped
  // The 7 is the caller's fallback, returned because B is no longer stored. A is stored, so its
  // fallback is ignored.
  EXPECT_EQ(bag.ReadProperty(QStringLiteral("B"), 7), QVariant(7));
  EXPECT_EQ(bag.ReadProperty(QStringLiteral("A"), 7), QVariant(3));
}

}  // namespace
}  // namespace platform
