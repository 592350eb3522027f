// SetProp: what reaches the panel, in its order, for the backlight states.
#include "settings/set_prop.h"

#include <gtest/gtest.h>

#include "fake_panel.h"

namespace {

using settings_test::FakePanel;

TEST(SetProp, PushesTheAppearanceInOrderAndEndsWithTheBacklightAction) {
  settings::Options o;
  o.SeiriNumStyle = 5;
  o.SeiriNumZero = 1;
  o.ChimeiFontMode = 3;
  o.ChimeiFontBold = 1;
  FakePanel panel;
  panel.backlight = 1;
  settings::SetProp(o, panel);
  EXPECT_EQ(panel.calls, (QStringList{"visible", "numbers", "labelColor", "digits", "chimeiColors",
                                      "chimeiFont", "backlight 1"}));
  EXPECT_TRUE(panel.visible);
  EXPECT_EQ(panel.style, 5);
  EXPECT_EQ(panel.zero, 1);
  EXPECT_EQ(panel.labelColor, 0x0000C000u);
  EXPECT_EQ(panel.lit, 0x0072D2F8u);
  EXPECT_EQ(panel.chimeiFore, 0x0000FFFFu);
  EXPECT_EQ(panel.fontMode, 3);
  EXPECT_TRUE(panel.bold);
}

TEST(SetProp, LabelColourAndBacklightFollowTheSelectedState) {
  settings::Options o;
  o.SeiriNumColor = {0x1, 0x2, 0x3};
  struct Case {
    qint16 selected;
    settings::ColorRef color;
    const char* action;
  };
  const Case cases[] = {{0, 0x1, "backlight 0"},
                        {1, 0x2, "backlight 1"},
                        {2, 0x3, "backlight 2"},
                        {-1, 0x0, "backlight 2"}};  // none selected: black labels, ON2's action
  for (const Case& c : cases) {
    FakePanel panel;
    panel.backlight = c.selected;
    settings::SetProp(o, panel);
    EXPECT_EQ(panel.labelColor, c.color) << c.selected;
    EXPECT_EQ(panel.calls.last(), c.action) << c.selected;
  }
}

TEST(SetProp, GreyedBoldIsNotBoldAndAnyNonZeroAutoShowsTheLabels) {
  settings::Options o;
  o.ChimeiFontBold = settings::kCheckGreyed;
  o.SeiriNumAuto = settings::kCheckGreyed;
  FakePanel panel;
  settings::SetProp(o, panel);
  EXPECT_FALSE(panel.bold);
  EXPECT_TRUE(panel.visible);
  o.SeiriNumAuto = settings::kCheckOff;
  settings::SetProp(o, panel);
  EXPECT_FALSE(panel.visible);
}

}  // namespace
