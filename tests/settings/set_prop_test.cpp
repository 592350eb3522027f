// The backlight state that the restored settings apply.
#include "settings/set_prop.h"

#include <gtest/gtest.h>

namespace {

TEST(BacklightToApply, TheSelectedStateOrOn2WhenNoneIs) {
  EXPECT_EQ(settings::BacklightToApply(0), 0);
  EXPECT_EQ(settings::BacklightToApply(1), 1);
  EXPECT_EQ(settings::BacklightToApply(2), 2);
  EXPECT_EQ(settings::BacklightToApply(-1), 2);
}

}  // namespace
