// GStreamer start-up and the output sinks: the system's, one from a description, and the capture.
#include "audio_sink.h"

#include <gst/app/gstappsink.h>
#include <gst/gst.h>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>

namespace sound {

// Starts GStreamer once per process and makes the output elements that pipelines play into. Each
// described sink parses its text into a new bin on every CreateElement call, which also starts
// GStreamer if needed. The capturing sink ends its bin in an appsink whose callback appends the
// samples to an entry reserved for that bin; the readers take the same mutex, so they may run
// while sound is arriving.
bool EnsureGstreamer() {
  // gst_init once: after gst_deinit it can never start again, so it is never called.
  static const bool started = [] {
    GError* error = nullptr;
    const bool ok = gst_init_check(nullptr, nullptr, &error);
    if (error) g_error_free(error);
    // MIDI goes through the FluidSynth decoder with the General MIDI soundfont; the other MIDI
    // decoder needs patch files that are not installed.
    if (ok) {
      if (GstElementFactory* other = gst_element_factory_find("wildmididec")) {
        gst_plugin_feature_set_rank(GST_PLUGIN_FEATURE(other), GST_RANK_NONE);
        gst_object_unref(other);
      }
    }
    // A failed start is kept as well: later calls return false without trying again.
    return ok;
  }();
  return started;
}

namespace {

GstElement* ElementFromDescription(const QString& description) {
  if (!EnsureGstreamer()) return nullptr;
  GError* error = nullptr;
  // TRUE gives the bin ghost pads for its unlinked pads, so a whole chain links like one element.
  GstElement* bin = gst_parse_bin_from_description(description.toUtf8().constData(), TRUE, &error);
  // The parser can report an error and still return a partial bin, which is dropped here.
  if (error) {
    g_error_free(error);
    if (bin) gst_object_unref(bin);
    return nullptr;
  }
  return bin;
}

class DescribedSink final : public AudioSink {
 public:
  explicit DescribedSink(QString description) : description_(std::move(description)) {}
  GstElement* CreateElement() override { return ElementFromDescription(description_); }

 private:
  QString description_;
};

}  // namespace

std::shared_ptr<AudioSink> SystemAudioSink() {
  return std::make_shared<DescribedSink>(QStringLiteral("autoaudiosink"));
}

std::shared_ptr<AudioSink> SinkFromDescription(const QString& description) {
  return std::make_shared<DescribedSink>(description);
}

int CaptureSink::Capture::peak() const {
  int peak = 0;
  // Widened before abs because −32768 becomes 32768, which a qint16 cannot hold.
  for (qint16 s : samples) peak = std::max(peak, std::abs(int(s)));
  return peak;
}

struct CaptureSink::Shared {
  mutable std::mutex mutex;
  mutable std::condition_variable arrived;
  QList<Capture> captures;
};

std::shared_ptr<CaptureSink::Shared> CaptureSink::MakeShared() {
  return std::make_shared<Shared>();
}

namespace {

// Holds an index, not a pointer, because appending to the list can move its entries.
struct SinkContext {
  std::shared_ptr<void> keepAlive;
  void* shared;
  qsizetype index;
};

}  // namespace

GstElement* CaptureSink::CreateElement() {
  // With sync=true samples arrive at the pace of the clock, otherwise as fast as the pipeline
  // yields them.
  const QString description =
      QStringLiteral(
          "audioconvert ! audioresample ! audio/x-raw,format=S16LE,channels=1,rate=%1 ! "
          "appsink name=capture sync=%2")
          .arg(kRate)
          .arg(realTime_ ? QStringLiteral("true") : QStringLiteral("false"));
  GstElement* bin = ElementFromDescription(description);
  if (!bin) return nullptr;
  GstElement* appsink = gst_bin_get_by_name(GST_BIN(bin), "capture");
  qsizetype index;
  {
    std::lock_guard lock(shared_->mutex);
    // Size and append share one lock, so entries follow the order of creation and no two bins get
    // the same one.
    index = shared_->captures.size();
    shared_->captures.append(Capture{});
  }
  auto* context = new SinkContext{shared_, shared_.get(), index};
  GstAppSinkCallbacks callbacks{};
  callbacks.new_sample = [](GstAppSink* sink, gpointer data) -> GstFlowReturn {
    auto* ctx = static_cast<SinkContext*>(data);
    auto* shared = static_cast<Shared*>(ctx->shared);
    GstSample* sample = gst_app_sink_pull_sample(sink);
    if (!sample) return GST_FLOW_OK;
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    GstMapInfo map;
    if (buffer && gst_buffer_map(buffer, &map, GST_MAP_READ)) {
      const auto now = Clock::now();
      std::lock_guard lock(shared->mutex);
      Capture& capture = shared->captures[ctx->index];
      // A negative timestamp marks an entry without samples; a buffer lacking a time stores 0,
      // which still ends the wait.
      if (capture.firstTimestampNs < 0) {
        capture.firstTimestampNs =
            GST_BUFFER_PTS_IS_VALID(buffer) ? qint64(GST_BUFFER_PTS(buffer)) : 0;
        capture.firstArrival = now;
      }
      capture.lastArrival = now;
      const auto* samples = reinterpret_cast<const qint16*>(map.data);
      // Bytes to 16-bit samples: 4096 bytes add 2048. They are copied before the unmap ends access
      // to them.
      capture.samples.insert(capture.samples.end(), samples, samples + map.size / 2);
      gst_buffer_unmap(buffer, &map);
      shared->arrived.notify_all();
    }
    gst_sample_unref(sample);
    return GST_FLOW_OK;
  };
  // GStreamer runs the deleter when it drops the callbacks, releasing the context's hold on the
  // store.
  gst_app_sink_set_callbacks(GST_APP_SINK(appsink), &callbacks, context,
                             [](gpointer data) { delete static_cast<SinkContext*>(data); });
  gst_object_unref(appsink);
  return bin;
}

QList<CaptureSink::Capture> CaptureSink::Captures() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->captures;
}

bool CaptureSink::WaitForFirstBuffer(int index, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(shared_->mutex);
  // An index not yet created is waited for too; false means the timeout passed first.
  return shared_->arrived.wait_for(lock, timeout, [&] {
    return index < shared_->captures.size() && shared_->captures[index].firstTimestampNs >= 0;
  });
}

}  // namespace sound
