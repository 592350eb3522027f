// The speech engine that reads announcements: a seam with the operations the tape uses, and the
// product's engine, espeak-ng's Japanese voice fed MeCab's katakana, played through the sound
// layer.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "gstreamer_library.h"
#include "speech_libraries.h"
#include "tape_file/tape_file.h"

class QWidget;

namespace sound {

using tape_file::ReadingOverride;

class SpeechEngine : public QObject {
  Q_OBJECT

 public:
  ~SpeechEngine() override = default;
  // Starts speaking the text and returns at once; speech in progress stops first. The readings
  // replace their written forms in the pronunciation only.
  virtual void Speak(const QString& text, const QList<ReadingOverride>& readings = {}) = 0;
  // Stops any speech in progress; harmless when silent.
  virtual void Stop() = 0;
  // 1 while speaking, 0 when silent, -1 when the engine has failed and speech must stop.
  virtual qint32 State() = 0;
  // The voice adjustment dialog, modal, owned by `owner`, titled `title`.
  virtual void ShowAdjustDialog(QWidget* owner, const QString& title) = 0;

 signals:
  // The engine, started when first used, could not start: it speaks nothing, and State() is -1.
  // Said from the engine's own thread.
  void startFailed(const QString& why);
};

// Speed, pitch and volume of the voice, kept in the engine's own small settings file.
struct VoiceSettings {
  static constexpr int kMinRate = 80, kMaxRate = 450;
  static constexpr int kMinPitch = 0, kMaxPitch = 100;
  static constexpr int kMinVolume = 0, kMaxVolume = 200;
  int rate = 165;  // words a minute, as the voice counts them
  int pitch = 50;
  int volume = 100;

  // Missing or unreadable values keep their defaults; values out of range are clamped.
  static VoiceSettings Load(const QString& path);
  bool Save(const QString& path) const;
  friend bool operator==(const VoiceSettings&, const VoiceSettings&) = default;
};

// "speech.ini" in the simulator's folder "SRM-84" of the user's configuration folder, copied there
// first from the folder "srm-84" of earlier versions when only that one has it.
QString DefaultVoiceSettingsPath();

// Whether the engine can speak Japanese with what is installed (espeak-ng's Japanese dictionary
// and MeCab's), answered from the files alone: nothing is started.
bool SpeechInstalled();

// The sentence the adjustment dialog's "試聴" speaks.
QString SampleSentence();

class Pronouncer;

class EspeakSpeechEngine final : public SpeechEngine {
 public:
  // Starts the voice and the dictionary and waits for them: nullptr with `error` set when a library
  // is missing or the voice or the dictionary cannot start. The speech plays into `sink`, or into
  // the system output when it is null, through the sound layer's library `gstreamer`.
  static std::unique_ptr<EspeakSpeechEngine> Create(
      std::shared_ptr<gstreamer::AudioSink> sink, QString settingsPath, QString* error = nullptr,
      SpeechLibraryNames libraries = {},
      std::shared_ptr<GstreamerLibrary> gstreamer = ProgramGstreamerLibrary());
  // Returns at once: the worker loads the libraries and starts the voice and the dictionary before
  // its first text, and says startFailed when they cannot start.
  static std::unique_ptr<EspeakSpeechEngine> CreateStartingInWorker(
      std::shared_ptr<gstreamer::AudioSink> sink, QString settingsPath,
      SpeechLibraryNames libraries = {},
      std::shared_ptr<GstreamerLibrary> gstreamer = ProgramGstreamerLibrary());
  ~EspeakSpeechEngine() override;

  void Speak(const QString& text, const QList<ReadingOverride>& readings = {}) override;
  void Stop() override;
  qint32 State() override;
  void ShowAdjustDialog(QWidget* owner, const QString& title) override;

  // Speaks with other settings than the saved ones (the dialog's "試聴").
  void SpeakWith(const QString& text, const VoiceSettings& settings,
                 const QList<ReadingOverride>& readings = {});
  // Blocks until the speech in progress has been played out (or `timeoutMs` has passed).
  bool WaitUntilSilent(int timeoutMs);
  // The katakana the voice is given for a text; empty when the engine could not start.
  QString Reading(const QString& text, const QList<ReadingOverride>& readings = {});

  VoiceSettings settings() const;
  void SetSettings(const VoiceSettings& settings);  // applies and saves

 private:
  struct Job {
    QString text;
    QList<ReadingOverride> readings;
    VoiceSettings settings;
    std::shared_ptr<std::atomic<bool>> cancel;
  };
  enum class Start { Pending, Done, Failed };
  EspeakSpeechEngine(std::shared_ptr<gstreamer::AudioSink> sink, QString settingsPath,
                     SpeechLibraryNames libraries, std::shared_ptr<GstreamerLibrary> gstreamer);
  // Run first by the worker: loads the libraries, starts the voice and opens the dictionary.
  void StartInWorker();
  // Waits until the worker has tried to start; true when it started.
  bool WaitUntilStarted(QString* error = nullptr);
  void Post(Job job);
  void Run();
  void SpeakJob(const Job& job);

  std::shared_ptr<gstreamer::AudioSink> sink_;
  QString settingsPath_;
  const SpeechLibraryNames libraries_;
  const std::shared_ptr<GstreamerLibrary> gstreamer_;
  // Set by the worker before `start_` becomes Done, unchanged after.
  std::optional<EspeakFunctions> espeak_;
  int sampleRate_ = 0;
  std::unique_ptr<Pronouncer> pronouncer_;
  std::mutex pronouncerMutex_;

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  VoiceSettings settings_;
  Start start_ = Start::Pending;
  QString startError_;
  std::optional<Job> pending_;
  std::shared_ptr<std::atomic<bool>> currentCancel_;
  bool busy_ = false;
  bool failed_ = false;
  bool quit_ = false;
  std::thread worker_;
};

}  // namespace sound
