// The recording's clock, sound player, speech and the user's steps around the real simulator.
#include "route_recorder.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QImage>
#include <algorithm>
#include <map>
#include <memory>

#include "controls/stopname/chimei_ctl_a.h"
#include "panel/control_panel_logic.h"
#include "panel/panel_window.h"
#include "panel/settings_host.h"
#include "panel/simulator.h"
#include "panel/sound_services.h"
#include "platform/event_clock.h"
#include "platform/zod4ori_text.h"
#include "recording_media.h"
#include "settings/mdl_ini_io.h"
#include "sound/gstreamer/audio_sink.h"
#include "sound/m_tape.h"
#include "sound/snd_api.h"
#include "sound/speech_engine.h"

namespace faretool {
namespace {

constexpr qint64 kNanosecondsPerSecond = 1'000'000'000;

qint64 TrackFrameAt(qint64 nanoseconds) {
  return qint64((__int128(nanoseconds) * kTrackRate) / kNanosecondsPerSecond);
}

// Virtual time: every pause and wait moves it on at once, and the recorder is told which span
// passed, so that it films the frames that fall in it; each event pass is the user's turn.
class RecordingClock final : public platform::EventClock {
 public:
  std::function<void(qint64 from, qint64 to)> advanced;
  std::function<void()> eventPass;

  void ProcessPendingEvents() override {
    if (eventPass) eventPass();
  }
  // Input waits while the program sleeps: time passes, nobody acts.
  void Sleep(int milliseconds) override { Advance(qint64(std::max(milliseconds, 0)) * 1'000'000); }
  void WaitForEvents(int milliseconds) override {
    Advance(qint64(std::max(milliseconds, 1)) * 1'000'000);
    if (eventPass) eventPass();
  }
  qint64 MonotonicNanoseconds() const override { return now_; }
  QDateTime CurrentDateTime() const override {
    return QDateTime(QDate(2026, 4, 1), QTime(9, 30, 0)).addMSecs(now_ / 1'000'000);
  }
  void Advance(qint64 nanoseconds) {
    const qint64 from = now_;
    now_ += nanoseconds;
    if (advanced) advanced(from, now_);
  }

 private:
  qint64 now_ = 0;
};

// Decoded sounds, each file once.
class SoundLibrary {
 public:
  std::shared_ptr<const Pcm> Get(const QString& file) {
    const QString path = QFileInfo(file).absoluteFilePath();
    auto found = decoded_.find(path);
    if (found == decoded_.end()) {
      QString error;
      std::optional<Pcm> pcm = DecodeSoundFile(path, &error);
      found = decoded_.emplace(path, pcm ? std::make_shared<const Pcm>(std::move(*pcm)) : nullptr)
                  .first;
    }
    return found->second;
  }

 private:
  std::map<QString, std::shared_ptr<const Pcm>> decoded_;
};

class Recorder;

// The sound player of the recording: what the program would play goes on the track at the
// moment it is played; a synchronous sound holds the program for its length, as it does.
class RecordingSound final : public panel::SoundPlayerPort {
 public:
  explicit RecordingSound(Recorder& recorder) : recorder_(recorder) {}
  void SndPlay(const QString& fileName, const QString& alias, qint16 sync, qint16 waitMs) override;
  void SndCloseAll() override {}

 private:
  Recorder& recorder_;
};

// The project's speech engine speaking into the track instead of the audio device.
class RecordingSpeech final : public sound::SpeechEngine {
 public:
  RecordingSpeech(Recorder& recorder, std::unique_ptr<sound::EspeakSpeechEngine> engine,
                  std::shared_ptr<sound::gstreamer::CaptureSink> capture)
      : recorder_(recorder), engine_(std::move(engine)), capture_(std::move(capture)) {}
  void Speak(const QString& text, const QList<tape_file::ReadingOverride>& readings) override;
  void Stop() override {}
  qint32 State() override { return 0; }
  void ShowAdjustDialog(QWidget*, const QString&) override {}

