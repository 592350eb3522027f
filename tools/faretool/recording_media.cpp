// Decoding, mixing and encoding for faretool record, on GStreamer's app source and sink.
#include "recording_media.h"

#include <gst/app/gstappsink.h>
#include <gst/app/gstappsrc.h>
#include <gst/gst.h>

#include <QFileInfo>
#include <algorithm>
#include <cstring>

#include "sound/gstreamer/audio_sink.h"

namespace faretool {
namespace {

// Brings sound into one track format, mixes it, and encodes pictures and track into a WebM or MP4
// file. DecodeSoundFile and PcmFromMono both yield interleaved 16-bit stereo at the track's rate,
// so TrackMixer can add voices sample by sample and PushAudio can hand the sum on unconverted. A
// VideoWriter is used in the order Open, pushes, Finish. Its timestamps come from counts of what
// has been pushed and not from a clock, so the speed of recording does not affect the video's
// timing.
const char kTrackCaps[] = "audio/x-raw,format=S16LE,layout=interleaved,rate=48000,channels=2";

// The text of an error message on the bus, or "" for none (or for the end of the stream).
QString BusError(GstElement* pipeline, GstClockTime timeout) {
  GstBus* bus = gst_element_get_bus(pipeline);
  // A timeout of 0 looks only at messages already waiting, while GST_CLOCK_TIME_NONE blocks until
  // one arrives. The end of the stream is in the filter so that a blocking call also returns after
  // a run without errors.
  GstMessage* message =
      gst_bus_timed_pop_filtered(bus, timeout, GstMessageType(GST_MESSAGE_ERROR | GST_MESSAGE_EOS));
  QString text;
  if (message != nullptr && GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR) {
    GError* error = nullptr;
    gst_message_parse_error(message, &error, nullptr);
    text = QString::fromUtf8(error != nullptr ? error->message : "unknown error");
    g_clear_error(&error);
  }
  if (message != nullptr) gst_message_unref(message);
  gst_object_unref(bus);
  return text;
}

GstElement* ParsePipeline(const char* description, QString* error) {
  GError* parseError = nullptr;
  GstElement* pipeline = gst_parse_launch(description, &parseError);
  // gst_parse_launch can report an error and still return a partly built pipeline. That counts as
  // failure here, so the partial pipeline is released; on success the caller owns the result.
  if (parseError != nullptr) {
    if (error != nullptr) *error = QString::fromUtf8(parseError->message);
    g_clear_error(&parseError);
    if (pipeline != nullptr) gst_object_unref(pipeline);
    return nullptr;
  }
  return pipeline;
}

}  // namespace

std::optional<Pcm> DecodeSoundFile(const QString& path, QString* error) {
  if (!sound::gstreamer::EnsureGstreamer()) {
    if (error != nullptr) *error = QStringLiteral("GStreamer does not start");
    return std::nullopt;
  }
  // The file's name goes in as a property, never into the description.
  const QByteArray description =
      QByteArrayLiteral("filesrc name=source ! decodebin ! audioconvert ! audioresample ! ") +
      kTrackCaps + " ! appsink name=sink sync=false";
  // With sync=false in the description the sink does not wait for playing time, so the file is
  // decoded as fast as the machine allows.
  GstElement* pipeline = ParsePipeline(description.constData(), error);
  if (pipeline == nullptr) return std::nullopt;
  GstElement* source = gst_bin_get_by_name(GST_BIN(pipeline), "source");
  g_object_set(source, "location", QFileInfo(path).absoluteFilePath().toLocal8Bit().constData(),
               nullptr);
  gst_object_unref(source);
  GstElement* sink = gst_bin_get_by_name(GST_BIN(pipeline), "sink");
  gst_element_set_state(pipeline, GST_STATE_PLAYING);
  Pcm pcm;
  // Pulling blocks until a sample is ready and gives null both at the end of the stream and after
  // an error, so the loop alone cannot tell which it was; the bus is asked afterwards.
  while (GstSample* sample = gst_app_sink_pull_sample(GST_APP_SINK(sink))) {
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    GstMapInfo map;
    if (buffer != nullptr && gst_buffer_map(buffer, &map, GST_MAP_READ)) {
      const auto* samples = reinterpret_cast<const qint16*>(map.data);
      // map.size counts bytes, so it is divided down to samples, left and right taking turns.
      pcm.samples.insert(pcm.samples.end(), samples, samples + map.size / sizeof(qint16));
      gst_buffer_unmap(buffer, &map);
    }
    gst_sample_unref(sample);
  }
  const QString failure = BusError(pipeline, 0);
  // GStreamer wants an element back in the NULL state before its last reference goes, so this
  // comes before the unrefs.
  gst_element_set_state(pipeline, GST_STATE_NULL);
  gst_object_unref(sink);
  gst_object_unref(pipeline);
  // An error discards what was decoded up to then, so a caller gets the whole sound or none. A
  // stream that ends without a single sample is a failure too.
  if (!failure.isEmpty() || pcm.samples.empty()) {
    if (error != nullptr) *error = failure.isEmpty() ? QStringLiteral("no sound in it") : failure;
    return std::nullopt;
  }
  return pcm;
}

Pcm PcmFromMono(const std::vector<qint16>& mono, int rate) {
  Pcm pcm;
  if (mono.empty() || rate <= 0) return pcm;
  // Widened to 64 bits before multiplying, as a long sound times the track rate would overflow 32
  // bits. At 48000, 100 samples of 24000 Hz make 200 frames.
  const qint64 frames = qint64(mono.size()) * kTrackRate / rate;
  pcm.samples.resize(size_t(frames) * kTrackChannels);
  for (qint64 i = 0; i < frames; ++i) {
    // Linear between the two nearest source samples.
    const double at = double(i) * rate / kTrackRate;
    const size_t left = std::min(size_t(at), mono.size() - 1);
    // Both indexes stop at the last sample, so frames past it repeat it. With 24000 Hz input,
    // frame 3 lies at 1.5: between samples of 100 and 400 it becomes 250, and if the sound has
    // just two samples it takes the second.
    const size_t right = std::min(left + 1, mono.size() - 1);
    const double part = at - double(left);
    const auto value = qint16(mono[left] + (mono[right] - mono[left]) * part);
    pcm.samples[size_t(i) * 2] = value;
    pcm.samples[size_t(i) * 2 + 1] = value;
  }
  return pcm;
}

// A new voice on a named channel cuts off whatever still sounds there: one running from frame 0 to
// 96000 ends at 48000 when the next is placed at 48000. Voices with an empty channel name overlap
// freely. `pcm` must not be null.
void TrackMixer::Place(const QString& channel, std::shared_ptr<const Pcm> pcm, qint64 startFrame) {
  if (!channel.isEmpty()) {
    for (Voice& voice : voices_) {
      if (voice.channel == channel && voice.end > startFrame) voice.end = startFrame;
    }
  }
  // Worked out before the push, which moves `pcm` away.
  const qint64 end = startFrame + pcm->frames();
  voices_.push_back({channel, std::move(pcm), startFrame, end});
}

// Returns the frames from `from` up to but not including `to`, silent where no voice sounds. Calls
// must move forward in time, because voices ending by `to` are dropped and would be missing from
// an earlier stretch asked for later.
std::vector<qint16> TrackMixer::Mix(qint64 from, qint64 to) {
  // Sums are kept in 32 bits and limited at the end: voices of 30000 and 10000 add up to 40000 and
  // come out as 32767, where 16 bits would wrap to a negative value.
  std::vector<qint32> sum(size_t(std::max<qint64>(0, to - from)) * kTrackChannels, 0);
  for (const Voice& voice : voices_) {
    const qint64 begin = std::max(from, voice.start);
    const qint64 end = std::min(to, voice.end);
    for (qint64 frame = begin; frame < end; ++frame) {
      // Positions count from the voice's own start on one side and from `from` on the other. For a
      // voice starting at 1000 and a stretch from 1100, frame 1200 reads at sample 400 and adds at
      // sample 200.
      const size_t source = size_t(frame - voice.start) * kTrackChannels;
      const size_t target = size_t(frame - from) * kTrackChannels;
      for (int c = 0; c < kTrackChannels; ++c)
        sum[target + size_t(c)] += voice.pcm->samples[source + size_t(c)];
    }
  }
  // Voices that have ended are not looked at again.
  std::erase_if(voices_, [to](const Voice& voice) { return voice.end <= to; });
  std::vector<qint16> mixed(sum.size());
  std::transform(sum.begin(), sum.end(), mixed.begin(),
                 [](qint32 value) { return qint16(std::clamp(value, -32768, 32767)); });
  return mixed;
}

// Owns one reference to the pipeline and one to each app source. Both counters are in frames, and
// framesPushed counts frame times, so a picture held for 5 frames adds 5.
struct VideoWriter::Pipeline {
  GstElement* pipeline = nullptr;
  GstElement* video = nullptr;
  GstElement* audio = nullptr;
  QSize size;
  int fps = 30;
  quint64 framesPushed = 0;
  quint64 audioFramesPushed = 0;

