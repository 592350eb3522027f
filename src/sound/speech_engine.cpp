// The espeak-ng speech engine: one worker thread starts the voice and speaks, and the user
// interface never waits for it.
#include "speech_engine.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <algorithm>

#include "platform/file_open.h"
#include "platform/file_write.h"
#include "platform/log_categories.h"
#include "pronunciation.h"
#include "speech_dialog.h"

namespace sound {
namespace {

// espeak keeps all its state in the process, so every call goes through this one lock.
std::mutex& EspeakMutex() {
  static std::mutex mutex;
  return mutex;
}

// Where the synthesis callback delivers; set only while the lock is held.
std::function<bool(const qint16*, int)>* g_consumer = nullptr;

// espeak calls this from inside synth(), on the thread that runs it. Returning 0 asks for more
// samples and 1 aborts the synthesis, so the consumer's true and false are turned round here.
int OnSamples(short* samples, int count, espeak_EVENT*) {
  if (!samples) return 0;  // the end of the text
  if (!g_consumer) return 1;
  return (*g_consumer)(reinterpret_cast<const qint16*>(samples), count) ? 0 : 1;
}

// Starts the Japanese voice once per process; the sample rate, or a negative value with `error`.
int StartVoice(const EspeakFunctions& espeak, QString& error) {
  // The initialiser of a static runs once, even with several engines, so a failure is remembered
  // for the life of the process. The code is kept rather than the message, so that every later
  // caller gets its `error` text too.
  static int rate = [&] {
    std::lock_guard lock(EspeakMutex());
    // Synchronous output hands the samples to the callback instead of a sound device; 100 is the
    // buffer length in milliseconds, and the null path leaves the search for the data folder to
    // espeak.
    const int sampleRate = espeak.initialize(AUDIO_OUTPUT_SYNCHRONOUS, 100, nullptr, 0);
    if (sampleRate <= 0) return -1;
    espeak.setSynthCallback(OnSamples);
    if (espeak.setVoiceByName("ja") != EE_OK) return -2;
    return sampleRate;
  }();
  if (rate == -1) error = QStringLiteral("espeak-ng cannot start (is espeak-ng-data installed?)");
  if (rate == -2) error = QStringLiteral("espeak-ng has no Japanese voice");
  return rate;
}

// Synthesises the katakana; `consumer` gets the samples and returns false to stop.
bool Synthesize(const EspeakFunctions& espeak, const QString& katakana,
                const VoiceSettings& settings, std::function<bool(const qint16*, int)> consumer) {
  std::lock_guard lock(EspeakMutex());
  // The parameters belong to the whole process, so they are set anew for each text, under the same
  // lock as the synthesis that uses them.
  espeak.setParameter(espeakRATE, settings.rate, 0);
  espeak.setParameter(espeakPITCH, settings.pitch, 0);
  espeak.setParameter(espeakVOLUME, settings.volume, 0);
  const QByteArray utf8 = katakana.toUtf8();
  g_consumer = &consumer;
  // The size counts the terminating zero byte, hence the + 1. `consumer` is a local, so g_consumer
  // may point to it only until synth returns, which in synchronous mode is after the last
  // callback.
  const espeak_ERROR rc = espeak.synth(utf8.constData(), size_t(utf8.size()) + 1, 0, POS_CHARACTER,
                                       0, espeakCHARS_UTF8, nullptr, nullptr);
  g_consumer = nullptr;
  return rc == EE_OK;
}

// espeak-ng's data folders: the one the environment names, then where the packages put it.
bool EspeakJapaneseInstalled() {
  QStringList folders;
  const QString chosen = qEnvironmentVariable("ESPEAK_DATA_PATH");
  if (!chosen.isEmpty()) folders << chosen + QStringLiteral("/espeak-ng-data");
  // Distributions with multiarch folders keep the data one level down, as in
  // /usr/lib/x86_64-linux-gnu/espeak-ng-data.
  for (const QString& lib : QDir(QStringLiteral("/usr/lib")).entryList(QDir::Dirs)) {
    folders << QStringLiteral("/usr/lib/") + lib + QStringLiteral("/espeak-ng-data");
  }
  folders << QStringLiteral("/usr/lib/espeak-ng-data")
          << QStringLiteral("/usr/share/espeak-ng-data");
  // Both files must lie in the same folder: ja_dict for Japanese and phontab, the phoneme table
  // that espeak needs for any language.
  return std::any_of(folders.begin(), folders.end(), [](const QString& folder) {
    return QFileInfo(folder + QStringLiteral("/ja_dict")).isFile() &&
           QFileInfo(folder + QStringLiteral("/phontab")).isFile();
  });
}

// The voice file holds three numbers.
constexpr qint64 kMaxVoiceFileBytes = 64 * 1024;

}  // namespace

bool SpeechInstalled() { return EspeakJapaneseInstalled() && PronunciationDictionaryInstalled(); }

VoiceSettings VoiceSettings::Load(const QString& path) {
  VoiceSettings loaded;
  // Anything but a small regular file (a FIFO would block the reading for good) keeps the defaults.
  if (!QFileInfo::exists(path) || platform::CheckOutsideFile(path, kMaxVoiceFileBytes)) {
    return loaded;
  }
  QSettings file(path, QSettings::IniFormat);
  // A missing key or a text that is no number leaves `ok` false and gives the fallback; a number
  // is clamped. So rate=900 loads as 450, and rate=fast as 165.
  auto read = [&](const char* key, int fallback, int low, int high) {
    bool ok = false;
    const int value = file.value(QLatin1String(key)).toInt(&ok);
    return ok ? std::clamp(value, low, high) : fallback;
  };
  loaded.rate = read("voice/rate", loaded.rate, kMinRate, kMaxRate);
  loaded.pitch = read("voice/pitch", loaded.pitch, kMinPitch, kMaxPitch);
  loaded.volume = read("voice/volume", loaded.volume, kMinVolume, kMaxVolume);
  return loaded;
}

bool VoiceSettings::Save(const QString& path) const {
  if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
  // The three lines as the settings reader reads them, through the writer that keeps the old
  // file when the disk is full.
  const QByteArray text = "[voice]\nrate=" + QByteArray::number(rate) +
                          "\npitch=" + QByteArray::number(pitch) +
                          "\nvolume=" + QByteArray::number(volume) + "\n";
  return !platform::WriteOutsideFile(path, text);
}

QString DefaultVoiceSettingsPath() {
  const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  const QString path = config + QStringLiteral("/SRM-84/speech.ini");
  // Earlier versions kept the file in a folder of their own; it moves over once, unchanged.
  const QString oldPath = config + QStringLiteral("/srm-84/speech.ini");
  // Nothing is copied once the new file exists, so later changes are not overwritten. If the copy
  // fails the new path is still returned, and Load then finds no file and gives the defaults.
  if (!QFileInfo::exists(path) && QFileInfo(oldPath).isFile() &&
      QDir().mkpath(QFileInfo(path).absolutePath())) {
    QFile::copy(oldPath, path);
  }
  return path;
}

QString SampleSentence() { return QStringLiteral("次は、市役所前です。運賃は230円です。"); }

std::unique_ptr<EspeakSpeechEngine> EspeakSpeechEngine::Create(
    std::shared_ptr<gstreamer::AudioSink> sink, QString settingsPath, QString* error,
    SpeechLibraryNames libraries, std::shared_ptr<GstreamerLibrary> gstreamer) {
  auto engine = CreateStartingInWorker(std::move(sink), std::move(settingsPath),
                                       std::move(libraries), std::move(gstreamer));
  // On failure the engine is destroyed here, and its destructor ends and joins the worker.
  if (!engine->WaitUntilStarted(error)) return nullptr;
  return engine;
}

std::unique_ptr<EspeakSpeechEngine> EspeakSpeechEngine::CreateStartingInWorker(
    std::shared_ptr<gstreamer::AudioSink> sink, QString settingsPath, SpeechLibraryNames libraries,
    std::shared_ptr<GstreamerLibrary> gstreamer) {
  // The constructor is private, so make_unique cannot reach it.
  return std::unique_ptr<EspeakSpeechEngine>(new EspeakSpeechEngine(
      std::move(sink), std::move(settingsPath), std::move(libraries), std::move(gstreamer)));
}

// Members are initialised in the order of their declaration: settings_ can read settingsPath_, and
// worker_, declared last, starts its thread only when everything Run() touches exists. Keep
// worker_ last.
EspeakSpeechEngine::EspeakSpeechEngine(std::shared_ptr<gstreamer::AudioSink> sink,
                                       QString settingsPath, SpeechLibraryNames libraries,
                                       std::shared_ptr<GstreamerLibrary> gstreamer)
    : sink_(std::move(sink)),
      settingsPath_(std::move(settingsPath)),
      libraries_(std::move(libraries)),
      gstreamer_(std::move(gstreamer)),
      settings_(VoiceSettings::Load(settingsPath_)),
      worker_([this] { Run(); }) {}

// Builds everything in locals without holding mutex_, so State() and Speak() stay quick during a
// slow start, and then publishes the outcome in one locked step. Each stage runs only if the one
// before it succeeded, and `why` keeps the reason of the stage that failed.
void EspeakSpeechEngine::StartInWorker() {
  QString why;
  std::optional<EspeakFunctions> espeak = LoadEspeak(libraries_.espeak, &why);
  if (!espeak) why = QStringLiteral("espeak-ng cannot start: %1").arg(why);
  const int rate = espeak ? StartVoice(*espeak, why) : -1;
  std::unique_ptr<Pronouncer> pronouncer;
  if (rate > 0) {
    pronouncer = std::make_unique<Pronouncer>(libraries_.mecab);
    if (!pronouncer->ok()) why = pronouncer->error();
  }
  // Speech is heard through the sound layer, so a layer that cannot load is speech that cannot.
  const bool started = pronouncer && pronouncer->ok() && gstreamer_->Load(&why);
  {
    std::lock_guard lock(mutex_);
    if (started) {
      espeak_ = espeak;
      sampleRate_ = rate;
      pronouncer_ = std::move(pronouncer);
      start_ = Start::Done;
    } else {
      start_ = Start::Failed;
      startError_ = why;
      // A text posted while the start was pending will never be spoken, so it is dropped and
      // WaitUntilSilent is released.
      pending_.reset();
      busy_ = false;
    }
  }
  changed_.notify_all();
  if (!started) {
    qCWarning(platform::lcSpeech) << "speech cannot start:" << why;
    // Emitted after the lock is released: a directly connected slot that calls State() would
    // otherwise deadlock on mutex_.
    emit startFailed(why);
  }
}

// Also reached from the worker through Reading(); that cannot block, as StartInWorker has settled
// start_ before the first job is taken.
bool EspeakSpeechEngine::WaitUntilStarted(QString* error) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return start_ != Start::Pending; });
  if (start_ == Start::Failed && error) *error = startError_;
  return start_ == Start::Done;
}

