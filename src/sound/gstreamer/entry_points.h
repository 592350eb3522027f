// The way into this library for a program that opens it with dlopen: C functions resolved by name,
// each making one object of the layer behind an interface whose calls need no symbol of the
// library.
#pragma once

#include <QtGlobal>
#include <atomic>
#include <functional>
#include <memory>

#include "audio_sink.h"
#include "mci.h"

namespace sound::gstreamer {

// A stream of 16-bit mono samples into an output, as speech plays: PcmStream behind an interface.
class PcmOutput {
 public:
  virtual ~PcmOutput() = default;
  // As PcmStream's.
  virtual bool Push(const qint16* samples, int count, const std::atomic<bool>* cancel) = 0;
  virtual void Finish() = 0;
  virtual bool WaitUntilPlayed(const std::atomic<bool>& cancel) = 0;
};

}  // namespace sound::gstreamer

extern "C" {
// The command layer over GStreamer playing into `sink`, or into this run's system output when it
// is null; `waitHook` runs while a "play ... wait" blocks. The caller owns the result.
sound::gstreamer::MciPort* srm_sound_create_mci(
    const std::shared_ptr<sound::gstreamer::AudioSink>& sink,
    const std::function<void()>& waitHook);
// A started stream into `sink`, or into the system output when it is null; nullptr when it cannot
// start. The caller owns the result.
sound::gstreamer::PcmOutput* srm_sound_open_pcm_stream(
    const std::shared_ptr<sound::gstreamer::AudioSink>& sink, int sampleRate);
}
