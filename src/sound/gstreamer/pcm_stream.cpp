// Samples pushed into an appsrc that feeds the chosen audio output.
#include "pcm_stream.h"

#include <gst/app/gstappsrc.h>
#include <gst/gst.h>

#include <chrono>
#include <thread>

namespace sound::gstreamer {

// Plays 16-bit mono samples through a pipeline of appsrc, converter, resampler and the output the
// sink supplies. The constructor sets pipeline_ only once everything is linked and started, and
// the other methods test that pointer before they touch GStreamer. Push holds the producer back
// and stamps each buffer, Finish marks the end, and WaitUntilPlayed listens for that end on the
// bus, so without a Finish before it the wait runs to its time limit. samplesPushed_ ties them
// together: it gives each buffer its start time and the wait its length.
PcmStream::PcmStream(AudioSink& sink, int sampleRate) : sampleRate_(sampleRate) {
  if (!EnsureGstreamer()) return;
  GstElement* pipeline = gst_pipeline_new(nullptr);
  GstElement* source = MakeGstElement("appsrc");
  GstElement* convert = MakeGstElement("audioconvert");
  GstElement* resample = MakeGstElement("audioresample");
  GstElement* output = sink.CreateElement();
  if (!output) output = gst_parse_bin_from_description("fakesink sync=true", TRUE, nullptr);
  if (!pipeline || !source || !convert || !resample || !output) {
    for (GstElement* e : {pipeline, source, convert, resample, output}) {
      // New elements carry a floating reference and no bin owns these yet; ref_sink claims that
      // reference so that the unref releases it.
      if (e) gst_object_unref(gst_object_ref_sink(e));
    }
    return;
  }
  GstCaps* caps = gst_caps_new_simple("audio/x-raw", "format", G_TYPE_STRING, "S16LE", "rate",
                                      G_TYPE_INT, sampleRate, "channels", G_TYPE_INT, 1, "layout",
                                      G_TYPE_STRING, "interleaved", nullptr);
  g_object_set(source, "caps", caps, "format", GST_FORMAT_TIME, "is-live", FALSE, nullptr);
  gst_caps_unref(caps);
  gst_bin_add_many(GST_BIN(pipeline), source, convert, resample, output, nullptr);
  if (!gst_element_link_many(source, convert, resample, output, nullptr) ||
      gst_element_set_state(pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
    // The bin owns the four elements by now, so dropping the pipeline frees them too, but
    // GStreamer wants it in the NULL state first.
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(pipeline);
    return;
  }
  pipeline_ = pipeline;
  source_ = source;
}

PcmStream::~PcmStream() {
  if (!pipeline_) return;
  gst_element_set_state(pipeline_, GST_STATE_NULL);
  gst_object_unref(pipeline_);
}

bool PcmStream::Push(const qint16* samples, int count, const std::atomic<bool>* cancel) {
  // An empty push succeeds on a working stream and fails on one that never started.
  if (!pipeline_ || count <= 0) return pipeline_ != nullptr;
  // The producer waits while half a second of sound is queued, so a long text never piles up
  // in memory; an output that takes nothing for the stall limit ends the stream.
  const guint64 limit = guint64(sampleRate_) * sizeof(qint16) / 2;
  auto lastDrain = std::chrono::steady_clock::now();
  guint64 queued = gst_app_src_get_current_level_bytes(GST_APP_SRC(source_));
  // At 24000 Hz the limit is 24000 bytes, half a second at two bytes a sample. The level is tested
  // before the new samples are added, so one large push may still exceed it.
  while (queued > limit) {
    if (cancel && cancel->load()) return false;
    if (std::chrono::steady_clock::now() - lastDrain > std::chrono::seconds(3)) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const guint64 now = gst_app_src_get_current_level_bytes(GST_APP_SRC(source_));
    // Each fall of the level restarts the three seconds, so a slow output may take longer in all
    // as long as it keeps draining.
    if (now < queued) lastDrain = std::chrono::steady_clock::now();
    queued = now;
  }
  const gsize bytes = gsize(count) * sizeof(qint16);
  GstBuffer* buffer = gst_buffer_new_allocate(nullptr, bytes, nullptr);
  gst_buffer_fill(buffer, 0, samples, bytes);
  // The start time comes from the total pushed so far, not from summed durations, so rounding does
  // not add up: after 11025 samples at 22050 Hz it is 0.5 s. It must be taken before
  // samplesPushed_ grows.
  GST_BUFFER_PTS(buffer) = gst_util_uint64_scale(samplesPushed_, GST_SECOND, quint64(sampleRate_));
  GST_BUFFER_DURATION(buffer) =
      gst_util_uint64_scale(quint64(count), GST_SECOND, quint64(sampleRate_));
  samplesPushed_ += quint64(count);
  gst_app_src_push_buffer(GST_APP_SRC(source_), buffer);  // takes the buffer
  return true;
}

void PcmStream::Finish() {
  if (pipeline_) gst_app_src_end_of_stream(GST_APP_SRC(source_));
}

bool PcmStream::WaitUntilPlayed(const std::atomic<bool>& cancel) {
  if (!pipeline_) return false;
  GstBus* bus = gst_element_get_bus(pipeline_);
  // Longer than the sound by a margin, so that a stalled output cannot hold the speaker.
  const auto limit = std::chrono::steady_clock::now() +
                     std::chrono::milliseconds(samplesPushed_ * 1000 / quint64(sampleRate_)) +
                     std::chrono::seconds(5);
  bool played = false;
  // Short waits of 5 ms let `cancel` be noticed soon. With 48000 samples pushed at 24000 Hz the
  // limit is 2 s plus 5 s from this call; reaching it returns false.
  while (!cancel.load() && std::chrono::steady_clock::now() < limit) {
    GstMessage* message = gst_bus_timed_pop_filtered(
        bus, 5 * GST_MSECOND, GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
    if (!message) continue;
    played = GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS;
    gst_message_unref(message);
    break;
  }
  gst_object_unref(bus);
  return played;
}

}  // namespace sound::gstreamer
