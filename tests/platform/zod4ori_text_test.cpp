// The byte-string helpers of the resource library.
#include "platform/zod4ori_text.h"

#include <gtest/gtest.h>

namespace {

// Checks length, slicing and the system description on byte strings. Double-byte characters count
// as two, so two kanji and a letter make 5.
TEST(ZoD4OriText, LenBCountsBytes) {
  EXPECT_EQ(ZoD4Ori::LenB_ASCII(QByteArray()), 0);
  EXPECT_EQ(ZoD4Ori::LenB_ASCII(QByteArray("\x8c\x6e\x93\x9d"
                                           "A")),
            5);
}

TEST(ZoD4OriText, MidBTakesBytesFromAOneBasedPosition) {
  const QByteArray text(
      "\x8c\x6e\x93\x9d"
      "A");
  // Position 1 is the first byte. At 5 one byte is left, so a request for two gives one; 7 and 0
  // lie outside and give nothing.
  EXPECT_EQ(ZoD4Ori::MidB_ASCII(text, 1, 2), QByteArray("\x8c\x6e"));
  EXPECT_EQ(ZoD4Ori::MidB_ASCII(text, 3, 2), QByteArray("\x93\x9d"));
  EXPECT_EQ(ZoD4Ori::MidB_ASCII(text, 5, 2), QByteArray("A"));
  EXPECT_EQ(ZoD4Ori::MidB_ASCII(text, 7, 2), QByteArray());
  EXPECT_EQ(ZoD4Ori::MidB_ASCII(text, 0, 2), QByteArray());
}

TEST(ZoD4OriText, OsInfoNamesThisSystem) { EXPECT_FALSE(ZoD4Ori::GetOsInfo().isEmpty()); }

}  // namespace
