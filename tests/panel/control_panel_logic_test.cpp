// The control panel's logic without windows: stepping, keypad, lists, entry frames, display
// clear, scroll bars, tape buttons, options, version and quitting, against recording fakes.
#include "panel/control_panel_logic.h"

#include <gtest/gtest.h>

#include "../fare/fake_fare_ports.h"

namespace panel {
namespace {

using fare::FareFileBytes;
using fare::FareRecord;
using fare::testing::MadeRecord;

// Every port of the control panel writes into one ordered log.
class RecordingPorts final : public SoundPlayerPort,
                             public TapeDeckPort,
                             public ScrollPort,
                             public BacklightPort,
                             public OptionsDialogPort,
                             public SettingsFilePort,
                             public KeySoundSettings,
                             public ControlPanelHost {
 public:
  // One list shared by the eight ports, so a test can compare the order of calls across them.
  // Entries start with a fixed word, which lets tests pick out a group with filter().
  QStringList log;
  // The answer of SpeechCheck. The logic asks for it in Open, so a test that changes it must call
  // Open afterwards for the tape group to follow.
  bool speechUsable = true;
  // The result of TapeLoad. False stands for a route whose announcements cannot be read.
  bool tapeLoads = true;
  bool answerYes = false;
  // With 0 a tape button leaves the fares where they are; with 1 the next button also steps them
  // forward and the back button steps them back.
  qint16 stepFlag = 0;

  void SndPlay(const QString& file, const QString& alias, qint16 sync, qint16 wait) override {
    log << QStringLiteral("sound %1 %2 %3 %4").arg(file, alias).arg(sync).arg(wait);
  }
  void SndCloseAll() override { log << "SndCloseAll"; }
  bool SpeechCheck() override { return speechUsable; }
  void SpeechRelease() override { log << "SpeechRelease"; }
  // Not logged, like SpeechCheck, so tests that compare the whole log need not list the load.
  bool TapeLoad(const QString&, const QString&) override { return tapeLoads; }
  void TapeNext() override { log << "TapeNext"; }
  void TapeBack() override { log << "TapeBack"; }
  void TapeStop() override { log << "TapeStop"; }
  void TapeAdjust() override { log << "TapeAdjust"; }
  qint32 TapePos() const override { return 1; }
  qint16 TapeStepFlag(qint32) const override { return stepFlag; }
  void SetSpeed(qint16 speed) override { log << QStringLiteral("Speed %1").arg(speed); }
  void SetScrollStartWait(qint32 ms) override {
    log << QStringLiteral("ScrollStartWait %1").arg(ms);
  }
  void Option4_Click(qint16 state) override {
    log << QStringLiteral("Option4_Click %1").arg(state);
  }
  void ShowOptionsDialog() override { log << "options dialog"; }
  void LoadIni() override { log << "LoadIni"; }
  void SaveIni() override { log << "SaveIni"; }
  QString ResetSound() const override { return QStringLiteral("key.wav"); }
  QString RouteSetSound() const override { return QStringLiteral("set.wav"); }
  // A bool passed to arg() is written as a number, so the entries read "panel enabled 0" and
  // "panel enabled 1".
  void SetPanelWindowEnabled(bool on) override {
    log << QStringLiteral("panel enabled %1").arg(on);
  }
  void SetControlPanelEnabled(bool on) override { log << QStringLiteral("ctl enabled %1").arg(on); }
  void SetPanelTitle(const QString& title) override { log << QStringLiteral("title ") + title; }
  void ShowVersionBox(const QString& text) override { log << QStringLiteral("version ") + text; }
  bool AskQuit() override {
    log << "ask";
    return answerYes;
  }
  void EndProgram() override { log << "end"; }
};

// The late-night box of the fare operation is the control panel's.
class LogicFareSettings final : public fare::FixedFareSettings {
 public:
  // Null until the fixture's constructor sets it; LateNightFare follows it without a check, so it
  // must be set before a fare is worked out.
  const ControlPanelLogic* logic = nullptr;
  bool LateNightFare() const override { return logic->state().lateNightFare; }
};

class ControlPanelLogicTest : public ::testing::Test {
 protected:
  // The members already exist when this body runs, so it can join them by address and then write
  // the fare file that the tests load as route 12.
  ControlPanelLogicTest() {
    settings.logic = &logic;
    settings.values.fareDataDir = folder.path();
    // The operation takes the logic as a port in its own construction, so the logic can learn of
    // the operation only afterwards. This call closes the circle.
    logic.SetFareOperation(&operation);
    // Stop names go into the log of the ports as well, so their place among sounds and window
    // calls can be checked. A blanked strip shows up as "chimei " with nothing behind it.
    panel.onChimei = [this](const QString& name) { ports.log << QStringLiteral("chimei ") + name; };
    QList<FareRecord> records;
    for (int r = 1; r <= 5; ++r) records << MadeRecord(r);
    records[1].Fare[9] = 0;  // column 10 of rows 2 to 4 chooses the step sound
    records[2].Fare[9] = 2;
    records[3].Fare[9] = 4;
    // The file is named after the route number that is typed. Leaving the constructor destroys the
    // QFile, which closes it and writes out its buffer before a test reads it.
    QFile file(folder.filePath(QStringLiteral("12.hy3")));
    file.open(QIODevice::WriteOnly);
    file.write(FareFileBytes(records));
  }

