// The announcement tape mdlM_Tape: the records of the current route, the tape position, the speech
// engine, and the state of the control panel's tape group grpM_Tape.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "fare/fare_ports.h"
#include "speech_engine.h"
#include "tape_file/tape_file.h"

class QWidget;

namespace sound {

using tape_file::ReadingOverride;
using tape_file::TapeRecord;

// The tape group as the control panel shows it; the control panel implements it.
class TapeView {
 public:
  enum class Button { Next, Back, Stop, Adjust };  // "送り", "戻し", "■", "調整"
  virtual ~TapeView() = default;
  virtual void SetTapeGroupEnabled(bool enabled) = 0;
  virtual void SetTapeGroupCaption(const QString& caption) = 0;
  virtual void SetTapeButtonEnabled(Button button, bool enabled) = 0;
  // The window that owns the adjustment dialog.
  virtual QWidget* TapeDialogOwner() = 0;
};

// The pre-announcement sound settings of the options.
class TapeSettings {
 public:
  virtual ~TapeSettings() = default;
  virtual bool TapeSoundSync() const = 0;
  virtual bool TapeSoundByFlag() const = 0;
  virtual QString TapeSound() const = 0;
  virtual QString TapeSoundByValue(int value) const = 0;  // value 1, 2 or 3
};

struct FixedTapeSettings final : TapeSettings {
  bool soundSync = false;
  bool soundByFlag = false;
  QString sound;
  QString soundByValue[3];
  bool TapeSoundSync() const override { return soundSync; }
  bool TapeSoundByFlag() const override { return soundByFlag; }
  QString TapeSound() const override { return sound; }
  QString TapeSoundByValue(int value) const override {
    return value >= 1 && value <= 3 ? soundByValue[value - 1] : QString();
  }
};

// The tape's view, its sound channel and its settings, named where they are wired.
struct TapePorts {
  TapeView& view;
  fare::SoundPort& sound;
  const TapeSettings& settings;
};

class M_Tape final : public fare::TapePort {
 public:
  using SpeechFactory = std::function<std::unique_ptr<SpeechEngine>()>;
  using OsInfo = std::function<QString()>;

  // With `speechInstalled`, the speech check answers from it and the engine starts on the first
  // use; without it, the check starts the engine. An engine that says startFailed shows the group
  // unusable. Made in the thread that owns the view.
  M_Tape(TapePorts ports, SpeechFactory createSpeech, OsInfo osInfo,
         std::function<bool()> speechInstalled = {});
  ~M_Tape() override;

  // Loads "<route>tp.csv" from the folder, and the readings of "<route>yomi.csv" beside it.
  void TapeLoad(const QString& folderText, const QString& routeNumber) override;
  void TapeNext();
  void TapeBack();
  void TapeStop();
  void TapeAdjust();
  qint16 TapeStepFlag(qint32 index) const;
  qint16 TapeSoundFlag(qint32 index) const;
  qint32 TapePos() const { return position_; }
  qint32 TapeCount() const { return count_; }
  void TapeSpeak(qint32 index);
  void SpeechCheck();
  void SpeechRelease();

  bool SpeechUsable() const { return speechUsable_ == -1; }
  // Whether the last TapeLoad read its file.
  bool TapeLoaded() const { return loaded_; }
  const QList<ReadingOverride>& readings() const { return readings_; }
  // The engine if it has started.
  SpeechEngine* speech() const { return speech_.get(); }

 private:
  const TapeRecord* Record(qint32 index) const;
  // The engine, started on the first call; a start that fails shows the group unusable.
  SpeechEngine* Speech();
  void TakeSpeech(std::unique_ptr<SpeechEngine> engine);
  void ShowSpeechUsable(bool usable);

  TapeView& view_;
  fare::SoundPort& sound_;
  const TapeSettings& settings_;
  SpeechFactory createSpeech_;
  OsInfo osInfo_;
  std::function<bool()> speechInstalled_;
  bool speechStartPending_ = false;

  QList<TapeRecord> table_;
  QList<ReadingOverride> readings_;
  qint32 count_ = 0;
  qint32 position_ = 0;
  qint16 speechUsable_ = 0;
  bool loaded_ = false;
  // Receives the engine's start failure, said from its worker, in the thread that owns the view.
  QObject speechEvents_;
  std::unique_ptr<SpeechEngine> speech_;
};

// What the tape group's buttons and the "表示消去" toggle do.
class TapeController {
 public:
  TapeController(M_Tape& tape, TapeView& view, std::function<void(int direction)> stepStop)
      : tape_(tape), view_(view), stepStop_(std::move(stepStop)) {}

  void OnNext();  // "送り"
  void OnBack();  // "戻し"
  void OnStop() { tape_.TapeStop(); }
  void OnAdjust() { tape_.TapeAdjust(); }
  // "表示消去" pressed in disables the group; released enables it again only with usable speech
  // and a tape that the last route setting read.
  void OnDisplayClear(bool pressedIn);

 private:
  M_Tape& tape_;
  TapeView& view_;
  std::function<void(int)> stepStop_;
};

}  // namespace sound
