// The simulator with its sound services: route setting plays and loads the tape, the tape group's
// buttons speak and step the fares, "表示消去" and quitting reach the tape.
#include <gtest/gtest.h>
#include <link.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QThread>

#include "keypad.h"
#include "panel/control_panel.h"
#include "panel/simulator.h"
#include "panel/simulator_program.h"
#include "panel/sound_services.h"
#include "sound/gstreamer_library.h"

namespace {

using namespace std::chrono_literals;

// Whether a shared object whose file name starts with `prefix` is loaded into this process.
bool SharedObjectLoaded(const char* prefix) {
  struct Search {
    const char* prefix;
    bool found = false;
  } search{prefix};
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) {
        auto* s = static_cast<Search*>(data);
        const QString path = QString::fromLocal8Bit(info->dlpi_name);
        s->found =
            s->found || path.section(QLatin1Char('/'), -1).startsWith(QLatin1String(s->prefix));
        return 0;
      },
      &search);
  return search.found;
}

class SoundWiringTest : public ::testing::Test {
 protected:
  void SetUp() override { Build(); }
  // The simulator joined with sound services whose speech loads `libraries` and whose sounds and
  // speech play through `gstreamer`, as the program does.
  void Build(
      const sound::SpeechLibraryNames& libraries = {},
      std::shared_ptr<sound::GstreamerLibrary> gstreamer = sound::ProgramGstreamerLibrary()) {
    TearDown();
    QStandardPaths::setTestModeEnabled(true);  // the voice settings of a test folder
    platform::SetDefaultEventClock(&clock);
    simulator = std::make_unique<panel::Simulator>(panel::SimulatorMode{true, false, &clock});
    tapeSettings = std::make_unique<panel::OptionsTapeSettings>(simulator->options());
    sound = std::make_unique<panel::SoundServices>("SRM-84", *tapeSettings, clock, sink, libraries,
                                                   std::move(gstreamer));
    panel::JoinSoundServices(*simulator, *sound);
    simulator->Start();
    settings::Options& options = simulator->options();
    options.FareDataDir = QStringLiteral(SRM_SOURCE_DIR "/samples");
    options.TapeDataDir = QStringLiteral(SRM_SOURCE_DIR "/samples");
    options.RouteSetSound = QStringLiteral(SRM_SOURCE_DIR "/samples/sounds/key-click.wav");
  }
  void TearDown() override {
    simulator.reset();
    sound.reset();
    platform::SetDefaultEventClock(nullptr);
  }
  sound::EspeakSpeechEngine& Engine() {
    return *dynamic_cast<sound::EspeakSpeechEngine*>(sound->tape().speech());
  }

  platform::InstantEventClock clock;
  std::shared_ptr<sound::gstreamer::CaptureSink> sink =
      std::make_shared<sound::gstreamer::CaptureSink>(false);
  std::unique_ptr<panel::Simulator> simulator;
  std::unique_ptr<panel::OptionsTapeSettings> tapeSettings;
  std::unique_ptr<panel::SoundServices> sound;
};

TEST_F(SoundWiringTest, RouteSettingPlaysLoadsTheTapeAndTheButtonsSpeakAndStep) {
  panel::FrmCtl& ctl = simulator->controlPanel();
  ASSERT_EQ(ctl.TapeGroup()->title(), "音合使用可");
  panel_test::TypeRoute(ctl, "12", "1");  // the keys' sound is empty; route setting chimes
  ASSERT_TRUE(sink->WaitForFirstBuffer(0, 5s)) << "route-setting sound";
  EXPECT_EQ(sink->Captures().size(), 1);
  EXPECT_EQ(sound->tape().TapeCount(), 28);
  ASSERT_TRUE(ctl.TapeGroup()->isEnabled());

  QPushButton* next = ctl.TapeButton(1);
  ASSERT_EQ(next->text(), "送り");
  for (int record = 1; record <= 2; ++record) {  // the welcome and the ticket notice: no step
    next->click();
    ASSERT_TRUE(Engine().WaitUntilSilent(20000));
  }
  EXPECT_EQ(simulator->fareOperation().route().CurStop, 0);
  next->click();  // "次は、本町です。" with step flag 1
  ASSERT_TRUE(Engine().WaitUntilSilent(20000));
  EXPECT_EQ(simulator->fareOperation().route().CurStop, 1);
  const auto captures = sink->Captures();
  ASSERT_EQ(captures.size(), 4);
  for (int i = 1; i < 4; ++i) EXPECT_GT(captures[i].peak(), 1000) << i;

  simulator->controlPanelLogic().SetDisplayCleared(true);
  EXPECT_FALSE(simulator->controlPanelLogic().state().tapeGroupEnabled);
  simulator->controlPanelLogic().SetDisplayCleared(false);
  EXPECT_TRUE(simulator->controlPanelLogic().state().tapeGroupEnabled);
}