 private:
  Recorder& recorder_;
  std::unique_ptr<sound::EspeakSpeechEngine> engine_;
  std::shared_ptr<sound::gstreamer::CaptureSink> capture_;
};

// The announcement tape of the program, on the recording's sound player and speech.
class RecordingTape final : public panel::TapeDeckPort, private sound::TapeView {
 public:
  RecordingTape(Recorder& recorder, RecordingSound& sound, const sound::TapeSettings& settings);
  bool SpeechCheck() override {
    tape_.SpeechCheck();
    return tape_.SpeechUsable();
  }
  void SpeechRelease() override { tape_.SpeechRelease(); }
  bool TapeLoad(const QString& folderText, const QString& routeNumber) override {
    tape_.TapeLoad(folderText, routeNumber);
    return tape_.TapeLoaded();
  }
  void TapeNext() override { tape_.TapeNext(); }
  void TapeBack() override { tape_.TapeBack(); }
  void TapeStop() override { tape_.TapeStop(); }
  void TapeAdjust() override {}
  qint32 TapePos() const override { return tape_.TapePos(); }
  qint16 TapeStepFlag(qint32 index) const override { return tape_.TapeStepFlag(index); }
  qint32 TapeCount() const { return tape_.TapeCount(); }

 private:
  void SetTapeGroupEnabled(bool) override {}
  void SetTapeGroupCaption(const QString&) override {}
  void SetTapeButtonEnabled(Button, bool) override {}
  QWidget* TapeDialogOwner() override { return nullptr; }

  sound::M_Tape tape_;
};

class Recorder {
 public:
  Recorder(const RecordingPlan& plan, VideoWriter* writer, std::function<void(double)> progress)
      : plan_(plan), writer_(writer), progress_(std::move(progress)) {}

  RecordingResult Run();

  // The sound player's and the speech's side.
  void PlaySound(const QString& fileName, const QString& alias, bool sync, int waitMs);
  void PlaceSpeech(const Pcm& pcm);
  platform::EventClock& clock() { return clock_; }

 private:
  void Film(qint64 from, qint64 to);
  void UsersTurn();
  void NextAction();
  void StopShown();
  void End();
  bool AtLastStop() const;
  bool TapeAsksFor(qint16 flag) const;

  RecordingPlan plan_;
  VideoWriter* writer_;
  std::function<void(double)> progress_;
  RecordingClock clock_;
  SoundLibrary sounds_;
  TrackMixer mixer_;
  QCryptographicHash digest_{QCryptographicHash::Sha256};
  qint64 framesFilmed_ = 0;
  qint64 trackFramesPushed_ = 0;
  bool writeFailed_ = false;
  double lastProgress_ = -1;

