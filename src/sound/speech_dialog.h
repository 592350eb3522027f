// The voice adjustment dialog: speed, pitch and volume, with "試聴" to hear them.
#pragma once

#include <QDialog>

#include "speech_engine.h"

class QSlider;

namespace sound {

class SpeechAdjustDialog : public QDialog {
  Q_OBJECT
 public:
  SpeechAdjustDialog(QWidget* owner, const QString& title, const VoiceSettings& settings);

  VoiceSettings voiceSettings() const;
  void setVoiceSettings(const VoiceSettings& settings);

  QSlider* rateSlider() const { return rate_; }
  QSlider* pitchSlider() const { return pitch_; }
  QSlider* volumeSlider() const { return volume_; }

 signals:
  // "試聴" was pressed: the sample sentence is to be spoken with the settings as they stand.
  void PreviewRequested(const VoiceSettings& trial);

 private:
  QSlider* rate_;
  QSlider* pitch_;
  QSlider* volume_;
};

}  // namespace sound