EspeakSpeechEngine::~EspeakSpeechEngine() {
  {
    std::lock_guard lock(mutex_);
    quit_ = true;
    pending_.reset();
    // Cancelling the current job makes its consumer refuse further samples, so that join need not
    // wait for the whole text.
    if (currentCancel_) currentCancel_->store(true);
  }
  changed_.notify_all();
  worker_.join();
}

void EspeakSpeechEngine::Speak(const QString& text, const QList<ReadingOverride>& readings) {
  // The settings are copied into the job now; a later SetSettings does not alter a text already
  // posted.
  Post(Job{text, readings, settings(), nullptr});
}

void EspeakSpeechEngine::SpeakWith(const QString& text, const VoiceSettings& settings,
                                   const QList<ReadingOverride>& readings) {
  Post(Job{text, readings, settings, nullptr});
}

// There is one waiting place and no queue: a new text replaces the waiting one and cancels the one
// being spoken. If A is being spoken and B and C arrive before A has wound down, only C follows.
void EspeakSpeechEngine::Post(Job job) {
  job.cancel = std::make_shared<std::atomic<bool>>(false);
  {
    std::lock_guard lock(mutex_);
    if (start_ == Start::Failed) return;
    if (currentCancel_) currentCancel_->store(true);
    pending_ = std::move(job);
    // Raised here and not in the worker, so State() answers 1 as soon as Speak returns.
    busy_ = true;
    failed_ = false;
  }
  changed_.notify_all();
}

