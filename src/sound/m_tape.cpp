// Loading, stepping and speaking the announcement tape.
#include "m_tape.h"

namespace sound {
namespace {

// The system on which the speech engine is not offered.
bool SpeechNotOffered(const M_Tape::OsInfo& osInfo) {
  // Without an osInfo function speech counts as offered.
  return osInfo && osInfo() == QLatin1String("Windows Vista");
}

const QString kUsable = QStringLiteral("音合使用可");
const QString kUnusable = QStringLiteral("音合使用不可");

// In the order the buttons are enabled after a load.
constexpr TapeView::Button kTapeButtons[] = {TapeView::Button::Next, TapeView::Button::Back,
                                             TapeView::Button::Stop, TapeView::Button::Adjust};

}  // namespace

M_Tape::M_Tape(TapePorts ports, SpeechFactory createSpeech, OsInfo osInfo,
               std::function<bool()> speechInstalled)
    : view_(ports.view),
      sound_(ports.sound),
      settings_(ports.settings),
      createSpeech_(std::move(createSpeech)),
      osInfo_(std::move(osInfo)),
      speechInstalled_(std::move(speechInstalled)) {
  // The group opens disabled and unusable; only a successful load enables the buttons.
  view_.SetTapeGroupEnabled(false);
  view_.SetTapeGroupCaption(kUnusable);
  for (auto button : kTapeButtons) view_.SetTapeButtonEnabled(button, false);
}

M_Tape::~M_Tape() = default;

void M_Tape::TapeLoad(const QString& folderText, const QString& routeNumber) {
  // Returns before anything is changed, so records, position and loaded_ stay as they were.
  if (SpeechNotOffered(osInfo_)) return;
  const QString path = tape_file::TapeFilePath(folderText, routeNumber);
  const tape_file::TapeFileContents contents =
      path.isEmpty()
          ? tape_file::TapeFileContents{0,
                                        {},
                                        platform::WholeFileError(path, QStringLiteral("no route"))}
          : tape_file::ReadTapeFileAt(path);
  loaded_ = contents.ok();
  if (!contents.ok()) {
    // The previous route's records go, so no button or later release can speak them.
    table_.clear();
    readings_.clear();
    count_ = 0;
    position_ = 0;
    view_.SetTapeGroupEnabled(false);
    for (auto button : kTapeButtons) view_.SetTapeButtonEnabled(button, false);
    return;
  }
  table_ = contents.records;
  // count_ is taken from the file's line count and not from the size of table_, which is why
  // Record() checks an index against both.
  count_ = contents.lineCount;
  // A reading file that is missing or malformed leaves the dictionary's readings.
  const tape_file::ReadingFileContents readings =
      tape_file::ReadReadingFileAt(tape_file::ReadingFilePath(folderText, routeNumber));
  readings_ = readings.ok() ? readings.overrides : QList<ReadingOverride>();
  // This is the one place that enables the buttons, so SpeechCheck has to find speech usable
  // before the load. Otherwise the tape is loaded but the group is left as it was.
  if (speechUsable_ == -1) {
    view_.SetTapeGroupEnabled(true);
    for (auto button : kTapeButtons) view_.SetTapeButtonEnabled(button, true);
  }
  // Zero stands before the first record, so the first TapeNext lands on record 1.
  position_ = 0;
}

const TapeRecord* M_Tape::Record(qint32 index) const {
  // Indexes count from 1: index 1 is table_[0], and 0 or anything past the end gives null. The
  // pointer leads into table_ and must not be kept across a TapeLoad.
  if (index < 1 || index > count_ || index > table_.size()) return nullptr;
  return &table_[index - 1];
}

qint16 M_Tape::TapeStepFlag(qint32 index) const {
  const TapeRecord* record = Record(index);
  // No record reads as 0, which TapeController does not take for a stop.
  return record ? record->stepFlag : 0;
}

qint16 M_Tape::TapeSoundFlag(qint32 index) const {
  const TapeRecord* record = Record(index);
  return record ? record->soundFlag : 0;
}

void M_Tape::TapeNext() {
  ++position_;
  // On a tape of 3 records at position 3, the step to 4 is taken back to 3 and neither sound nor
  // speech follows. An empty tape returns to 0 the same way.
  if (position_ > count_) {
    position_ = count_;
    return;
  }
  // The record's own flag picks the sound when the settings say so, otherwise one sound serves
  // every record; an empty name plays nothing before the speech.
  const QString sound = settings_.TapeSoundByFlag()
                            ? settings_.TapeSoundByValue(TapeSoundFlag(position_))
                            : settings_.TapeSound();
  if (!sound.isEmpty()) {
    sound_.SndPlay(sound, QStringLiteral("S3"), settings_.TapeSoundSync() ? -1 : 0, 0);
  }
  TapeSpeak(position_);
}

void M_Tape::TapeBack() {
  --position_;
  // A step back from record 1, or from 0 just after a load, ends on 1 without sound or speech.
  if (position_ < 1) {
    position_ = 1;
    return;
  }
  const QString sound = settings_.TapeSoundByValue(TapeSoundFlag(position_));
  if (!sound.isEmpty()) {
    sound_.SndPlay(sound, QStringLiteral("S2"), settings_.TapeSoundSync() ? -1 : 0, 0);
  }
  TapeSpeak(position_);
}

void M_Tape::TapeSpeak(qint32 index) {
  const TapeRecord* record = Record(index);
  if (!record) return;
  SpeechEngine* speech = Speech();
  if (!speech) return;
  // The stop comes first so that the new record takes the place of one still being spoken.
  speech->Stop();
  speech->Speak(record->text, readings_);
  if (speech->State() == -1) speech->Stop();
}

void M_Tape::TapeStop() {
  // Uses speech_ directly and not Speech(), so a stop never starts the engine.
  if (speech_) speech_->Stop();
}

void M_Tape::TapeAdjust() {
  if (SpeechEngine* speech = Speech()) {
    speech->ShowAdjustDialog(view_.TapeDialogOwner(), QStringLiteral("音声の調節"));
  }
}

SpeechEngine* M_Tape::Speech() {
  if (speechStartPending_) {
    // Cleared before the factory runs, so a start that fails is not repeated at each use; only
    // another SpeechCheck can set it again.
    speechStartPending_ = false;
    if (createSpeech_) TakeSpeech(createSpeech_());
    // Covers both a factory that returned nothing and an engine that TakeSpeech dropped because it
    // had already failed.
    if (!speech_) ShowSpeechUsable(false);
  }
  return speech_.get();
}

void M_Tape::TakeSpeech(std::unique_ptr<SpeechEngine> engine) {
  speech_ = std::move(engine);
  if (!speech_) return;
  SpeechEngine* taken = speech_.get();
  // With speechEvents_ as the receiver, a failure signalled from the worker is queued to the
  // thread that made this object, where the view may be touched. `taken` is only compared, never
  // followed, since the engine may be gone when the call arrives.
  QObject::connect(taken, &SpeechEngine::startFailed, &speechEvents_, [this, taken] {
    if (speech_.get() != taken) return;  // released or replaced since
    speech_.reset();
    ShowSpeechUsable(false);
  });
  // The worker may have failed before the connection above was made, so its signal went unheard.
  if (taken->State() == -1) speech_.reset();
}

void M_Tape::ShowSpeechUsable(bool usable) {
  // Usable is stored as -1 and unusable as 0, the values that TapeLoad and SpeechUsable() test.
  speechUsable_ = usable ? -1 : 0;
  if (usable) {
    view_.SetTapeGroupEnabled(true);
    view_.SetTapeGroupCaption(kUsable);
  } else {
    view_.SetTapeGroupCaption(kUnusable);
    view_.SetTapeGroupEnabled(false);
  }
}

void M_Tape::SpeechCheck() {
  const bool offered = !SpeechNotOffered(osInfo_) && createSpeech_;
  if (offered && speechInstalled_) {
    // What is installed answers; the engine and its libraries start when first spoken with.
    speechStartPending_ = speechInstalled_();
    // The group shows usable on the installed answer alone; if the engine later fails to start,
    // Speech() or the startFailed handler turns it back.
    ShowSpeechUsable(speechStartPending_);
    return;
  }
  if (offered) TakeSpeech(createSpeech_());
  ShowSpeechUsable(speech_ != nullptr);
}

// Leaves speechUsable_ and speechStartPending_ alone: an engine not yet started can still start at
// its first use, while one released here returns only through another SpeechCheck.
void M_Tape::SpeechRelease() { speech_.reset(); }

void TapeController::OnNext() {
  tape_.TapeNext();
  // The flag is read after the step, so it belongs to the record now reached, or to the same one
  // when the tape was at its end. The callback gets 1 for forward and 0 for back.
  if (tape_.TapeStepFlag(tape_.TapePos()) == 1 && stepStop_) stepStop_(1);
}

void TapeController::OnBack() {
  tape_.TapeBack();
  if (tape_.TapeStepFlag(tape_.TapePos()) == 1 && stepStop_) stepStop_(0);
}

void TapeController::OnDisplayClear(bool pressedIn) {
  if (pressedIn) {
    // Only the group is switched; the buttons keep the state that the last load gave them.
    view_.SetTapeGroupEnabled(false);
  } else if (tape_.SpeechUsable() && tape_.TapeLoaded()) {
    view_.SetTapeGroupEnabled(true);
  }
}

}  // namespace sound
