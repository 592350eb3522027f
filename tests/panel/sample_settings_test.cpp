// The bundled sample settings as run.sh starts the program on them: in the samples folder, the
// file beside the program. It loads without a message, names files that are there, is saved back
// unchanged, and the first route setting plays the sample sounds and speaks.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "keypad.h"
#include "panel/control_panel.h"
#include "panel/settings_host.h"
#include "panel/simulator.h"
#include "panel/sound_services.h"
#include "settings/frm_option.h"

namespace {

using namespace std::chrono_literals;

const QString kSamples = QStringLiteral(SRM_SOURCE_DIR "/samples");

// Passes every sound on to the real player and keeps the names it was given.
class RecordingPlayer final : public panel::SoundPlayerPort {
 public:
  explicit RecordingPlayer(panel::SoundPlayerPort& real) : real_(real) {}
  void SndPlay(const QString& file, const QString& alias, qint16 sync, qint16 wait) override {
    played << file;
    real_.SndPlay(file, alias, sync, wait);
  }
  void SndCloseAll() override { real_.SndCloseAll(); }

  QStringList played;

 private:
  panel::SoundPlayerPort& real_;
};

class SampleSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QStandardPaths::setTestModeEnabled(true);  // the voice settings of a test folder
    ASSERT_TRUE(QFile::copy(kSamples + QStringLiteral("/SRM-84.in4"),
                            programDir.filePath(QStringLiteral("SRM-84.in4"))));
    previousFolder = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(kSamples));
    platform::SetDefaultEventClock(&clock);

    simulator = std::make_unique<panel::Simulator>(panel::SimulatorMode{true, true, &clock});
    tapeSettings = std::make_unique<panel::OptionsTapeSettings>(simulator->options());
    sound = std::make_unique<panel::SoundServices>("SRM-84", *tapeSettings, clock, sink);
    player = std::make_unique<RecordingPlayer>(*sound);
    simulator->SetSoundPlayer(player.get());
    simulator->SetTapeDeck(sound.get());
    host = std::make_unique<panel::SettingsHost>(
        *simulator,
        settings::SettingsLocation{programDir.path(), QString(), QStringLiteral("SRM-84")},
        [this](const QString& text) { messages << text; });
    simulator->Start();
  }
  void TearDown() override {
    host.reset();
    simulator.reset();
    player.reset();
    sound.reset();
    platform::SetDefaultEventClock(nullptr);
    QDir::setCurrent(previousFolder);
  }
  sound::EspeakSpeechEngine& Engine() {
    return *dynamic_cast<sound::EspeakSpeechEngine*>(sound->tape().speech());
  }

  QTemporaryDir programDir;
  QString previousFolder;
  platform::InstantEventClock clock;
  std::shared_ptr<sound::gstreamer::CaptureSink> sink =
      std::make_shared<sound::gstreamer::CaptureSink>(false);
  std::unique_ptr<panel::Simulator> simulator;
  std::unique_ptr<panel::OptionsTapeSettings> tapeSettings;
  std::unique_ptr<panel::SoundServices> sound;
  std::unique_ptr<RecordingPlayer> player;
  std::unique_ptr<panel::SettingsHost> host;
  QStringList messages;
};

TEST_F(SampleSettingsTest, LoadsWithoutAMessageAndNamesFilesThatExist) {
  EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
  const settings::Options& options = simulator->options();
  for (const QString& folder : {options.FareDataDir, options.TapeDataDir}) {
    EXPECT_TRUE(QFileInfo(folder).isDir()) << folder.toStdString();
    EXPECT_TRUE(QFileInfo(folder).isRelative()) << folder.toStdString();
  }
  QStringList files = {options.RouteSetSound, options.ResetSound, options.StepSound,
                       options.TapeSound, options.SeiriPlgFile};
  for (const QString& file : options.StepSoundByValue) files << file;
  for (const QString& file : options.TapeSoundByValue) files << file;
  for (const QString& file : files) {
    EXPECT_TRUE(QFileInfo(file).isFile()) << '"' << file.toStdString() << '"';
    EXPECT_TRUE(QFileInfo(file).isRelative()) << file.toStdString();
  }
  EXPECT_EQ(options.UseSeiriPrev, settings::kCheckOn);
  // The plugin was read at start-up: page 5 lists its properties.
  EXPECT_GT(host->dialog().TicketPage().List1->count(), 0);

  // Saved again untouched, the file is as it was: the paths stay relative.
  host->SaveIni();
  QFile sample(kSamples + QStringLiteral("/SRM-84.in4"));
  QFile saved(programDir.filePath(QStringLiteral("SRM-84.in4")));
  ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_EQ(saved.readAll(), sample.readAll());
}

TEST_F(SampleSettingsTest, TheFirstRouteSettingPlaysTheSampleSoundsAndSpeaks) {
  panel::FrmCtl& ctl = simulator->controlPanel();
  ASSERT_EQ(ctl.TapeGroup()->title(), "音合使用可");
  panel_test::TypeRoute(ctl, "12", "1");
  EXPECT_TRUE(simulator->messages().isEmpty()) << simulator->messages().join('\n').toStdString();
  EXPECT_EQ(simulator->fareOperation().route().StopCount, 24);
  EXPECT_EQ(player->played.count("sounds/key-click.wav"), 5);
  EXPECT_EQ(player->played.last(), "sounds/route-chime.wav");
  EXPECT_EQ(sound->tape().TapeCount(), 28);

  // The welcome: its chime, then the announcement spoken.
  const qsizetype before = sink->Captures().size();
  ctl.TapeButton(1)->click();
  ASSERT_TRUE(Engine().WaitUntilSilent(20000));
  const auto captures = sink->Captures();
  ASSERT_GE(captures.size(), before + 2);
  for (qsizetype i = before; i < captures.size(); ++i) EXPECT_GT(captures[i].peak(), 1000) << i;

  // A step plays the sound of the stop's code: 本町 is an ordinary stop.
  ctl.StepButton(1)->click();
  EXPECT_EQ(player->played.last(), "sounds/step-chime.wav");
}

}  // namespace