void EspeakSpeechEngine::Stop() {
  {
    std::lock_guard lock(mutex_);
    // Both steps happen under one lock, so the worker cannot take up the waiting text between
    // them.
    pending_.reset();
    if (currentCancel_) currentCancel_->store(true);
  }
  changed_.notify_all();
}

qint32 EspeakSpeechEngine::State() {
  std::lock_guard lock(mutex_);
  // Failure comes before busy_, because after a failed synthesis busy_ stays set until Run()
  // clears it. The next accepted text resets failed_; a failed start is final.
  if (failed_ || start_ == Start::Failed) return -1;
  return busy_ ? 1 : 0;
}

bool EspeakSpeechEngine::WaitUntilSilent(int timeoutMs) {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return !busy_; });
}

QString EspeakSpeechEngine::Reading(const QString& text, const QList<ReadingOverride>& readings) {
  if (!WaitUntilStarted()) return {};
  // The worker and outside callers share the one Pronouncer, which allows a single caller at a
  // time.
  std::lock_guard lock(pronouncerMutex_);
  return pronouncer_->Katakana(text, readings);
}

VoiceSettings EspeakSpeechEngine::settings() const {
  std::lock_guard lock(mutex_);
  return settings_;
}

void EspeakSpeechEngine::SetSettings(const VoiceSettings& settings) {
  {
    std::lock_guard lock(mutex_);
    settings_ = settings;
  }
  // The file is written outside the lock, so a slow disk does not hold up State() or the worker.
  settings.Save(settingsPath_);
}

