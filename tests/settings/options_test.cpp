// The options' start-up values and the fare operation's live view over them.
#include "settings/options.h"

#include <gtest/gtest.h>

namespace {

using settings::DateModeChoice;
using settings::Options;
using settings::OptionsFareSettings;
using settings::PlayModeChoice;
using settings::SoundSourceChoice;

// DefaultOptions takes the day as an argument, so the expected date text doesn't depend on when
// the test runs: 7 March 2026 becomes "2026/03/07", with month and day padded to two digits.
TEST(DefaultOptions, HoldTheStartUpValuesOfEveryPage) {
  const Options o = settings::DefaultOptions(QDate(2026, 3, 7));
  EXPECT_EQ(o.SeiriFixedDate, "2026/03/07");
  EXPECT_EQ(o.SeiriNumAuto, 1);
  EXPECT_EQ(o.SeiriNumColor,
            (std::array<settings::ColorRef, 3>{0x00008000, 0x0000C000, 0x0000C000}));
  EXPECT_EQ(o.PanelAssign, settings::PanelAssignChoice::Automatic);
  // A ColorRef holds red in its lowest byte, then green, then blue. 0x0072D2F8 is therefore red
  // F8, green D2, blue 72, and 0x0000FFFF is yellow.
  EXPECT_EQ(o.DegitBackColor, 0x00808080u);
  EXPECT_EQ(o.DegitUnlitColor, 0x00969696u);
  EXPECT_EQ(o.DegitLitColor, 0x0072D2F8u);
  EXPECT_EQ(o.ChimeiBackColor, 0x00808080u);
  EXPECT_EQ(o.ChimeiForeColor, 0x0000FFFFu);
  // -1 means that no font button is selected.
  EXPECT_EQ(o.ChimeiFontMode, -1);
  EXPECT_EQ(o.StepSoundSync, PlayModeChoice::Asynchronous);
  EXPECT_EQ(o.StepSoundByColumn, SoundSourceChoice::Always);
  EXPECT_EQ(o.TapeSoundSync, PlayModeChoice::Synchronous);
  EXPECT_EQ(o.TapeSoundByFlag, SoundSourceChoice::Always);
  EXPECT_EQ(o.SeiriDateMode, DateModeChoice::Today);
  EXPECT_TRUE(o.FareDataDir.isEmpty());
  EXPECT_TRUE(o.PanelFile[2].isEmpty());
}

TEST(OptionsFareSettings, ReadsTheOptionsAtEachCall) {
  Options o;
  bool lateNight = false;
  int company = -1;
  // The view is built before the options change, and both lambdas capture by reference. The later
  // expectations can pass only if the view looks up the options and calls the callbacks on each
  // query instead of keeping copies.
  const OptionsFareSettings view(
      o, [&] { return lateNight; }, [&] { return company; });
  EXPECT_FALSE(view.InfoData());
  EXPECT_FALSE(view.LateNightFare());

  o.FareDataDir = QStringLiteral("運賃");
  o.InfoData = settings::kCheckOn;
  o.InfoDataColumn = 149;
  o.InfoDataCell = 83;
  o.StepSoundByValue = {QStringLiteral("a.wav"), QStringLiteral("b.wav"), QStringLiteral("c.wav")};
  o.SeiriDateMode = DateModeChoice::Fixed;
  lateNight = true;
  company = 2;

  EXPECT_EQ(view.FareDataDir(), "運賃");
  EXPECT_TRUE(view.InfoData());
  EXPECT_EQ(view.InfoDataColumn(), 149);
  EXPECT_EQ(view.InfoDataCell(), 83);
  // The argument counts from 1 while the array counts from 0, so 1 gives element 0 and 3 gives
  // element 2. The values just outside, 0 and 4, give an empty text.
  EXPECT_EQ(view.StepSoundByValue(1), "a.wav");
  EXPECT_EQ(view.StepSoundByValue(3), "c.wav");
  EXPECT_EQ(view.StepSoundByValue(0), "");
  EXPECT_EQ(view.StepSoundByValue(4), "");
  EXPECT_EQ(view.SeiriDateMode(), 2);
  EXPECT_TRUE(view.LateNightFare());
  EXPECT_EQ(view.SelectedCompanyIndex(), 2);
}

TEST(OptionsFareSettings, GreyedChecksAndEmptyGroupsReadAsOff) {
  Options o;
  o.InfoStop = settings::kCheckGreyed;
  o.UseSeiriPrev = settings::kCheckGreyed;
  o.StepSoundSync = PlayModeChoice::None;
  o.StepSoundByColumn = SoundSourceChoice::None;
  o.SeiriDateMode = DateModeChoice::None;
  // Both callbacks are empty here. The view has to answer false and -1 itself, because there is
  // nothing to call.
  const OptionsFareSettings view(o, {}, {});
  EXPECT_FALSE(view.InfoStop());
  EXPECT_FALSE(view.UseSeiriPrev());
  EXPECT_FALSE(view.StepSoundSync());
  EXPECT_FALSE(view.StepSoundByColumn());
  EXPECT_EQ(view.SeiriDateMode(), -1);  // the ticket then prints today's date
  EXPECT_FALSE(view.LateNightFare());
  EXPECT_EQ(view.SelectedCompanyIndex(), -1);

  // The same view now has to report true, so the false results above came from the None choices
  // and not from a fixed answer.
  o.StepSoundSync = PlayModeChoice::Synchronous;
  o.StepSoundByColumn = SoundSourceChoice::ByData;
  EXPECT_TRUE(view.StepSoundSync());
  EXPECT_TRUE(view.StepSoundByColumn());
}

}  // namespace
