// The voice adjustment dialog: its title and values, "試聴", and the settings file it saves.
#include "sound/speech_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimer>

namespace sound {
namespace {

using gstreamer::CaptureSink;

// Drives the voice dialog without a user, first as a bare widget and then through the engine that
// opens it. Values go in through the sliders and come out as a preview signal, as the engine's
// settings or as the saved file.
TEST(SpeechAdjustDialog, ShowsAndReturnsTheValuesAndPreviewsThem) {
  SpeechAdjustDialog dialog(nullptr, "音声の調節", {200, 30, 120});
  EXPECT_EQ(dialog.windowTitle(), "音声の調節");
  EXPECT_EQ(dialog.voiceSettings(), (VoiceSettings{200, 30, 120}));
  // Moved before the click, so the preview must carry the slider's current 70 beside the untouched
  // 200 and 120.
  dialog.pitchSlider()->setValue(70);
  QList<VoiceSettings> previews;
  QObject::connect(&dialog, &SpeechAdjustDialog::PreviewRequested,
                   [&](const VoiceSettings& trial) { previews << trial; });
  auto* preview = dialog.findChild<QPushButton*>("preview");
  ASSERT_TRUE(preview);
  EXPECT_EQ(preview->text(), "試聴");
  preview->click();
  ASSERT_EQ(previews.size(), 1);
  EXPECT_EQ(previews[0], (VoiceSettings{200, 70, 120}));
  EXPECT_EQ(dialog.rateSlider()->minimum(), VoiceSettings::kMinRate);
  EXPECT_EQ(dialog.volumeSlider()->maximum(), VoiceSettings::kMaxVolume);
}

TEST(SpeechAdjustDialog, OkSavesTheEnginesSettingsFileAndCancelKeepsIt) {
  QTemporaryDir dir;
  const QString path = dir.filePath("config/speech.ini");
  auto engine = EspeakSpeechEngine::Create(std::make_shared<CaptureSink>(false), path);
  ASSERT_TRUE(engine);
  // Accepting comes first and stores 300; the cancelled pass then moves the slider to 100, and
  // both file and engine must still say 300.
  for (bool accept : {true, false}) {
    QString title;
    // Queued before the dialog opens, because it has to run inside the modal event loop, while
    // ShowAdjustDialog has not yet returned.
    QTimer::singleShot(0, [&] {
      auto* shown = qobject_cast<SpeechAdjustDialog*>(QApplication::activeModalWidget());
      ASSERT_TRUE(shown);
      title = shown->windowTitle();
      shown->rateSlider()->setValue(accept ? 300 : 100);
      accept ? shown->accept() : shown->reject();
    });
    engine->ShowAdjustDialog(nullptr, "音声の調節");
    EXPECT_EQ(title, "音声の調節");
    EXPECT_EQ(VoiceSettings::Load(path).rate, 300) << accept;
    EXPECT_EQ(engine->settings().rate, 300) << accept;
  }
}

}  // namespace
}  // namespace sound