// Start-up and its speech check load neither speech library; the first announcement loads both.
TEST_F(SoundWiringTest, TheSpeechLibrariesLoadAtTheFirstAnnouncementNotAtStartUp) {
  if (SharedObjectLoaded("libespeak-ng.so")) {
    GTEST_SKIP() << "an earlier test of this process has spoken (ctest runs each test alone)";
  }
  panel::FrmCtl& ctl = simulator->controlPanel();
  ASSERT_EQ(ctl.TapeGroup()->title(), "音合使用可");
  panel_test::TypeRoute(ctl, "12", "1");
  ASSERT_TRUE(ctl.TapeGroup()->isEnabled());
  EXPECT_FALSE(SharedObjectLoaded("libespeak-ng.so"));
  EXPECT_FALSE(SharedObjectLoaded("libmecab.so"));

  ctl.TapeButton(1)->click();
  ASSERT_TRUE(Engine().WaitUntilSilent(20000));
  EXPECT_TRUE(SharedObjectLoaded("libespeak-ng.so"));
  EXPECT_TRUE(SharedObjectLoaded("libmecab.so"));
  EXPECT_GT(sink->Captures().last().peak(), 1000);
}

// Speech that the check found installed but that cannot start at the first announcement (the voice
// missing, or the sound layer's library through which it is heard) shows the group unusable on the
// control panel, and the tape buttons are off from then on. Without the sound layer's library the
// route-setting chime is silent too, and nothing fails louder.
TEST_F(SoundWiringTest, SpeechThatCannotStartAtTheFirstAnnouncementShowsTheGroupUnusable) {
  sound::SpeechLibraryNames noVoice;
  noVoice.espeak = QStringLiteral("libsrm84-no-such-voice.so.1");
  const auto noSoundLayer =
      std::make_shared<sound::GstreamerLibrary>(QStringLiteral("/nonexistent/srm-84/libsound.so"));
  const struct {
    const char* name;
    sound::SpeechLibraryNames libraries;
    std::shared_ptr<sound::GstreamerLibrary> gstreamer;
    int chimes;
  } cases[] = {
      {"no voice", noVoice, sound::ProgramGstreamerLibrary(), 1},
      {"no sound layer", {}, noSoundLayer, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sink = std::make_shared<sound::gstreamer::CaptureSink>(false);
    Build(c.libraries, c.gstreamer);
    panel::FrmCtl& ctl = simulator->controlPanel();
    ASSERT_EQ(ctl.TapeGroup()->title(), "音合使用可");
    panel_test::TypeRoute(ctl, "12", "1");
    ASSERT_TRUE(ctl.TapeGroup()->isEnabled());
    if (c.chimes > 0) {
      ASSERT_TRUE(sink->WaitForFirstBuffer(0, 5s));
    }
    EXPECT_EQ(sink->Captures().size(), c.chimes);

    ctl.TapeButton(1)->click();
    QElapsedTimer waited;  // the worker says so once its libraries fail to load
    waited.start();
    while (ctl.TapeGroup()->isEnabled() && waited.elapsed() < 10000) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 25);
      QThread::msleep(5);
    }
    EXPECT_EQ(ctl.TapeGroup()->title(), "音合使用不可");
    EXPECT_FALSE(ctl.TapeGroup()->isEnabled());
    // A later route with a readable announcement file keeps it so.
    panel_test::TypeRoute(ctl, "12", "1");
    EXPECT_FALSE(ctl.TapeGroup()->isEnabled());
  }
}

}  // namespace