  // Route 12 from the keypad, as the user types it.
  void SetRoute12(const QString& section) {
    // The route key has to come before 1 and 2, because digits otherwise go to the section. The
    // section key then turns the digits over to the section.
    logic.PressKey(kKeyRoute);
    logic.PressKey(1);
    logic.PressKey(2);
    logic.PressKey(kKeySection);
    for (QChar digit : section) logic.PressKey(digit.digitValue());
    // Argument 1 takes the entry from the keypad; argument 0 would take it from the digit lists.
    logic.Reset(1);
    // Drops the key sounds and the first display, so a test sees just what its own steps cause.
    ports.log.clear();
    panel.log.clear();
  }

  // The order of the members matters: the folder, the fakes and the clock come before the logic
  // and the operation that use them. Destruction runs backwards, so the users go first.
  QTemporaryDir folder;
  fare::testing::RecordingPanel panel;
  fare::testing::RecordingServices services;
  RecordingPorts ports;
  LogicFareSettings settings;
  platform::InstantEventClock clock;
  // A single object serves as every port except the panel, which keeps a log of its own.
  ControlPanelLogic logic{ControlPanelPorts{.panel = panel,
                                            .scroll = ports,
                                            .sound = ports,
                                            .tape = ports,
                                            .backlight = ports,
                                            .options = ports,
                                            .settingsFile = ports,
                                            .settings = ports,
                                            .host = ports}};
  // The logic stands in as both control panel and tape here. Tape loads therefore pass through it,
  // and it can switch the tape group by their result; sounds go straight to the recording ports.
  fare::FareOperation operation{fare::FarePorts{.panel = panel,
                                                .controlPanel = logic,
                                                .sound = ports,
                                                .tape = logic,
                                                .ticket = services,
                                                .messages = services,
                                                .settings = settings,
                                                .clock = clock}};
};

TEST_F(ControlPanelLogicTest, StepsDoNothingAtEitherEndAndGoBelowTheStartSection) {
  EXPECT_FALSE(logic.state().stepEnabled);
  SetRoute12(QStringLiteral("3"));
  ASSERT_TRUE(logic.state().stepEnabled);
  // CurStop counts from 0, so start section 3 is index 2.
  ASSERT_EQ(operation.route().CurStop, 2);
  logic.StepStop(0);
  logic.StepStop(0);
  EXPECT_EQ(operation.route().CurStop, 0);  // row 1, below the start section
  ports.log.clear();
  panel.log.clear();
  logic.StepStop(0);
  EXPECT_TRUE(ports.log.isEmpty());  // no sound
  EXPECT_TRUE(panel.log.isEmpty());  // no display
  // Four steps lead from index 0 to 4, the last of the five rows. The step after that must leave
  // no trace in either log.
  for (int i = 0; i < 4; ++i) logic.StepStop(1);
  ASSERT_EQ(operation.route().CurStop, 4);
  ports.log.clear();
  panel.log.clear();
  logic.StepStop(1);
  EXPECT_TRUE(ports.log.isEmpty());
  EXPECT_TRUE(panel.log.isEmpty());
}

TEST_F(ControlPanelLogicTest, StepSoundChosenByTheNewRowsColumn) {
  settings.values.stepSoundByColumn = true;
  // The column is an index from 0, so 9 reads Fare[9], the field the constructor filled for rows 2
  // to 4.
  settings.values.stepSoundColumn = 9;
  // The value in the column counts from 1 into this list: 2 picks two.wav. The values 0 and 4 fall
  // outside its three entries and give silence.
  settings.values.stepSoundByValue = {QStringLiteral("one.wav"), QStringLiteral("two.wav"),
                                      QStringLiteral("three.wav")};
  // Section 1 starts at index 0, so the three steps below arrive at rows 2, 3 and 4 in turn.
  SetRoute12(QStringLiteral("1"));
  struct Row {
    const char* name;
    int curStop;
    QString sound;  // empty: the fares change without a sound
  };
  const Row rows[] = {{"column holds 0", 1, {}},
                      {"column holds 2", 2, QStringLiteral("sound two.wav S2 0 0")},
                      {"column holds 4", 3, {}}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ports.log.clear();
    panel.log.clear();
    logic.StepStop(1);
    EXPECT_EQ(operation.route().CurStop, row.curStop);
    EXPECT_EQ(ports.log.filter(QStringLiteral("sound")),
              row.sound.isEmpty() ? QStringList() : QStringList{row.sound});
    // The name has to change on the silent steps too, which shows that a missing sound does not
    // hold back the display.
    EXPECT_EQ(panel.names.last(), QStringLiteral("停留所%1").arg(row.curStop + 1));
  }
}

TEST_F(ControlPanelLogicTest, KeypadSequenceWithItsSounds) {
  logic.PressKey(kKeyRoute);
  // Six digits for five places: the sixth is dropped from the display.
  for (int digit : {1, 2, 3, 4, 5, 6}) logic.PressKey(digit);
  EXPECT_EQ(logic.state().routeDisplay, QStringLiteral("12345"));
  // The route key sets the target to −1 and the section key sets it to 0; the digits that follow
  // go by this value.
  EXPECT_EQ(logic.state().KeypadTarget, -1);
  logic.PressKey(kKeySection);
  for (int digit : {1, 2, 3, 4}) logic.PressKey(digit);
  EXPECT_EQ(logic.state().sectionDisplay, QStringLiteral("123"));
  EXPECT_EQ(logic.state().KeypadTarget, 0);
  // Two function keys and ten digits make twelve sounds, so the digits refused by a full display,
  // 6 and 4, sound as well.
  EXPECT_EQ(ports.log, QStringList(12, QStringLiteral("sound key.wav S1 0 0")));
  EXPECT_EQ(logic.RouteEntryText(1), QStringLiteral("12345"));
  EXPECT_EQ(logic.SectionEntryText(1), QStringLiteral("123"));

  logic.PressKey(kKeyRoute);  // the only way to correct: empty and type again
  EXPECT_EQ(logic.state().routeDisplay, QString());
  EXPECT_EQ(logic.state().sectionDisplay, QStringLiteral("123"));
}

TEST_F(ControlPanelLogicTest, DigitsWithoutARoutePressGoToTheSection) {
  logic.PressKey(4);
  logic.PressKey(2);
  // No function key was pressed, so the section is where a new panel sends its digits.
  EXPECT_EQ(logic.state().sectionDisplay, QStringLiteral("42"));
  EXPECT_EQ(logic.state().routeDisplay, QString());
}

TEST_F(ControlPanelLogicTest, DigitListsFormTheEntryAndPlayTheirSounds) {
  logic.SelectRouteDigit(1, 1);
  logic.SelectRouteDigit(3, 2);  // lists 0, 2 and 4 stay without a selection
  logic.SelectSectionDigit(2, 1);
  // Lists without a selection are skipped rather than read as 0: digit 1 in list 1 and digit 2 in
  // list 3 give "12".
  EXPECT_EQ(logic.RouteEntryText(0), QStringLiteral("12"));
  EXPECT_EQ(logic.SectionEntryText(0), QStringLiteral("1"));
  // Route lists play the ResetSound file and section lists play the RouteSetSound file.
  EXPECT_EQ(ports.log,
            (QStringList{"sound key.wav S1 0 0", "sound key.wav S1 0 0", "sound set.wav S1 0 0"}));
  logic.Reset(0);
  EXPECT_EQ(operation.route().RouteText, QStringLiteral("12"));
  EXPECT_EQ(operation.route().StopCount, 5);
}

TEST_F(ControlPanelLogicTest, EntryFrameDoubleClickSendsThatFrameBehind) {
  EXPECT_EQ(logic.state().frontFrame, 0);
  logic.SetCtlEntry(0);  // the list frame, in front, was double-clicked
  EXPECT_EQ(logic.state().frontFrame, 1);
  EXPECT_EQ(logic.state().CtlEntryMode, 0);
  logic.SetCtlEntry(1);
  EXPECT_EQ(logic.state().frontFrame, 0);
  EXPECT_EQ(logic.state().CtlEntryMode, 1);
  // 2 names no frame, and the call leaves both the front frame and the mode as they were.
  logic.SetCtlEntry(2);
  EXPECT_EQ(logic.state().frontFrame, 0);
  EXPECT_EQ(logic.state().CtlEntryMode, 1);
}

// The parameter is the answer of SpeechCheck. It decides whether the tape group comes back when
// the display is released.
class DisplayClear : public ControlPanelLogicTest, public ::testing::WithParamInterface<bool> {};

TEST_P(DisplayClear, BlanksAndDisablesThenRedrawsTheCurrentStop) {
  ports.speechUsable = GetParam();
  // Open has to follow the setting of speechUsable, since that is where the logic asks for it.
  logic.Open(QStringLiteral("SRM-84"));
  SetRoute12(QStringLiteral("2"));
  logic.SetLateNightFare(true);
  logic.SetDisplayCleared(true);
  EXPECT_EQ(panel.names.last(), QString());
  for (int cell = 1; cell <= 84; ++cell) EXPECT_EQ(panel.cells[size_t(cell)], QVariant(QString()));
  // The strip goes blank before the 84 cells are reset. Ticking the late-night box has drawn
  // nothing, or its entry would stand first.
  EXPECT_EQ(panel.log.first(), QStringLiteral("chimei "));
  EXPECT_EQ(panel.log.filter(QStringLiteral("reset")).size(), 84);
  // A reference to the living state, so the checks after the release below read the new values
  // through it.
  const ControlPanelState& s = logic.state();
  EXPECT_FALSE(s.entryEnabled);
  EXPECT_FALSE(s.stepEnabled);
  EXPECT_FALSE(s.tapeGroupEnabled);
  EXPECT_FALSE(s.scrollGroupEnabled);
  EXPECT_TRUE(s.displayClearEnabled);

  // No route setting and no stepping while cleared; backlight and options stay usable.
  ports.log.clear();
  logic.PressKey(3);
  logic.Reset(1);
  logic.StepStop(1);
  // A key press normally logs its sound, so an empty log shows that the key was refused and not
  // merely left unshown.
  EXPECT_TRUE(ports.log.isEmpty());
  EXPECT_EQ(operation.route().CurStop, 1);
  logic.SelectBacklight(2);
  logic.ShowOptions();
  EXPECT_TRUE(ports.log.contains(QStringLiteral("Option4_Click 2")));
  EXPECT_TRUE(ports.log.contains(QStringLiteral("options dialog")));

  // Emptied here so that the release must account for exactly one name, that of the current stop.
  panel.names.clear();
  logic.SetDisplayCleared(false);
  EXPECT_TRUE(s.entryEnabled);
  EXPECT_TRUE(s.stepEnabled);
  EXPECT_TRUE(s.scrollGroupEnabled);
  EXPECT_EQ(s.tapeGroupEnabled, GetParam());
  EXPECT_EQ(panel.names, QStringList{QStringLiteral("停留所2")});
  // Row 2, cell 2 from the start section: fare 22, doubled by the late-night fare.
  EXPECT_EQ(panel.cells[2].toInt(), 2 * 22);
}

INSTANTIATE_TEST_SUITE_P(SpeechUsableOrNot, DisplayClear, ::testing::Bool());

TEST_F(ControlPanelLogicTest, EitherBarHandsBothValuesToTheStrip) {
  logic.SetIntervalBar(1200);
  // Moving one bar sends both values, speed first; the untouched speed bar contributes its
  // starting value of 1.
  EXPECT_EQ(ports.log, (QStringList{"Speed 1", "ScrollStartWait 1200"}));
  EXPECT_EQ(logic.state().intervalLabel, QStringLiteral("1200"));
  EXPECT_EQ(logic.state().speedLabel, QStringLiteral("1"));  // only the changed bar's label
  ports.log.clear();
  logic.SetSpeedBar(40);
  EXPECT_EQ(ports.log, (QStringList{"Speed 40", "ScrollStartWait 1200"}));
  EXPECT_EQ(logic.state().speedLabel, QStringLiteral("40"));
  ports.log.clear();
  logic.SetSpeedBar(40);       // no change, no action
  logic.SetIntervalBar(9999);  // held to the bar's end
  // One pair of entries for two calls: the repeated 40 logged nothing, and 9999 was cut to 3000.
  EXPECT_EQ(ports.log, (QStringList{"Speed 40", "ScrollStartWait 3000"}));
}

TEST_F(ControlPanelLogicTest, QuitAnsweredNoChangesNothing) {
  logic.RequestQuit();
  EXPECT_EQ(ports.log, QStringList{QStringLiteral("ask")});
  EXPECT_TRUE(panel.log.isEmpty());
}

TEST_F(ControlPanelLogicTest, QuitAnsweredYesRunsTheStepsInOrder) {
  ports.answerYes = true;
  EXPECT_TRUE(logic.RequestQuit());
  // The strip is blanked and the sound and speech are let go before the settings are saved, and
  // ending the program comes last.
  EXPECT_EQ(ports.log,
            (QStringList{"ask", "chimei ", "SndCloseAll", "SpeechRelease", "SaveIni", "end"}));
}

TEST_F(ControlPanelLogicTest, OpeningSetsTheTitleAndTheTapeGroup) {
  ports.speechUsable = false;
  logic.Open(QStringLiteral("SRM-84"));
  // The log holds the title and nothing else, so opening plays no sound and moves no tape.
  EXPECT_EQ(ports.log, QStringList{QStringLiteral("title ソラミネ - 型番:SRM-84")});
  EXPECT_FALSE(logic.state().tapeGroupEnabled);
  EXPECT_EQ(logic.state().tapeCaption, QStringLiteral("音合使用不可"));
  ports.speechUsable = true;
  logic.Open(QStringLiteral("SRM-84"));
  EXPECT_TRUE(logic.state().tapeGroupEnabled);
  EXPECT_FALSE(logic.state().tapeButtonsEnabled);  // only a loaded tape enables them
  EXPECT_EQ(logic.state().tapeCaption, QStringLiteral("音合使用可"));
}

TEST_F(ControlPanelLogicTest, TapeButtonsStepTheFaresWhenTheRecordSaysSo) {
  logic.Open(QStringLiteral("SRM-84"));
  SetRoute12(QStringLiteral("1"));
  // Setting the route loaded its announcements through the logic, and that load is what enabled
  // the buttons.
  ASSERT_TRUE(logic.state().tapeButtonsEnabled);
  logic.TapeNextButton();
  EXPECT_EQ(operation.route().CurStop, 0);  // step flag 0
  ports.stepFlag = 1;
  logic.TapeNextButton();
  EXPECT_EQ(operation.route().CurStop, 1);
  logic.TapeBackButton();
  EXPECT_EQ(operation.route().CurStop, 0);
  // The first press reached the deck too, although its flag of 0 left the fares in place.
  EXPECT_EQ(ports.log.filter(QStringLiteral("Tape")),
            (QStringList{"TapeNext", "TapeNext", "TapeBack"}));

  ports.tapeLoads = false;  // a route without announcements disables the group
  logic.Reset(1);
  EXPECT_FALSE(logic.state().tapeGroupEnabled);
}

TEST_F(ControlPanelLogicTest, ARouteWithoutAnnouncementsKeepsTheTapeGroupOffUntilALoadReads) {
  logic.Open(QStringLiteral("SRM-84"));
  SetRoute12(QStringLiteral("1"));
  ASSERT_TRUE(logic.state().tapeGroupEnabled);
  ports.tapeLoads = false;  // the next route has no readable announcement file
  SetRoute12(QStringLiteral("1"));
  EXPECT_FALSE(logic.state().tapeGroupEnabled);
  EXPECT_FALSE(logic.state().tapeButtonsEnabled);

  // Neither a release of "表示消去", nor "設定...", nor a tape button brings the group back.
  ports.stepFlag = 1;
  // Clearing and releasing brings the other groups back, but the failed load is remembered, so the
  // tape group stays off.
  logic.SetDisplayCleared(true);
  logic.SetDisplayCleared(false);
  logic.ShowOptions();
  logic.TapeNextButton();
  logic.TapeBackButton();
  logic.TapeStopButton();
  EXPECT_FALSE(logic.state().tapeGroupEnabled);
  EXPECT_TRUE(ports.log.filter(QStringLiteral("Tape")).isEmpty());
  // The flag is 1 here, so a button press that got through would have stepped the fares from 0 to
  // 1.
  EXPECT_EQ(operation.route().CurStop, 0);

  // A load that succeeds lifts the block, and from then on a release brings the group back again.
  ports.tapeLoads = true;
  SetRoute12(QStringLiteral("1"));
  logic.SetDisplayCleared(true);
  logic.SetDisplayCleared(false);
  EXPECT_TRUE(logic.state().tapeGroupEnabled);
  EXPECT_TRUE(logic.state().tapeButtonsEnabled);
}

TEST_F(ControlPanelLogicTest, OptionsDisableBothWindowsThenShowTheStopAgain) {
  SetRoute12(QStringLiteral("2"));
  logic.ShowOptions();
  // Both windows are disabled before the dialog and enabled after it. Then the name is blanked and
  // written again, so changed options show at the current stop.
  EXPECT_EQ(ports.log,
            (QStringList{"panel enabled 0", "ctl enabled 0", "options dialog", "panel enabled 1",
                         "ctl enabled 1", "chimei ", "chimei 停留所2"}));
}

TEST_F(ControlPanelLogicTest, VersionBoxHasFiveLines) {
  // The year handed in closes the range of years on the fifth line.
  logic.ShowVersion(QStringLiteral("SRM-84"), 2031);
  ASSERT_EQ(ports.log.size(), 3);
  // Unlike the options, the version box disables the panel window alone.
  EXPECT_EQ(ports.log[0], QStringLiteral("panel enabled 0"));
  EXPECT_EQ(ports.log[2], QStringLiteral("panel enabled 1"));
  // mid(8) cuts off the eight characters of "version " that the fake puts before the text.
  const QStringList lines = ports.log[1].mid(8).split(QStringLiteral("\r\n"));
  ASSERT_EQ(lines.size(), 6);  // five lines, each ending in CR LF
  EXPECT_EQ(lines[0], QStringLiteral("型番：SRM-84"));
  EXPECT_EQ(lines[1], QStringLiteral("バージョン：4.0.0"));
  EXPECT_EQ(lines[2], QString());
  EXPECT_FALSE(lines[3].isEmpty());
  EXPECT_TRUE(lines[4].endsWith(QStringLiteral("2026-2031")));
  EXPECT_EQ(lines[5], QString());
}

}  // namespace
}  // namespace panel
