// The audio output of every pipeline the sound layer builds: the system's device, or a sink that a
// test or a tool injects (a fake that keeps real-time pace, a capture that records what arrives).
#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>
#include <chrono>
#include <memory>
#include <mutex>
#include <vector>

typedef struct _GstElement GstElement;

namespace sound {

// Starts GStreamer once for the whole process; false when it cannot start.
bool EnsureGstreamer();

// Makes the output element of one new pipeline. A factory that cannot make one (no audio device)
// returns nullptr and the pipeline plays silently into a fake sink at real-time pace.
class AudioSink {
 public:
  virtual ~AudioSink() = default;
  virtual GstElement* CreateElement() = 0;

  // An output kept for many sounds is told where each begins: ReserveSound on the interface
  // thread when the sound is opened, in the order of opening, and SoundBegins on the thread that
  // feeds `element`, after the sound before has stopped and before the first sample of this one.
  virtual qint64 ReserveSound() { return -1; }
  virtual void SoundBegins(GstElement* element, qint64 reserved) {
    (void)element;
    (void)reserved;
  }
};

// The audio output of this run, tried once in this order and then kept: the desktop's sound
// server, ALSA, or none (sounds and speech then play silently at their own pace).
enum class AudioOutput { SoundServer, Alsa, Silent };
AudioOutput SystemAudioOutput();

// Pipelines into the output of this run.
std::shared_ptr<AudioSink> SystemAudioSink();

// Any sink written as a GStreamer bin description, such as "fakesink sync=true".
std::shared_ptr<AudioSink> SinkFromDescription(const QString& description);

// Records what each pipeline delivers, as 16-bit mono samples at `kRate`.
class CaptureSink : public AudioSink {
 public:
  static constexpr int kRate = 22050;
  using Clock = std::chrono::steady_clock;

  struct Capture {
    std::vector<qint16> samples;
    qint64 firstTimestampNs = -1;  // stream time of the first buffer
    Clock::time_point firstArrival{};
    Clock::time_point lastArrival{};
    int peak() const;
    double seconds() const { return double(samples.size()) / kRate; }
  };

  // `realTime`: the sink keeps the sound's pace, as a device does; otherwise it takes buffers as
  // fast as they come.
  explicit CaptureSink(bool realTime = true) : realTime_(realTime) {}

  GstElement* CreateElement() override;

  qint64 ReserveSound() override;
  void SoundBegins(GstElement* element, qint64 reserved) override;

  // A copy of the captures so far: one per sound, in the order the sounds were opened (an
  // element told of no sound makes one when its first sample arrives).
  QList<Capture> Captures() const;
  // Blocks until pipeline `index` has delivered a buffer or the time is up.
  bool WaitForFirstBuffer(int index, std::chrono::milliseconds timeout) const;

 private:
  struct Shared;
  struct Context;
  bool realTime_;
  std::shared_ptr<Shared> shared_ = MakeShared();
  static std::shared_ptr<Shared> MakeShared();
};

}  // namespace sound
