// A stream of 16-bit mono samples played through the sound layer's output, as speech is.
#pragma once

#include <QtGlobal>
#include <atomic>

#include "audio_sink.h"

typedef struct _GstElement GstElement;

namespace sound::gstreamer {

class PcmStream {
 public:
  // Builds the pipeline into `sink` and starts it; ok() tells whether that worked.
  PcmStream(AudioSink& sink, int sampleRate);
  ~PcmStream();
  PcmStream(const PcmStream&) = delete;
  PcmStream& operator=(const PcmStream&) = delete;

  bool ok() const { return pipeline_ != nullptr; }

  // Queues the samples, first waiting while half a second of sound is still queued; false when
  // `cancel` was set or the output stopped taking sound meanwhile, and nothing was queued.
  bool Push(const qint16* samples, int count, const std::atomic<bool>* cancel = nullptr);
  // No more samples: the stream plays out what it holds.
  void Finish();
  // Waits until everything pushed has been played, `cancel` is set or the output fails. True when
  // the sound played to its end.
  bool WaitUntilPlayed(const std::atomic<bool>& cancel);

 private:
  GstElement* pipeline_ = nullptr;
  GstElement* source_ = nullptr;
  quint64 samplesPushed_ = 0;
  int sampleRate_;
};

}  // namespace sound::gstreamer
