// Opening the GStreamer side of the sound layer on first use, and the command layer that waits for
// its first "open" to do so.
#include "gstreamer_library.h"

#include "platform/log_categories.h"
#include "platform/program_files.h"
#include "shared_library.h"

namespace sound {

// Opens the GStreamer library at run time and hands out its two entry points; unless both resolve,
// there are none. GstreamerLibrary::Load does this once under a mutex and keeps the outcome, and
// both the command layer and OpenPcmStream get their functions through it. MciOnFirstOpen puts the
// load off until an "open" arrives, then passes that command and the later ones to the real
// player.
std::optional<GstreamerFunctions> LoadGstreamer(const QString& path, QString* error) {
  GstreamerFunctions f{};
  const bool loaded = LoadFunctions(path, error, [&](const auto& resolve) {
    return resolve("srm_sound_create_mci", f.createMci) &&
           resolve("srm_sound_open_pcm_stream", f.openPcmStream);
  });
  return loaded ? std::optional(f) : std::nullopt;
}

QString GstreamerLibraryPath() {
  return platform::ProgramFilePath(QStringLiteral(SRM_GSTREAMER_LIBRARY_INSTALLED),
                                   QStringLiteral(SRM_GSTREAMER_LIBRARY_BUILT));
}

const GstreamerFunctions* GstreamerLibrary::Load(QString* error) {
  std::lock_guard lock(mutex_);
  if (!tried_) {
    // Set whatever the outcome, so a failed load is neither tried nor logged again; later callers
    // get the stored error_.
    tried_ = true;
    functions_ = LoadGstreamer(path_, &error_);
    if (!functions_) qCWarning(platform::lcSound) << "sounds cannot play:" << error_;
  }
  if (!functions_ && error) *error = error_;
  // The pointer leads into functions_, which does not change after the first attempt, so it stays
  // good after the lock is released, for as long as this object lives.
  return functions_ ? &*functions_ : nullptr;
}

namespace {

// Before the first "open" no alias is open, so every other command is answered without a player.
class MciOnFirstOpen final : public gstreamer::MciPort {
 public:
  MciOnFirstOpen(GstreamerLibrary& library, std::shared_ptr<gstreamer::AudioSink> sink,
                 std::function<void()> waitHook)
      : library_(library), sink_(std::move(sink)), waitHook_(std::move(waitHook)) {}

  quint32 mciSendString(const QString& command) override {
    if (!mci_) {
      // simplified() trims the ends and joins runs of blanks, so "  OPEN  a.wav" gives "OPEN",
      // which the comparison takes in either case.
      const QString verb = command.simplified().section(QLatin1Char(' '), 0, 0);
      if (verb.compare(QLatin1String("open"), Qt::CaseInsensitive) != 0) {
        return gstreamer::mcierr::kInvalidDeviceName;
      }
      const GstreamerFunctions* functions = library_.Load();
      if (!functions) return gstreamer::mcierr::kCannotLoadDriver;
      // mci_ takes ownership of the new player. After a failed load it stays null, so a later
      // "open" comes back here and fails with the same code.
      mci_.reset(functions->createMci(sink_, waitHook_));
    }
    return mci_->mciSendString(command);
  }

 private:
  GstreamerLibrary& library_;
  std::shared_ptr<gstreamer::AudioSink> sink_;
  std::function<void()> waitHook_;
  std::unique_ptr<gstreamer::MciPort> mci_;
};

}  // namespace

std::unique_ptr<gstreamer::MciPort> GstreamerLibrary::CreateMci(
    std::shared_ptr<gstreamer::AudioSink> sink, std::function<void()> waitHook) {
  return std::make_unique<MciOnFirstOpen>(*this, std::move(sink), std::move(waitHook));
}

std::unique_ptr<gstreamer::PcmOutput> GstreamerLibrary::OpenPcmStream(
    const std::shared_ptr<gstreamer::AudioSink>& sink, int sampleRate) {
  const GstreamerFunctions* functions = Load();
  return std::unique_ptr<gstreamer::PcmOutput>(
      functions ? functions->openPcmStream(sink, sampleRate) : nullptr);
}

std::shared_ptr<GstreamerLibrary> ProgramGstreamerLibrary() {
  // A local static is initialised once even when several threads make the first call together.
  static const auto library = std::make_shared<GstreamerLibrary>(GstreamerLibraryPath());
  return library;
}

}  // namespace sound
