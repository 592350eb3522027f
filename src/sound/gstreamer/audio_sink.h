// The audio output of every pipeline the sound layer builds: the system's device, or a sink that a
// test or a tool injects (a fake that keeps real-time pace, a capture that records what arrives).
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <chrono>
#include <memory>
#include <mutex>
#include <vector>

typedef struct _GstElement GstElement;

namespace sound::gstreamer {

// The plugins GStreamer loads: the sound layer's own (its chains' parsers and decoders, the
// outputs, the core elements), each when an element of it is first asked for, or every installed
// plugin through the system's registry, for a tool that builds elements of its own choosing.
enum class GstreamerPlugins { SoundChains, Installed };
// Takes effect when GStreamer starts: call it before anything plays, records or speaks.
void SetGstreamerPlugins(GstreamerPlugins plugins);
// Where the sound layer's plugin files are: the folder beside the GStreamer library, unless a
// test sets a folder of its own before the first sound.
QByteArray InstalledGstreamerPluginFolder();
void SetGstreamerPluginFolder(const QByteArray& folder);
// The names of the plugins loaded into this process so far, sorted.
QStringList LoadedGstreamerPlugins();

// Starts GStreamer once for the whole process; false when it cannot start.
bool EnsureGstreamer();

// Whether an element of `factory` can be made, its plugin loaded if need be; and one made.
bool HaveGstElement(const char* factory);
GstElement* MakeGstElement(const char* factory);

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

}  // namespace sound::gstreamer
