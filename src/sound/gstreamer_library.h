// The GStreamer side of the sound layer as the program reaches it: a library of this build opened
// with dlopen when the first sound or speech needs it, so that the program starts without loading
// GStreamer.
#pragma once

// The declarations only: nothing here links the library.
#include <QString>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "sound/gstreamer/entry_points.h"

namespace sound {

struct GstreamerFunctions {
  decltype(&::srm_sound_create_mci) createMci;
  decltype(&::srm_sound_open_pcm_stream) openPcmStream;
};

// Loads the library at `path` and resolves every entry point, or says in `error` why it cannot.
std::optional<GstreamerFunctions> LoadGstreamer(const QString& path, QString* error);

// The library's file as the build placed it: beside the programs in the build tree for a program
// run from there, else installed in lib/srm-84 under the program's tree.
QString GstreamerLibraryPath();

// The library at one path, loaded on first use and kept open for the rest of the process, since
// the objects it made and GStreamer itself live on; used from any thread.
class GstreamerLibrary {
 public:
  explicit GstreamerLibrary(QString path) : path_(std::move(path)) {}

  // The entry points, the library loaded at the first call; nullptr, with `error` saying why,
  // when it cannot be loaded (then and at every later call).
  const GstreamerFunctions* Load(QString* error = nullptr);

  // A command layer that loads the library at its first "open" and plays into `sink`, or into the
  // system output when it is null. While the library cannot be loaded, "open" fails with
  // mcierr::kCannotLoadDriver and every other command with mcierr::kInvalidDeviceName. The library
  // must outlive it.
  std::unique_ptr<gstreamer::MciPort> CreateMci(std::shared_ptr<gstreamer::AudioSink> sink,
                                                std::function<void()> waitHook = {});

  // A started stream into `sink`, or into the system output when it is null; nullptr when the
  // library cannot be loaded or the stream cannot start.
  std::unique_ptr<gstreamer::PcmOutput> OpenPcmStream(
      const std::shared_ptr<gstreamer::AudioSink>& sink, int sampleRate);

 private:
  const QString path_;
  std::mutex mutex_;
  bool tried_ = false;
  std::optional<GstreamerFunctions> functions_;
  QString error_;
};

// The library of this program at GstreamerLibraryPath(), one for the whole process.
std::shared_ptr<GstreamerLibrary> ProgramGstreamerLibrary();

}  // namespace sound