  // Copes with a pipeline that Open left half built, hence the null checks. Streaming is stopped
  // first, then the sources are released, and the pipeline last.
  ~Pipeline() {
    if (pipeline != nullptr) gst_element_set_state(pipeline, GST_STATE_NULL);
    if (video != nullptr) gst_object_unref(video);
    if (audio != nullptr) gst_object_unref(audio);
    if (pipeline != nullptr) gst_object_unref(pipeline);
  }
};

// Judges by the last suffix in any case: "Route.MP4" is MP4, while "a.webm.bak" gives nullopt.
std::optional<VideoWriter::Container> VideoWriter::ContainerFor(const QString& path) {
  const QString suffix = QFileInfo(path).suffix().toLower();
  if (suffix == QLatin1String("webm")) return Container::WebM;
  if (suffix == QLatin1String("mp4")) return Container::Mp4;
  return std::nullopt;
}

VideoWriter::VideoWriter(std::unique_ptr<Pipeline> pipeline) : pipeline_(std::move(pipeline)) {}
// Defined here because unique_ptr can delete a Pipeline only where the type is complete.
VideoWriter::~VideoWriter() = default;

std::unique_ptr<VideoWriter> VideoWriter::Open(const QString& path, Container container, QSize size,
                                               int fps, bool withAudio, QString* error) {
  if (!sound::gstreamer::EnsureGstreamer()) {
    if (error != nullptr) *error = QStringLiteral("GStreamer does not start");
    return nullptr;
  }
  const bool webm = container == Container::WebM;
  // block=true makes a push wait once the source holds max-bytes, which bounds memory when the
  // encoder is slower than the recorder. The queues before the muxer have all limits off, so one
  // stream can run ahead while the muxer waits for the other.
  QByteArray description =
      QByteArrayLiteral("appsrc name=video format=time block=true max-bytes=16000000 caps=") +
      "video/x-raw,format=BGRx,width=" + QByteArray::number(size.width()) +
      ",height=" + QByteArray::number(size.height()) + ",framerate=" + QByteArray::number(fps) +
      "/1 ! videoconvert ! video/x-raw,format=I420 ! " +
      (webm ? "vp8enc deadline=1 cpu-used=16 threads=1 end-usage=vbr "
              "target-bitrate=4000000 keyframe-max-dist=150"
            : "x264enc speed-preset=veryfast tune=zerolatency threads=4 key-int-max=150 ! "
              "video/x-h264,profile=high ! h264parse") +
      " ! queue max-size-time=0 max-size-buffers=0 max-size-bytes=0 ! " +
      (webm ? "webmmux" : "mp4mux") + " name=mux ! filesink name=sink";
  // The closing "mux." links this second branch to the muxer named in the first, so the name must
  // stay the same in both.
  if (withAudio) {
    description +=
        QByteArrayLiteral(" appsrc name=audio format=time block=true max-bytes=64000000 caps=") +
        kTrackCaps + " ! audioconvert ! " +
        (webm ? "opusenc bitrate=128000" : "avenc_aac bitrate=160000") +
        " ! queue max-size-time=0 max-size-buffers=0 max-size-bytes=0 ! mux.";
  }
  auto pipeline = std::make_unique<Pipeline>();
  pipeline->pipeline = ParsePipeline(description.constData(), error);
  if (pipeline->pipeline == nullptr) return nullptr;
  pipeline->size = size;
  pipeline->fps = fps;
  pipeline->video = gst_bin_get_by_name(GST_BIN(pipeline->pipeline), "video");
  if (withAudio) pipeline->audio = gst_bin_get_by_name(GST_BIN(pipeline->pipeline), "audio");
  GstElement* sink = gst_bin_get_by_name(GST_BIN(pipeline->pipeline), "sink");
  // Set as a property, so spaces or an exclamation mark in the path are not read as pipeline
  // syntax.
  g_object_set(sink, "location", path.toLocal8Bit().constData(), nullptr);
  gst_object_unref(sink);
  if (gst_element_set_state(pipeline->pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
    const QString why = BusError(pipeline->pipeline, 0);
    if (error != nullptr) *error = why.isEmpty() ? QStringLiteral("cannot start") : why;
    return nullptr;
  }
  return std::unique_ptr<VideoWriter>(new VideoWriter(std::move(pipeline)));
}

bool VideoWriter::PushFrame(const QImage& frame, int frames) {
  Pipeline& p = *pipeline_;
  // The source's caps promise BGRx at the opened size, which matches the bytes of Format_RGB32 on
  // a little-endian machine. Any other picture would be misread, so it is refused.
  if (frame.size() != p.size || frame.format() != QImage::Format_RGB32) return false;
  const gsize rowBytes = gsize(p.size.width()) * 4;
  GstBuffer* buffer = gst_buffer_new_allocate(nullptr, rowBytes * gsize(p.size.height()), nullptr);
  GstMapInfo map;
  gst_buffer_map(buffer, &map, GST_MAP_WRITE);
  // Copied row by row, as a QImage may keep more bytes per line than the picture needs.
  for (int y = 0; y < p.size.height(); ++y) {
    std::memcpy(map.data + rowBytes * gsize(y), frame.constScanLine(y), rowBytes);
  }
  gst_buffer_unmap(buffer, &map);
  // A picture that stays for several frame times is one buffer that lasts that long: the
  // encoders spend nothing on the frames that repeat it.
  const GstClockTime start = gst_util_uint64_scale(p.framesPushed, GST_SECOND, guint64(p.fps));
  p.framesPushed += quint64(std::max(frames, 1));
  GST_BUFFER_PTS(buffer) = start;
  GST_BUFFER_DURATION(buffer) =
      gst_util_uint64_scale(p.framesPushed, GST_SECOND, guint64(p.fps)) - start;
  // The push takes over the buffer even when it fails, so there is no unref here.
  return gst_app_src_push_buffer(GST_APP_SRC(p.video), buffer) == GST_FLOW_OK;
}

bool VideoWriter::PushAudio(const std::vector<qint16>& samples) {
  Pipeline& p = *pipeline_;
  // Without a sound track the samples are dropped and the call succeeds, so a caller need not ask
  // whether there is one.
  if (p.audio == nullptr || samples.empty()) return true;
  const gsize bytes = samples.size() * sizeof(qint16);
  GstBuffer* buffer = gst_buffer_new_allocate(nullptr, bytes, nullptr);
  gst_buffer_fill(buffer, 0, samples.data(), bytes);
  // One frame is a sample for each channel: 1600 samples are 800 frames, one sixtieth of a second
  // at 48000.
  const quint64 frames = samples.size() / kTrackChannels;
  GST_BUFFER_PTS(buffer) = gst_util_uint64_scale(p.audioFramesPushed, GST_SECOND, kTrackRate);
  GST_BUFFER_DURATION(buffer) = gst_util_uint64_scale(frames, GST_SECOND, kTrackRate);
  p.audioFramesPushed += frames;
  return gst_app_src_push_buffer(GST_APP_SRC(p.audio), buffer) == GST_FLOW_OK;
}

bool VideoWriter::Finish(QString* error) {
  Pipeline& p = *pipeline_;
  // Both sources must be ended, since the muxer completes the file only when each of its inputs
  // has finished. The wait below has no time limit and lasts until the file's end is written or an
  // error arrives; nothing may be pushed after this.
  gst_app_src_end_of_stream(GST_APP_SRC(p.video));
  if (p.audio != nullptr) gst_app_src_end_of_stream(GST_APP_SRC(p.audio));
  const QString failure = BusError(p.pipeline, GST_CLOCK_TIME_NONE);
  gst_element_set_state(p.pipeline, GST_STATE_NULL);
  if (!failure.isEmpty()) {
    if (error != nullptr) *error = failure;
    return false;
  }
  return true;
}

}  // namespace faretool