  std::unique_ptr<panel::Simulator> simulator_;
  std::unique_ptr<RecordingTape> tape_;
  bool waitingForStop_ = true;
  bool ended_ = false;
  qint64 nextDue_ = 0;
  qint64 speechEnd_ = 0;
  qint64 passesAtShow_ = 0;
  int stopsShown_ = 0;
  int announcements_ = 0;
};

void RecordingSound::SndPlay(const QString& fileName, const QString& alias, qint16 sync,
                             qint16 waitMs) {
  // The sound player's own checks: a missing file or one of no known kind plays nothing.
  if (fileName.isEmpty() || !QFileInfo(fileName).isFile() ||
      sound::DeviceTypeText(fileName).isEmpty()) {
    return;
  }
  recorder_.PlaySound(fileName, alias, sync != 0, waitMs);
}

void RecordingSpeech::Speak(const QString& text,
                            const QList<tape_file::ReadingOverride>& readings) {
  engine_->Speak(text, readings);
  engine_->WaitUntilSilent(120000);
  const QList<sound::gstreamer::CaptureSink::Capture> captures = capture_->Captures();
  if (captures.isEmpty()) return;
  recorder_.PlaceSpeech(PcmFromMono(captures.last().samples, sound::gstreamer::CaptureSink::kRate));
}

RecordingTape::RecordingTape(Recorder& recorder, RecordingSound& sound,
                             const sound::TapeSettings& settings)
    : tape_(
          {.view = *this, .sound = sound, .settings = settings},
          [&recorder]() -> std::unique_ptr<sound::SpeechEngine> {
            auto capture = std::make_shared<sound::gstreamer::CaptureSink>(false);
            auto engine =
                sound::EspeakSpeechEngine::Create(capture, sound::DefaultVoiceSettingsPath());
            if (engine == nullptr) return nullptr;
            return std::make_unique<RecordingSpeech>(recorder, std::move(engine), capture);
          },
          [] { return ZoD4Ori::GetOsInfo(); }) {}

void Recorder::PlaySound(const QString& fileName, const QString& alias, bool sync, int waitMs) {
  const std::shared_ptr<const Pcm> pcm = sounds_.Get(fileName);
  if (pcm != nullptr && plan_.audio) {
    mixer_.Place(alias, pcm, TrackFrameAt(clock_.MonotonicNanoseconds()));
  }
  if (!sync) {
    clock_.Sleep(0);
    return;
  }
  const qint64 length = pcm != nullptr ? pcm->frames() * kNanosecondsPerSecond / kTrackRate : 0;
  clock_.Advance(length);
  clock_.Sleep(std::max(0, waitMs));
}

void Recorder::PlaceSpeech(const Pcm& pcm) {
  ++announcements_;
  const qint64 now = clock_.MonotonicNanoseconds();
  speechEnd_ = now + pcm.frames() * kNanosecondsPerSecond / kTrackRate;
  if (plan_.audio) {
    mixer_.Place(QStringLiteral("speech"), std::make_shared<const Pcm>(pcm), TrackFrameAt(now));
  }
}

void Recorder::Film(qint64 from, qint64 to) {
  if (ended_) return;
  // Frame k is shown at k / fps: the frames of [from, to) all show the panel as it is now.
  const auto frameAt = [this](qint64 ns) {
    return qint64((__int128(ns) * plan_.fps + kNanosecondsPerSecond - 1) / kNanosecondsPerSecond);
  };
  const qint64 first = frameAt(from);
  const qint64 last = frameAt(to);
  if (writer_ != nullptr && plan_.audio) {
    // Nothing is placed while time passes, so the track up to `to` is final.
    const qint64 trackEnd = TrackFrameAt(to);
    if (trackEnd > trackFramesPushed_) {
      writeFailed_ |= !writer_->PushAudio(mixer_.Mix(trackFramesPushed_, trackEnd));
      trackFramesPushed_ = trackEnd;
    }
  }
  if (last <= first) return;
  const QImage frame =
      simulator_->panelWindow().grab().toImage().convertToFormat(QImage::Format_RGB32);
  // The digest runs over each frame's own checksum; a picture shown for several frames is
  // summed once.
  const QByteArray checksum = QCryptographicHash::hash(
      QByteArrayView(reinterpret_cast<const char*>(frame.constBits()), frame.sizeInBytes()),
      QCryptographicHash::Sha256);
  for (qint64 k = first; k < last; ++k) digest_.addData(checksum);
  if (writer_ != nullptr) writeFailed_ |= !writer_->PushFrame(frame, int(last - first));
  framesFilmed_ += last - first;
  const double seconds = double(to) / kNanosecondsPerSecond;
  if (progress_ && seconds - lastProgress_ >= 1.0) {
    lastProgress_ = seconds;
    progress_(seconds);
  }
}

bool Recorder::AtLastStop() const {
  const fare::RouteState& route = simulator_->fareOperation().route();
  if (route.CurStop + 1 >= route.StopCount) return true;
  return plan_.stops > 0 && stopsShown_ >= plan_.stops;
}

bool Recorder::TapeAsksFor(qint16 flag) const {
  const panel::ControlPanelState& state = simulator_->controlPanelLogic().state();
  if (!state.tapeGroupEnabled || !state.tapeButtonsEnabled) return false;
  const qint32 next = tape_->TapePos() + 1;
  return next <= tape_->TapeCount() && tape_->TapeStepFlag(next) == flag;
}

void Recorder::StopShown() {
  waitingForStop_ = false;
  ++stopsShown_;
  const qint64 now = clock_.MonotonicNanoseconds();
  nextDue_ = now + qint64(plan_.holdSeconds * kNanosecondsPerSecond);
  passesAtShow_ = simulator_->panelWindow().ChimeiCtl()->PassesCompleted();
}

void Recorder::UsersTurn() {
  if (ended_ || waitingForStop_) return;
  const qint64 now = clock_.MonotonicNanoseconds();
  if (now < nextDue_ || now < speechEnd_) return;
  // A long name stays until its scroll has made one whole pass.
  const stopname::ChimeiCtl_A& strip = *simulator_->panelWindow().ChimeiCtl();
  if (strip.IsScrolling() && strip.PassesCompleted() <= passesAtShow_) return;
  NextAction();
}

void Recorder::NextAction() {
  panel::ControlPanelLogic& logic = simulator_->controlPanelLogic();
  if (AtLastStop()) {
    End();
    return;
  }
  // Announcements that do not step are read at the stop; one that steps is the step.
  if (TapeAsksFor(0)) {
    logic.TapeNextButton();
    nextDue_ = clock_.MonotonicNanoseconds();
    return;
  }
  waitingForStop_ = true;
  if (TapeAsksFor(1)) {
    logic.TapeNextButton();
  } else {
    logic.StepStop(1);
  }
}

void Recorder::End() {
  ended_ = true;
  // A scroll still running ends as a shorter name ends it; nothing is filmed any more.
  stopname::ChimeiCtl_A& strip = *simulator_->panelWindow().ChimeiCtl();
  if (strip.IsScrolling()) strip.SetChimei(QStringLiteral(" "));
}

RecordingResult Recorder::Run() {
  RecordingResult result;
  platform::SetDefaultEventClock(&clock_);
  {
    panel::SimulatorMode mode{true, false, &clock_};
    mode.scrollWithoutDisplay = true;
    simulator_ = std::make_unique<panel::Simulator>(mode);
    panel::OptionsTapeSettings tapeSettings(simulator_->options());
    RecordingSound sound(*this);
    tape_ = std::make_unique<RecordingTape>(*this, sound, tapeSettings);
    simulator_->SetSoundPlayer(&sound);
    simulator_->SetTapeDeck(tape_.get());
    std::unique_ptr<panel::SettingsHost> settingsHost;
    if (!plan_.settingsFile.isEmpty()) {
      settingsHost = std::make_unique<panel::SettingsHost>(
          *simulator_, settings::SettingsLocation{},
          [&result](const QString& text) { result.messages << text; });
      settingsHost->SetFileToLoad(plan_.settingsFile);
    }
    simulator_->Start();
    simulator_->options().FareDataDir = plan_.dataDir;
    simulator_->panelWindow().SetZoom(plan_.scale);
    QObject::connect(&simulator_->events(), &panel::SimulatorEvents::stopShown,
                     [this](int) { StopShown(); });
    clock_.advanced = [this](qint64 from, qint64 to) { Film(from, to); };
    clock_.eventPass = [this] { UsersTurn(); };

    // The route as typed on the keypad, then "リセット"; every later step is taken in the
    // program's own event passes, as a user's press would be.
    panel::ControlPanelLogic& logic = simulator_->controlPanelLogic();
    logic.PressKey(panel::kKeyRoute);
    for (QChar digit : plan_.route) logic.PressKey(digit.digitValue());
    logic.PressKey(panel::kKeySection);
    for (QChar digit : plan_.section) logic.PressKey(digit.digitValue());
    logic.Reset(1);
    if (stopsShown_ == 0) {
      result.error = QStringLiteral("the route was not set");
    } else {
      // Between the program's own passes the user's turn comes once a frame.
      const qint64 frame = kNanosecondsPerSecond / plan_.fps;
      while (!ended_) {
        const qint64 now = clock_.MonotonicNanoseconds();
        const qint64 due = std::max(nextDue_, speechEnd_);
        clock_.Advance(due > now ? due - now : frame);
        UsersTurn();
      }
    }
    result.frames = framesFilmed_;
    result.seconds = double(framesFilmed_) / plan_.fps;
    if (writer_ != nullptr && plan_.audio) {
      // The track ends with the last frame.
      const qint64 trackEnd = framesFilmed_ * kTrackRate / plan_.fps;
      if (trackEnd > trackFramesPushed_) {
        writeFailed_ |= !writer_->PushAudio(mixer_.Mix(trackFramesPushed_, trackEnd));
      }
    }
    result.messages << simulator_->messages();
    result.stopsShown = stopsShown_;
    result.announcements = announcements_;
    clock_.advanced = nullptr;
    clock_.eventPass = nullptr;
    // The settings host leaves the simulator before the simulator goes.
    settingsHost.reset();
    simulator_.reset();
    tape_.reset();
  }
  platform::SetDefaultEventClock(nullptr);
  result.frameDigest = digest_.result().toHex();
  if (writeFailed_ && result.error.isEmpty()) result.error = QStringLiteral("the encoder stopped");
  result.ok = result.error.isEmpty();
  return result;
}

}  // namespace

RecordingResult RecordRoute(const RecordingPlan& plan, VideoWriter* writer,
                            const std::function<void(double seconds)>& progress) {
  Recorder recorder(plan, writer, progress);
  return recorder.Run();
}

}  // namespace faretool
