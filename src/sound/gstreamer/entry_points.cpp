// The library's entry points: the layer's objects made with the system output when no sink is
// given.
#include "entry_points.h"

#include "pcm_stream.h"

namespace sound::gstreamer {
namespace {

std::shared_ptr<AudioSink> SinkOrSystem(const std::shared_ptr<AudioSink>& sink) {
  return sink ? sink : SystemAudioSink();
}

// Holds the sink for as long as the stream plays into it.
class PcmStreamOutput final : public PcmOutput {
 public:
  PcmStreamOutput(std::shared_ptr<AudioSink> sink, int sampleRate)
      : sink_(std::move(sink)), stream_(*sink_, sampleRate) {}
  bool ok() const { return stream_.ok(); }
  bool Push(const qint16* samples, int count, const std::atomic<bool>* cancel) override {
    return stream_.Push(samples, count, cancel);
  }
  void Finish() override { stream_.Finish(); }
  bool WaitUntilPlayed(const std::atomic<bool>& cancel) override {
    return stream_.WaitUntilPlayed(cancel);
  }

 private:
  std::shared_ptr<AudioSink> sink_;
  PcmStream stream_;
};

}  // namespace
}  // namespace sound::gstreamer

extern "C" {

sound::gstreamer::MciPort* srm_sound_create_mci(
    const std::shared_ptr<sound::gstreamer::AudioSink>& sink,
    const std::function<void()>& waitHook) {
  auto* mci = new sound::gstreamer::GstMci(sound::gstreamer::SinkOrSystem(sink));
  mci->SetWaitHook(waitHook);
  return mci;
}

sound::gstreamer::PcmOutput* srm_sound_open_pcm_stream(
    const std::shared_ptr<sound::gstreamer::AudioSink>& sink, int sampleRate) {
  auto stream = std::make_unique<sound::gstreamer::PcmStreamOutput>(
      sound::gstreamer::SinkOrSystem(sink), sampleRate);
  return stream->ok() ? stream.release() : nullptr;
}
}
