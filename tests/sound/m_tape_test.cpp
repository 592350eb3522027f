// The announcement tape against a recording view, sound player and speech engine.
#include "sound/m_tape.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <vector>

#include "platform/cp932.h"

namespace sound {
namespace {

using gstreamer::CaptureSink;

// Keeps the last group state and caption but a running log of button calls, so tests can check the
// order of the buttons as well as the outcome. The group starts enabled here, so a test that finds
// it disabled before any speech check has seen a real call and not a default.
class RecordingView final : public TapeView {
 public:
  bool groupEnabled = true;
  QString caption;
  QStringList buttonLog;
  void SetTapeGroupEnabled(bool enabled) override { groupEnabled = enabled; }
  void SetTapeGroupCaption(const QString& text) override { caption = text; }
  void SetTapeButtonEnabled(Button button, bool enabled) override {
    // Indexed by the integer value of Button, so the order and number of these labels must follow
    // that enum. Enabling the first button logs "送り+", disabling it "送り-".
    static const char* const names[] = {"送り", "戻し", "■", "調整"};
    buttonLog << QString::fromUtf8(names[int(button)]) + (enabled ? "+" : "-");
  }
  // A null owner is enough because RecordingSpeech ignores the widget it is given for the adjust
  // dialog.
  QWidget* TapeDialogOwner() override { return nullptr; }
};

class RecordingSound final : public fare::SoundPort {
 public:
  QStringList plays;
  // One line per play in the order file, alias, sync, wait, such as "always.wav S3 0 0". The
  // PreAnnouncementSoundChoice table compares these strings whole, so a change of format here must
  // be made there too.
  void SndPlay(const QString& file, const QString& alias, qint16 sync, qint16 wait) override {
    plays << QString("%1 %2 %3 %4").arg(file, alias).arg(sync).arg(wait);
  }
};

class RecordingSpeech final : public SpeechEngine {
 public:
  // Not owned. The list belongs to the test and must outlive the engine, which writes to it on
  // each call except State().
  QStringList* log;
  // What State() answers until a test changes it. With -1 the tape sends a stop straight after the
  // speak.
  qint32 state = 0;
  explicit RecordingSpeech(QStringList* calls) : log(calls) {}
  // Only the first override's reading is logged, after " +". A test that needs more than one
  // reading checked would have to extend this line.
  void Speak(const QString& text, const QList<ReadingOverride>& readings) override {
    *log << "speak " + text + (readings.isEmpty() ? "" : " +" + readings[0].reading);
  }
  void Stop() override { *log << "stop"; }
  qint32 State() override { return state; }
  void ShowAdjustDialog(QWidget*, const QString& title) override { *log << "dialog " + title; }
};

class TapeTest : public ::testing::Test {
 protected:
  // Encodes as cp932, the encoding these tests use for tape and reading files. The file is closed
  // when the function returns, so a following TapeLoad sees all of it. A failed ASSERT leaves only
  // this helper; the calling test goes on.
  void Write(const QString& name, const QString& text) {
    QFile file(dir.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(cp932::Encode(text));
  }
  // Only what was spoken, in order.
  QStringList Spoken() const { return speech.filter("speak "); }
  // The check has to come first: the fixture passes no installed check, so SpeechCheck is what
  // creates the engine whose state is set here. When the factory returned null the cast gives null
  // too, and the state is left alone.
  void StartWithSpeech(qint32 state = 0) {
    tape.SpeechCheck();
    if (auto* engine = dynamic_cast<RecordingSpeech*>(tape.speech())) engine->state = state;
  }

  // Declaration order matters from here on. The tape uses view, sound, settings and the speech
  // log, and the controller uses the tape, so each must be declared after what it uses to be built
  // later and destroyed earlier.
  QTemporaryDir dir;
  RecordingView view;
  RecordingSound sound;
  FixedTapeSettings settings;
  QStringList speech;
  QString osName = "Debian GNU/Linux 12 (bookworm)";
  // This and osName are read through the captured fixture each time the tape asks, so a test can
  // change them after construction and the next check or load sees the new value.
  bool engineStarts = true;
  M_Tape tape{{.view = view, .sound = sound, .settings = settings},
              [this]() -> std::unique_ptr<SpeechEngine> {
                if (!engineStarts) return nullptr;
                return std::make_unique<RecordingSpeech>(&speech);
              },
              [this] { return osName; }};
  std::vector<int> steps;  // QList<int> compares empty lists through a null pointer
  // The callback records the direction of each step: 1 for forward, 0 for back.
  TapeController controller{tape, view, [this](int direction) { steps.push_back(direction); }};
};

// Each record is the text, the step flag and the sound flag, so record 2 has step flag 1 and sound
// flag 2. Its text holds a comma inside quotes, which must not split the field, and record 3 has
// no quotes at all.
const QString kThree =
    "\"次は、駅前です。\",0,1\r\n\"次は、市役所前, 本庁舎です。\",1,2\r\n終点です。,1,3\r\n";

TEST_F(TapeTest, SpeechCheckSetsTheGroupState) {
  EXPECT_EQ(view.caption, "音合使用不可");  // as the control panel opens
  EXPECT_FALSE(view.groupEnabled);
  const struct {
    const char* name;
    const char* os;
    bool starts;
    bool usable;
    const char* caption;
  } cases[] = {
      {"engine_starts", "Debian GNU/Linux 12 (bookworm)", true, true, "音合使用可"},
      {"engine_fails", "Debian GNU/Linux 12 (bookworm)", false, false, "音合使用不可"},
      {"speech_not_offered", "Windows Vista", true, false, "音合使用不可"},
  };
  for (const auto& c : cases) {
    osName = c.os;
    engineStarts = c.starts;
    // Drops the engine of the previous case, so that the check has to ask the factory again under
    // this case's settings.
    tape.SpeechRelease();
    tape.SpeechCheck();
    EXPECT_EQ(tape.SpeechUsable(), c.usable) << c.name;
    EXPECT_EQ(view.groupEnabled, c.usable) << c.name;
    EXPECT_EQ(view.caption, c.caption) << c.name;
  }
}

// Route 12's tape of three records in a folder of its own, on a system where speech is offered and
// the check answers from `installed`.
struct FirstUseTape {
  // The file is written and closed before the constructor ends, so a test may load route 12 at
  // once. If it could not be written, the load finds no records and the test's expectations fail.
  explicit FirstUseTape(M_Tape::SpeechFactory createSpeech, bool installed = true)
      : tape{{.view = view, .sound = sound, .settings = settings},
             std::move(createSpeech),
             [] { return QStringLiteral("Debian GNU/Linux 12 (bookworm)"); },
             [installed] { return installed; }} {
    QFile file(dir.filePath("12tp.csv"));
    if (file.open(QIODevice::WriteOnly)) file.write(cp932::Encode(kThree));
  }
  QTemporaryDir dir;
  RecordingView view;
  RecordingSound sound;
  FixedTapeSettings settings;
  M_Tape tape;
};

// Answered from what is installed, the check starts no engine; the first announcement starts it,
// and an engine that does not start then shows the group unusable.
TEST(TapeSpeechStart, TheEngineStartsOnTheFirstAnnouncementNotAtTheCheck) {
  const struct {
    const char* name;
    bool installed;
    bool starts;
    bool usableAtCheck;
    bool usableAfterSpeaking;
  } cases[] = {
      {"InstalledAndStarts", true, true, true, true},
      {"InstalledButFailsToStart", true, false, true, false},
      {"NotInstalled", false, true, false, false},
  };
  for (const auto& c : cases) {
    // Declared before the tape because the engine made by the factory keeps a pointer to this list
    // and is destroyed with the tape.
    QStringList speech;
    int starts = 0;
    FirstUseTape t(
        [&]() -> std::unique_ptr<SpeechEngine> {
          ++starts;
          if (!c.starts) return nullptr;
          return std::make_unique<RecordingSpeech>(&speech);
        },
        c.installed);
    M_Tape& tape = t.tape;
    RecordingView& view = t.view;
    tape.SpeechCheck();
    EXPECT_EQ(starts, 0) << c.name;
    EXPECT_EQ(tape.SpeechUsable(), c.usableAtCheck) << c.name;
    EXPECT_EQ(view.caption, c.usableAtCheck ? "音合使用可" : "音合使用不可") << c.name;
    tape.TapeLoad(t.dir.path(), "12");
    tape.TapeNext();
    tape.TapeNext();
    // Two presses, yet one start at most: a factory that returned null is not asked again on the
    // second press, and without an installed engine it is not asked at all.
    EXPECT_EQ(starts, c.installed ? 1 : 0) << c.name << ": started once, on the first use";
    EXPECT_EQ(tape.SpeechUsable(), c.usableAfterSpeaking) << c.name;
    EXPECT_EQ(view.groupEnabled, c.usableAfterSpeaking) << c.name;
    EXPECT_EQ(speech.filter("speak ").size(), c.usableAfterSpeaking ? 2 : 0) << c.name;
  }
}

// The product's engine, told to load a library that is not there or lacks a function: the first
// announcement starts it in its worker, and its failure then shows the group unusable, as an engine
// that cannot be made does. Later presses neither crash nor try again.
TEST(TapeSpeechStart, ALibraryThatFailsAtTheFirstAnnouncementShowsTheGroupUnusable) {
  const SpeechLibraryNames installed;
  const struct {
    const char* name;
    SpeechLibraryNames libraries;
  } cases[] = {
      {"NoEspeak", {"libespeak-ng-missing.so.1", installed.mecab}},
      {"MecabWithoutItsFunctions", {installed.espeak, "libm.so.6"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto sink = std::make_shared<CaptureSink>(false);
    int starts = 0;
    QTemporaryDir voiceDir;
    FirstUseTape t([&]() -> std::unique_ptr<SpeechEngine> {
      ++starts;
      return EspeakSpeechEngine::CreateStartingInWorker(sink, voiceDir.filePath("speech.ini"),
                                                        c.libraries);
    });
    M_Tape& tape = t.tape;
    RecordingView& view = t.view;
    tape.SpeechCheck();
    tape.TapeLoad(t.dir.path(), "12");
    // Nothing has been started yet, so the group still shows usable. Without this check, the
    // disabled group expected below could have come from the load and not from the failing
    // library.
    ASSERT_TRUE(view.groupEnabled);
    tape.TapeNext();
    QElapsedTimer timer;
    timer.start();
    // The engine starts in a worker, so its failure arrives some time after TapeNext returns.
    // Running the event loop lets the report reach this thread, and the ten-second limit turns a
    // lost report into a failed expectation instead of a hang.
    while (tape.SpeechUsable() && timer.elapsed() < 10000) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    EXPECT_FALSE(tape.SpeechUsable());
    EXPECT_EQ(view.caption, "音合使用不可");
    EXPECT_FALSE(view.groupEnabled);
    EXPECT_EQ(tape.speech(), nullptr);
    tape.TapeNext();
    tape.TapeAdjust();
    tape.TapeStop();
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(sink->Captures().isEmpty());
  }
}

TEST(TapeSpeechStart, WhatIsInstalledHereIsFoundWithoutStartingAnything) {
  // The test machine has the Japanese voice and the dictionary, as the set-up installs them.
  EXPECT_TRUE(sound::SpeechInstalled());
}

TEST_F(TapeTest, LoadCountsLinesAndEnablesTheButtonsInOrder) {
  StartWithSpeech();
  Write("7tp.csv", kThree);
  // Clears what was logged before the load, so the list below holds the load's own calls only.
  view.buttonLog.clear();
  tape.TapeLoad(dir.path(), "007");  // no separator at the end, leading zeros dropped
  EXPECT_EQ(tape.TapeCount(), 3);
  EXPECT_EQ(tape.TapePos(), 0);
  EXPECT_TRUE(view.groupEnabled);
  EXPECT_EQ(view.buttonLog, QStringList({"送り+", "戻し+", "■+", "調整+"}));
  EXPECT_EQ(tape.TapeStepFlag(2), 1);
  EXPECT_EQ(tape.TapeSoundFlag(3), 3);
  // Records are numbered from 1, so with three records these are the values just outside both ends
  // and a negative one. Each gives 0 instead of reading past the table.
  for (qint32 outside : {0, 4, -1}) {
    EXPECT_EQ(tape.TapeStepFlag(outside), 0);
    EXPECT_EQ(tape.TapeSoundFlag(outside), 0);
  }
}

TEST_F(TapeTest, ButtonsMoveSpeakAndStepByTheRecordsFlags) {
  StartWithSpeech();
  Write("12tp.csv", kThree);
  tape.TapeLoad(dir.path(), "12");
  const struct {
    const char* name;
    bool next;
    qint32 position;
    const char* spoken;  // empty: nothing spoken
    // The rows run on from one another, each starting at the position the last one left; the first
    // starts at 0, just after the load. The step follows the flag of the record arrived at: going
    // back from 2 to 1 gives no step because record 1 has flag 0, though record 2 has flag 1.
    std::vector<int> steps;
  } presses[] = {
      {"back_first_speaks_nothing", false, 1, "", {}},
      {"next_then_speaks_record_2", true, 2, "次は、市役所前, 本庁舎です。", {1}},
      {"next_to_last", true, 3, "終点です。", {1}},
      {"next_on_last_steps_again_silently", true, 3, "", {1}},
      {"back_to_record_2_steps_back", false, 2, "次は、市役所前, 本庁舎です。", {0}},
      {"back_to_record_1_no_step", false, 1, "次は、駅前です。", {}},
      {"back_at_first_stays", false, 1, "", {}},
  };
  for (const auto& p : presses) {
    speech.clear();
    steps.clear();
    p.next ? controller.OnNext() : controller.OnBack();
    EXPECT_EQ(tape.TapePos(), p.position) << p.name;
    const QString spoken = QString::fromUtf8(p.spoken);
    // Compares the whole log, so a spoken record must be exactly one stop followed by one speak,
    // and a silent press must not even send a stop.
    EXPECT_EQ(speech, spoken.isEmpty() ? QStringList() : QStringList({"stop", "speak " + spoken}))
        << p.name;
    EXPECT_EQ(steps, p.steps) << p.name;
  }
}

TEST_F(TapeTest, PreAnnouncementSoundChoice) {
  StartWithSpeech();
  // The sound flags are 1, 4, -1 and 3. Flag n picks soundByValue[n - 1], so 1 gives one.wav and 3
  // gives three.mid, while 4 and -1 fall outside the three names. No record has flag 2, so two.mp3
  // in a result would mean a wrong index.
  Write("3tp.csv", "a,0,1\r\nb,0,4\r\nc,0,-1\r\nd,0,3\r\n");
  settings.sound = "always.wav";
  settings.soundByValue[0] = "one.wav";
  settings.soundByValue[1] = "two.mp3";
  settings.soundByValue[2] = "three.mid";
  const struct {
    const char* name;
    bool byFlag;
    bool sync;
    QStringList nextPlays;  // "送り" four times
    // Going back chooses by flag in both cases, even when soundByFlag is off, and plays on S2
    // where going forward uses S3. Records 3 and 2 have flags -1 and 4, so only record 1 is heard.
    QStringList backPlays;  // then "戻し" three times: records 3, 2, 1
  } cases[] = {
      {"always_the_tape_sound",
       false,
       false,
       {"always.wav S3 0 0", "always.wav S3 0 0", "always.wav S3 0 0", "always.wav S3 0 0"},
       {"one.wav S2 0 0"}},
      {"by_flag_synchronous",
       true,
       true,
       {"one.wav S3 -1 0", "three.mid S3 -1 0"},
       {"one.wav S2 -1 0"}},
  };
  for (const auto& c : cases) {
    settings.soundByFlag = c.byFlag;
    settings.soundSync = c.sync;
    // Loading again puts the position back to 0, so the four presses below visit records 1 to 4 in
    // each case.
    tape.TapeLoad(dir.path(), "3");
    sound.plays.clear();
    speech.clear();
    for (int i = 0; i < 4; ++i) tape.TapeNext();
    EXPECT_EQ(sound.plays, c.nextPlays) << c.name;
    EXPECT_EQ(Spoken().size(), 4) << c.name;  // flags 4 and -1 play nothing but still speak
    sound.plays.clear();
    for (int i = 0; i < 3; ++i) tape.TapeBack();
    EXPECT_EQ(sound.plays, c.backPlays) << c.name;
  }
}

TEST_F(TapeTest, UnreadableFileDisablesTheGroupUntilAReadableRoute) {
  StartWithSpeech();
  Write("12tp.csv", kThree);
  // The record lacks its third field, which makes the whole file unreadable.
  Write("5tp.csv", "a,0\r\n");
  Write("3tp.csv", "just one,0,0\r\n");
  tape.TapeLoad(dir.path(), "12");
  ASSERT_TRUE(view.groupEnabled);
  tape.TapeLoad(dir.path(), "99");  // missing
  EXPECT_FALSE(view.groupEnabled);
  // The failed load empties the table: nothing of route 12 can be spoken or stepped to.
  EXPECT_EQ(tape.TapeCount(), 0);
  EXPECT_EQ(tape.TapePos(), 0);
  EXPECT_EQ(tape.TapeStepFlag(2), 0);
  controller.OnDisplayClear(true);
  // Ending a display clear normally enables the group again; after a failed load it must stay
  // disabled.
  controller.OnDisplayClear(false);
  EXPECT_FALSE(view.groupEnabled);
  speech.clear();
  controller.OnNext();
  EXPECT_TRUE(speech.isEmpty());
  EXPECT_TRUE(steps.empty());
  tape.TapeLoad(dir.path(), "12");
  EXPECT_TRUE(view.groupEnabled);
  tape.TapeLoad(dir.path(), "5");  // last record short
  EXPECT_FALSE(view.groupEnabled);

  // A second, shorter file leaves exactly its own records.
  tape.TapeLoad(dir.path(), "3");
  EXPECT_TRUE(view.groupEnabled);
  EXPECT_EQ(tape.TapeCount(), 1);
  speech.clear();
  tape.TapeNext();
  // The second press finds no further record: the position stays at 1 and the text is not spoken
  // twice.
  tape.TapeNext();
  EXPECT_EQ(tape.TapePos(), 1);
  EXPECT_EQ(Spoken(), QStringList({"speak just one"}));
}

TEST_F(TapeTest, WithoutSpeechALoadDoesNotEnableTheGroup) {
  engineStarts = false;
  tape.SpeechCheck();
  Write("12tp.csv", kThree);
  tape.TapeLoad(dir.path(), "12");
  EXPECT_FALSE(view.groupEnabled);
  EXPECT_EQ(tape.TapeCount(), 3);
  tape.TapeNext();  // no engine: the position moves, nothing is spoken
  EXPECT_EQ(tape.TapePos(), 1);
  osName = "Windows Vista";
  // A missing file empties the table when speech is offered, as the test above shows. The count
  // and position staying as they were prove that the load returned before looking for the file.
  tape.TapeLoad(dir.path(), "99");  // returns at once: nothing changes
  EXPECT_EQ(tape.TapeCount(), 3);
  EXPECT_EQ(tape.TapePos(), 1);
}

TEST_F(TapeTest, ReadingsBesideTheFileReachTheEngine) {
  StartWithSpeech();
  Write("12tp.csv", kThree);
  // Written before the load and named by the same route number. Its word occurs in record 2, which
  // is why the test presses twice and looks at the last text spoken.
  Write("12yomi.csv", "市役所前,シヤクショマエ\r\n");
  tape.TapeLoad(dir.path(), "12");
  speech.clear();
  tape.TapeNext();
  tape.TapeNext();
  EXPECT_EQ(Spoken().last(), "speak 次は、市役所前, 本庁舎です。 +シヤクショマエ");
}

TEST_F(TapeTest, StateMinusOneStopsAtOnceAndStopAndAdjustReachTheEngine) {
  StartWithSpeech(-1);
  Write("12tp.csv", kThree);
  tape.TapeLoad(dir.path(), "12");
  speech.clear();
  tape.TapeNext();
  controller.OnStop();
  controller.OnAdjust();
  // The first three entries come from TapeNext, whose second stop is the answer to state -1. The
  // fourth comes from OnStop and the last from OnAdjust.
  EXPECT_EQ(speech,
            QStringList({"stop", "speak 次は、駅前です。", "stop", "stop", "dialog 音声の調節"}));
}

TEST_F(TapeTest, DisplayClearDisablesAndReleaseEnablesOnlyWithSpeech) {
  Write("12tp.csv", kThree);
  for (bool starts : {true, false}) {
    engineStarts = starts;
    // Without the release, the second pass could keep the engine started in the first and would
    // not test a failed start.
    tape.SpeechRelease();
    tape.SpeechCheck();
    tape.TapeLoad(dir.path(), "12");
    controller.OnDisplayClear(true);
    EXPECT_FALSE(view.groupEnabled);
    controller.OnDisplayClear(false);
    // The file loads in both passes, so only the missing engine keeps the group disabled in the
    // second.
    EXPECT_EQ(view.groupEnabled, starts);
  }
}

}  // namespace
}  // namespace sound
