// Wiring of the sound subsystem: the product's sink, engine and OS query.
#include "sound_services.h"

#include <QCoreApplication>
#include <QEvent>

#include "platform/zod4ori_text.h"

namespace panel {

SoundServices::SoundServices(const QString& modelName, const sound::TapeSettings& settings,
                             platform::EventClock& clock, std::shared_ptr<sound::AudioSink> sink)
    : mci_(sink),
      player_(mci_, modelName, clock),
      tape_(
          {.view = *this, .sound = player_, .settings = settings},
          [sink]() -> std::unique_ptr<sound::SpeechEngine> {
            return sound::EspeakSpeechEngine::Create(sink, sound::DefaultVoiceSettingsPath());
          },
          [] { return ZoD4Ori::GetOsInfo(); }, sound::SpeechInstalled) {
  // While a synchronous sound plays, windows may repaint; user input, timers and with them the
  // strip's scroll wait for its end.
  mci_.SetWaitHook([] { QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest); });
}

void SoundServices::SndPlay(const QString& fileName, const QString& alias, qint16 sync,
                            qint16 waitMs) {
  player_.SndPlay(fileName, alias, sync, waitMs);
}

bool SoundServices::SpeechCheck() {
  tape_.SpeechCheck();
  return tape_.SpeechUsable();
}

bool SoundServices::TapeLoad(const QString& folderText, const QString& routeNumber) {
  tape_.TapeLoad(folderText, routeNumber);
  return tape_.TapeLoaded();
}

}  // namespace panel