void EspeakSpeechEngine::ShowAdjustDialog(QWidget* owner, const QString& title) {
  SpeechAdjustDialog dialog(owner, title, settings());
  QObject::connect(&dialog, &SpeechAdjustDialog::PreviewRequested, &dialog,
                   [this](const VoiceSettings& trial) { SpeakWith(SampleSentence(), trial); });
  // Only OK stores the values; a preview passes its own through SpeakWith and leaves settings_
  // alone. The Stop afterwards ends a preview still sounding, whichever way the dialog was closed.
  if (dialog.exec() == QDialog::Accepted) SetSettings(dialog.voiceSettings());
  Stop();
}

void EspeakSpeechEngine::Run() {
  StartInWorker();
  while (true) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [&] { return quit_ || pending_.has_value(); });
      // Quitting takes precedence over a waiting text.
      if (quit_) return;
      job = std::move(*pending_);
      pending_.reset();
      // Published under the same lock that empties pending_, so a Stop or a new text finds the job
      // either waiting or cancellable, never in between.
      currentCancel_ = job.cancel;
    }
    SpeakJob(job);
    {
      std::lock_guard lock(mutex_);
      currentCancel_.reset();
      // A text posted during SpeakJob keeps busy_ set, so State() does not drop to 0 between two
      // texts.
      if (!pending_) busy_ = false;
    }
    changed_.notify_all();
  }
}

void EspeakSpeechEngine::SpeakJob(const Job& job) {
  const QString katakana = Reading(job.text, job.readings);
  // The flag is checked again here because a cancel may have come while the reading was being
  // made; no output is opened then.
  if (katakana.trimmed().isEmpty() || job.cancel->load()) return;
  // An output that cannot start now plays nothing of this text, as an output that stops would.
  const std::unique_ptr<gstreamer::PcmOutput> stream =
      gstreamer_->OpenPcmStream(sink_, sampleRate_);
  if (!stream) return;
  const std::atomic<bool>& cancel = *job.cancel;
  const bool synthesised =
      Synthesize(*espeak_, katakana, job.settings, [&](const qint16* samples, int n) {
        // Synthesis runs ahead of the sound by at most the stream's queue.
        return !cancel.load() && stream->Push(samples, n, &cancel);
      });
  if (!synthesised) {
    std::lock_guard lock(mutex_);
    failed_ = true;
    return;
  }
  if (cancel.load()) return;
  // The synthesis is done well before the sound is: Finish marks the end of the samples, and the
  // wait keeps the job, and so busy_, alive until they are heard or cancelled.
  stream->Finish();
  stream->WaitUntilPlayed(cancel);
}

}  // namespace sound
