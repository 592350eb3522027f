// The sound player, the announcement tape and the speech engine as the windows use them: the
// GStreamer command layer with the system's audio output, loaded at the first sound, SndPlay on
// it, and mdlM_Tape.
#pragma once

#include <QObject>
#include <QWidget>
#include <functional>
#include <memory>

#include "panel_ports.h"
#include "settings/options.h"
#include "sound/gstreamer_library.h"
#include "sound/m_tape.h"
#include "sound/snd_api.h"
#include "sound/speech_libraries.h"

namespace panel {

// The pre-announcement sound options as the tape reads them, live from the options record.
class OptionsTapeSettings final : public sound::TapeSettings {
 public:
  explicit OptionsTapeSettings(const settings::Options& options) : options_(options) {}
  bool TapeSoundSync() const override {
    return options_.TapeSoundSync == settings::PlayModeChoice::Synchronous;
  }
  bool TapeSoundByFlag() const override {
    return options_.TapeSoundByFlag == settings::SoundSourceChoice::ByData;
  }
  QString TapeSound() const override { return options_.TapeSound; }
  QString TapeSoundByValue(int value) const override {
    return value >= 1 && value <= 3 ? options_.TapeSoundByValue[size_t(value - 1)] : QString();
  }

 private:
  const settings::Options& options_;
};

class SoundServices final : public QObject,
                            public SoundPlayerPort,
                            public TapeDeckPort,
                            private sound::TapeView {
  Q_OBJECT

 public:
  // `settings` are the pre-announcement sound options; sounds and speech play into `sink`, or into
  // the system's output when it is null, through `gstreamer`, loaded at the first sound or speech;
  // the speech engine loads its libraries under `libraries`' names when it is first spoken with.
  SoundServices(
      const QString& modelName, const sound::TapeSettings& settings, platform::EventClock& clock,
      std::shared_ptr<sound::gstreamer::AudioSink> sink = nullptr,
      sound::SpeechLibraryNames libraries = {},
      std::shared_ptr<sound::GstreamerLibrary> gstreamer = sound::ProgramGstreamerLibrary());

  // The window that owns the voice adjustment dialog, asked for when the dialog opens.
  void SetDialogOwner(std::function<QWidget*()> owner) { dialogOwner_ = std::move(owner); }
  sound::M_Tape& tape() { return tape_; }

  // SoundPlayerPort
  void SndPlay(const QString& fileName, const QString& alias, qint16 sync, qint16 waitMs) override;
  void SndCloseAll() override { player_.SndCloseAll(); }

  // TapeDeckPort
  bool SpeechCheck() override;
  void SpeechRelease() override { tape_.SpeechRelease(); }
  bool TapeLoad(const QString& folderText, const QString& routeNumber) override;
  void TapeNext() override { tape_.TapeNext(); }
  void TapeBack() override { tape_.TapeBack(); }
  void TapeStop() override { tape_.TapeStop(); }
  void TapeAdjust() override { tape_.TapeAdjust(); }
  qint32 TapePos() const override { return tape_.TapePos(); }
  qint16 TapeStepFlag(qint32 index) const override { return tape_.TapeStepFlag(index); }

 signals:
  // Speech the check found usable could not start when it was first spoken with.
  void SpeechLost();

 private:
  // The control panel shows the group from the answers above and from SpeechLost.
  void SetTapeGroupEnabled(bool) override {}
  void SetTapeGroupCaption(const QString&) override;
  void SetTapeButtonEnabled(Button, bool) override {}
  QWidget* TapeDialogOwner() override { return dialogOwner_ ? dialogOwner_() : nullptr; }

  // Before the tape, whose constructor already shows its group through this object.
  bool speechUsable_ = false;  // the last answer of the speech check, until speech is lost
  std::shared_ptr<sound::GstreamerLibrary> gstreamer_;
  std::unique_ptr<sound::gstreamer::MciPort> mci_;
  sound::SndAPI player_;
  sound::M_Tape tape_;
  std::function<QWidget*()> dialogOwner_;
};

}  // namespace panel
