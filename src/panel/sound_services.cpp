// Wiring of the sound subsystem: the product's sink, engine and OS query.
#include "sound_services.h"

#include <QCoreApplication>
#include <QEvent>

#include "platform/zod4ori_text.h"

namespace panel {

SoundServices::SoundServices(const QString& modelName, const sound::TapeSettings& settings,
                             platform::EventClock& clock,
                             std::shared_ptr<sound::gstreamer::AudioSink> sink,
                             sound::SpeechLibraryNames libraries,
                             std::shared_ptr<sound::GstreamerLibrary> gstreamer)
    : gstreamer_(std::move(gstreamer)),
      // While a synchronous sound plays, windows may repaint; user input, timers and with them the
      // strip's scroll wait for its end.
      mci_(gstreamer_->CreateMci(
          sink, [] { QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest); })),
      player_(*mci_, modelName, clock),
      tape_(
          {.view = *this, .sound = player_, .settings = settings},
          // The engine loads its libraries and starts its voice in its worker, so the first
          // announcement does not hold the windows while they load.
          [sink, libraries, gstreamer = gstreamer_]() -> std::unique_ptr<sound::SpeechEngine> {
            return sound::EspeakSpeechEngine::CreateStartingInWorker(
                sink, sound::DefaultVoiceSettingsPath(), libraries, gstreamer);
          },
          [] { return ZoD4Ori::GetOsInfo(); }, sound::SpeechInstalled) {}

void SoundServices::SndPlay(const QString& fileName, const QString& alias, qint16 sync,
                            qint16 waitMs) {
  player_.SndPlay(fileName, alias, sync, waitMs);
}

bool SoundServices::SpeechCheck() {
  tape_.SpeechCheck();
  speechUsable_ = tape_.SpeechUsable();
  return speechUsable_;
}

void SoundServices::SetTapeGroupCaption(const QString&) {
  // The tape shows its caption again when an engine it was told it could use fails to start.
  if (speechUsable_ && !tape_.SpeechUsable()) {
    speechUsable_ = false;
    emit SpeechLost();
  }
}

bool SoundServices::TapeLoad(const QString& folderText, const QString& routeNumber) {
  tape_.TapeLoad(folderText, routeNumber);
  return tape_.TapeLoaded();
}

}  // namespace panel
