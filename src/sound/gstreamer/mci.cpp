// The command-string parser and its GStreamer player: a pipeline per alias kept from sound to
// sound and run by a thread of its own, fed from the sounds kept decoded or from a decoder of the
// checked file that the layer builds itself from the parser and decoder of the device type.
#include "mci.h"

#include <fcntl.h>
#include <gst/app/gstappsink.h>
#include <gst/app/gstappsrc.h>
#include <gst/gst.h>
#include <malloc.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/file_open.h"
#include "platform/program_files.h"
#include "sound_content/sound_content.h"

namespace sound::gstreamer {

using sound_content::ContentOfDeviceType;
using sound_content::kSoundCheckBytes;
using sound_content::SniffSoundContent;
using sound_content::SoundContent;
using sound_content::WaveFormatTag;
using sound_content::WaveLayout;

namespace {

// Splits at blanks; a word that starts with a double quote runs to the next one.
quint32 SplitWords(const QString& command, QStringList& words) {
  qsizetype i = 0;
  const qsizetype n = command.size();
  while (i < n) {
    while (i < n && command[i].isSpace()) ++i;
    if (i >= n) break;
    if (command[i] == QLatin1Char('"')) {
      const qsizetype close = command.indexOf(QLatin1Char('"'), i + 1);
      if (close < 0) return mcierr::kNoClosingQuote;
      words << command.mid(i + 1, close - i - 1);
      i = close + 1;
    } else {
      const qsizetype start = i;
      while (i < n && !command[i].isSpace()) ++i;
      words << command.mid(start, i - start);
    }
  }
  return mcierr::kOk;
}

bool Is(const QString& word, const char* keyword) {
  return word.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0;
}

constexpr const char* kDeviceTypes[] = {"waveaudio", "mpegvideo", "sequencer"};

// A sound that stops making progress for this long is given up on, so a stalled output can never
// hold the program; a synchronous play also ends this long after the sound's own length.
constexpr auto kStallLimit = std::chrono::seconds(3);

QString SoundFontPath() {
  return QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                QStringLiteral("sounds/sf2/TimGM6mb.sf2"));
}

// The decoder after the WAV parser for each coding WAV files carry in practice; raw PCM and float
// need none, and any other coding is refused.
struct WaveCoding {
  int formatTag;
  const char* decoder;
};
constexpr WaveCoding kWaveCodings[] = {
    {1, nullptr},    {3, nullptr},     {6, "alawdec"},         {7, "mulawdec"},
    {2, "adpcmdec"}, {17, "adpcmdec"}, {85, "mpg123audiodec"},
};

// The parsers and decoders of each device type, in order; nothing else ever joins a pipeline.
// The parsers and decoders of a file, in order; nothing else ever joins a pipeline. Empty for a
// WAV coding the layer does not decode.
QList<const char*> DecodingChain(SoundContent content, QByteArrayView head) {
  switch (content) {
    case SoundContent::Wave: {
      const int tag = WaveFormatTag(head);
      for (const WaveCoding& coding : kWaveCodings) {
        if (coding.formatTag != tag) continue;
        if (!coding.decoder) return {"wavparse"};
        return {"wavparse", coding.decoder};
      }
      return {};
    }
    case SoundContent::MpegAudio:
      return {"mpegaudioparse", "mpg123audiodec"};
    case SoundContent::Midi:
      return {"midiparse", "fluiddec"};
    case SoundContent::Other:
      break;
  }
  return {};
}

// The layout of a WAV file the layer reads itself: plain PCM whose samples, made 16-bit, are few
// enough to keep. Other codings, and longer sounds, which stream, go through the parser.
std::optional<WaveLayout> PlainWave(QByteArrayView head, qint64 fileSize) {
  if (!head.startsWith("RIFF")) return std::nullopt;
  const WaveLayout layout = sound_content::ReadWaveLayout(head, fileSize);
  if (!sound_content::IsPlainPcm(layout) ||
      sound_content::PlainPcmSampleCount(layout) * qint64(sizeof(qint16)) > kMaxKeptSoundBytes) {
    return std::nullopt;
  }
  return layout;
}

// The samples of a plain PCM file, read from the checked descriptor a piece at a time. A file
// cut short since it was checked gives what it still holds.
std::shared_ptr<const DecodedSound> ReadPlainWave(int fd, const WaveLayout& layout) {
  auto sound = std::make_shared<DecodedSound>();
  sound->rate = int(layout.sampleRate);
  sound->channels = layout.channels;
  sound->samples.reserve(size_t(sound_content::PlainPcmSampleCount(layout)));
  std::vector<char> piece(64 * 1024);
  qint64 done = 0;
  while (done < layout.dataBytes) {
    const auto wanted = size_t(std::min<qint64>(qint64(piece.size()), layout.dataBytes - done));
    const ssize_t got = ::pread(fd, piece.data(), wanted, layout.dataOffset + done);
    if (got < 0 && errno == EINTR) continue;
    const qint64 whole = got > 0 ? got - got % layout.blockAlign : 0;
    if (whole == 0) break;
    sound_content::AppendPlainPcm(QByteArrayView(piece.data(), whole), layout, sound->samples);
    done += whole;
  }
  return sound;
}

// Makes an element of the chain; the MIDI synthesiser gets the General MIDI soundfont and a usable
// loudness.
GstElement* MakeChainElement(const char* factory) {
  GstElement* element = MakeGstElement(factory);
  if (element && g_strcmp0(factory, "fluiddec") == 0) {
    static const QByteArray soundFont = QFile::encodeName(SoundFontPath());
    if (!soundFont.isEmpty()) g_object_set(element, "soundfont", soundFont.constData(), nullptr);
    g_object_set(element, "synth-gain", 0.8, nullptr);
  }
  return element;
}

// The MIDI renderer beside the program: installed in libexec, or in the build tree for a program
// run from there; empty when there is none, and the synthesiser then runs in the program.
QByteArray MidiRendererPath() {
  static const QByteArray path = [] {
    const QFileInfo info(platform::ProgramFilePath(QStringLiteral(SRM_MIDI_RENDER_INSTALLED),
                                                   QStringLiteral("srm-midi-render")));
    return info.isFile() && info.isExecutable() ? QFile::encodeName(info.canonicalFilePath())
                                                : QByteArray();
  }();
  return path;
}

// A running renderer: the process and the read end of its output.
struct MidiRender {
  pid_t pid = -1;
  int output = -1;
};

// Starts the renderer on the checked MIDI file `fd`, given as its standard input.
MidiRender StartMidiRender(int fd) {
  const QByteArray program = MidiRendererPath();
  int pipe[2];
  if (program.isEmpty() || ::pipe2(pipe, O_CLOEXEC) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fd, 0);
  posix_spawn_file_actions_adddup2(&actions, pipe[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  QByteArray programArgument = program;
  QByteArray soundFont = QFile::encodeName(SoundFontPath());
  char* arguments[] = {programArgument.data(), soundFont.data(), nullptr};
  MidiRender render;
  const int spawned =
      posix_spawn(&render.pid, program.constData(), &actions, nullptr, arguments, environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipe[1]);
  if (spawned != 0) {
    ::close(pipe[0]);
    return {};
  }
  render.output = pipe[0];
  return render;
}

// The checked file: its first bytes, its identity, and a descriptor of the very file that was
// checked, from which it is decoded.
struct CheckedFile {
  quint32 rc = mcierr::kOk;
  QByteArray head;
  SoundIdentity identity;
  int fd = -1;
};

// Reads the first bytes of a regular file within the size a sound may have: a directory, a FIFO
// or a device is refused before it can block.
CheckedFile CheckSoundFile(const QString& path) {
  CheckedFile checked;
  const platform::OpenedFile opened = platform::OpenOutsideFile(path, kMaxSoundFileBytes);
  if (!opened.file) {
    checked.rc = opened.error.systemError == ENOENT ? mcierr::kFileNotFound : mcierr::kInvalidFile;
    return checked;
  }
  checked.head = opened.file->read(kSoundCheckBytes);
  // A file still being written is not a sound yet.
  struct stat after {};
  if (::fstat(opened.file->handle(), &after) != 0 || after.st_size != opened.size) {
    checked.rc = mcierr::kInvalidFile;
    return checked;
  }
  checked.identity =
      SoundIdentity{QFile::encodeName(QFileInfo(path).absoluteFilePath()), quint64(after.st_dev),
                    quint64(after.st_ino), after.st_size,
                    qint64(after.st_mtim.tv_sec) * 1000000000 + after.st_mtim.tv_nsec};
  checked.fd = ::fcntl(opened.file->handle(), F_DUPFD_CLOEXEC, 0);
  if (checked.fd < 0) checked.rc = mcierr::kInvalidFile;
  return checked;
}

}  // namespace

quint32 ParseMciCommand(const QString& command, MciCommand& parsed) {
  QStringList words;
  if (const quint32 rc = SplitWords(command, words)) return rc;
  if (words.isEmpty()) return mcierr::kUnrecognizedCommand;
  MciCommand result;
  const QString& verb = words[0];
  if (Is(verb, "open")) {
    result.verb = MciCommand::Verb::Open;
  } else if (Is(verb, "play")) {
    result.verb = MciCommand::Verb::Play;
  } else if (Is(verb, "stop")) {
    result.verb = MciCommand::Verb::Stop;
  } else if (Is(verb, "close")) {
    result.verb = MciCommand::Verb::Close;
  } else {
    return mcierr::kUnrecognizedCommand;
  }
  if (words.size() < 2) return mcierr::kMissingParameter;
  result.name = words[1];
  for (qsizetype i = 2; i < words.size(); ++i) {
    const QString& word = words[i];
    const bool hasValue = i + 1 < words.size();
    if (Is(word, "wait")) {
      result.wait = true;
    } else if (result.verb == MciCommand::Verb::Open && Is(word, "type")) {
      if (!hasValue) return mcierr::kMissingParameter;
      result.type = words[++i].toLower();
    } else if (result.verb == MciCommand::Verb::Open && Is(word, "alias")) {
      if (!hasValue) return mcierr::kMissingParameter;
      result.alias = words[++i];
    } else if (result.verb == MciCommand::Verb::Play && Is(word, "from")) {
      bool ok = false;
      result.fromMs = hasValue ? words[++i].toLongLong(&ok) : -1;
      if (!ok || result.fromMs < 0) return mcierr::kMissingParameter;
    } else {
      return mcierr::kUnrecognizedKeyword;
    }
  }
  parsed = result;
  return mcierr::kOk;
}

namespace {

using Observer = std::function<void(const QString&)>;

void Observe(const Observer& observer, GstElement* element) {
  if (!observer) return;
  GstElementFactory* factory = gst_element_get_factory(element);
  observer(factory ? QString::fromUtf8(GST_OBJECT_NAME(factory)) : QStringLiteral("bin"));
}

// Adds `elements` to `pipeline` and links them in order; false when one is missing or a link fails.
bool AddAndLink(GstElement* pipeline, const QList<GstElement*>& elements,
                const Observer& observer) {
  if (std::find(elements.begin(), elements.end(), nullptr) != elements.end()) {
    for (GstElement* element : elements) {
      if (element) gst_object_unref(gst_object_ref_sink(element));
    }
    return false;
  }
  for (GstElement* element : elements) gst_bin_add(GST_BIN(pipeline), element);
  for (GstElement* element : elements) Observe(observer, element);
  for (qsizetype i = 0; i + 1 < elements.size(); ++i) {
    if (!gst_element_link(elements[i], elements[i + 1])) return false;
  }
  return true;
}

std::atomic<int> liveDecoders{0};

// Where the channel pulls the samples of a sound it plays while decoding it: interleaved 16-bit
// PCM, a sample at a time, without waiting.
class PcmSource {
 public:
  PcmSource() { ++liveDecoders; }
  virtual ~PcmSource() { --liveDecoders; }
  PcmSource(const PcmSource&) = delete;
  PcmSource& operator=(const PcmSource&) = delete;

  enum class Pulled { Sample, Nothing, End, Failed };
  // The next sample, without waiting for one.
  virtual Pulled Pull(GstSample*& sample) = 0;
  // How often the channel looks in for samples when it is not woken.
  virtual std::chrono::milliseconds LookInterval() const = 0;
};

// One file decoded to interleaved 16-bit PCM by the fixed chain of its type: the file's
// descriptor, a queue, the parser and decoder, a converter and an appsink that holds only a few
// buffers, so a long file is read no faster than it plays.
class PcmDecoder final : public PcmSource {
 public:
  // `wake` is called from the decoder's threads when a sample, the end or an error is there to
  // be taken.
  static std::unique_ptr<PcmDecoder> Start(int fd, const QList<const char*>& chain,
                                           const Observer& observer, std::function<void()> wake) {
    auto decoder = std::unique_ptr<PcmDecoder>(new PcmDecoder);
    decoder->wake_ = std::move(wake);
    decoder->pipeline_ = GST_ELEMENT(gst_object_ref_sink(gst_pipeline_new(nullptr)));
    GstElement* source = MakeGstElement("fdsrc");
    if (source) g_object_set(source, "fd", fd, nullptr);
    // The parser reads what the queue hands it, never the file's size or places in it: a file
    // that changes while it is read ends the stream rather than trips the parser.
    QList<GstElement*> elements{source, MakeGstElement("queue")};
    for (const char* factory : chain) elements << MakeChainElement(factory);
    GstElement* convert = MakeGstElement("audioconvert");
    GstElement* out = MakeGstElement("appsink");
    elements << convert << out;
    if (!AddAndLink(decoder->pipeline_, elements, observer)) return nullptr;
    GstCaps* caps = gst_caps_new_simple("audio/x-raw", "format", G_TYPE_STRING, "S16LE", "layout",
                                        G_TYPE_STRING, "interleaved", nullptr);
    g_object_set(out, "caps", caps, "sync", FALSE, "max-buffers", 8u, "drop", FALSE, nullptr);
    gst_caps_unref(caps);
    decoder->out_ = GST_APP_SINK(gst_object_ref(out));
    GstAppSinkCallbacks callbacks{};
    callbacks.new_sample = [](GstAppSink*, gpointer data) -> GstFlowReturn {
      static_cast<PcmDecoder*>(data)->wake_();
      return GST_FLOW_OK;
    };
    callbacks.eos = [](GstAppSink*, gpointer data) { static_cast<PcmDecoder*>(data)->wake_(); };
    gst_app_sink_set_callbacks(decoder->out_, &callbacks, decoder.get(), nullptr);
    GstBus* bus = gst_element_get_bus(decoder->pipeline_);
    gst_bus_set_sync_handler(bus, OnMessage, decoder.get(), nullptr);
    gst_object_unref(bus);
    if (gst_element_set_state(decoder->pipeline_, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
      return nullptr;
    }
    return decoder;
  }

  ~PcmDecoder() override {
    if (pipeline_) gst_element_set_state(pipeline_, GST_STATE_NULL);
    if (out_) gst_object_unref(out_);
    if (pipeline_) gst_object_unref(pipeline_);
  }

  Pulled Pull(GstSample*& sample) override {
    sample = gst_app_sink_try_pull_sample(out_, 0);
    if (sample) return Pulled::Sample;
    if (failed_) return Pulled::Failed;
    return gst_app_sink_is_eos(out_) ? Pulled::End : Pulled::Nothing;
  }

  // The appsink wakes the channel; this is for good measure.
  std::chrono::milliseconds LookInterval() const override { return std::chrono::milliseconds(50); }

 private:
  PcmDecoder() = default;

  static GstBusSyncReply OnMessage(GstBus*, GstMessage* message, gpointer data) {
    if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR) {
      auto* decoder = static_cast<PcmDecoder*>(data);
      decoder->failed_ = true;
      decoder->wake_();
    }
    return GST_BUS_DROP;
  }

  GstElement* pipeline_ = nullptr;
  GstAppSink* out_ = nullptr;
  std::function<void()> wake_;
  std::atomic<bool> failed_{false};
};

GstCaps* PcmCaps(int rate, int channels);

// The samples of the MIDI renderer, read straight from its output, which holds them in the one
// format it writes: no element of GStreamer is needed to read them. Owns the process and the pipe.
class RenderedMidi final : public PcmSource {
 public:
  static constexpr int kRate = 44100;
  static constexpr int kChannels = 2;

  explicit RenderedMidi(MidiRender render) : render_(render), caps_(PcmCaps(kRate, kChannels)) {
    ::fcntl(render_.output, F_SETFL, ::fcntl(render_.output, F_GETFL) | O_NONBLOCK);
  }
  ~RenderedMidi() override {
    gst_caps_unref(caps_);
    ::close(render_.output);
    if (render_.pid > 0) {
      ::kill(render_.pid, SIGKILL);
      ::waitpid(render_.pid, nullptr, 0);
    }
  }

  Pulled Pull(GstSample*& sample) override {
    sample = nullptr;
    constexpr qsizetype kFrameBytes = kChannels * qsizetype(sizeof(qint16));
    char piece[16 * 1024];
    while (true) {
      const ssize_t got = ::read(render_.output, piece, sizeof piece);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return Pulled::Nothing;
      if (got <= 0) return got == 0 && Ended() ? Pulled::End : Pulled::Failed;
      // A read may end inside a frame; the rest of it comes with the next.
      partial_.append(piece, got);
      const qsizetype whole = partial_.size() - partial_.size() % kFrameBytes;
      if (whole == 0) continue;
      GstBuffer* buffer = gst_buffer_new_memdup(partial_.constData(), gsize(whole));
      partial_.remove(0, whole);
      sample = gst_sample_new(buffer, caps_, nullptr, nullptr);
      gst_buffer_unref(buffer);
      return Pulled::Sample;
    }
  }

  // Nothing wakes the channel when the renderer writes: it looks in often.
  std::chrono::milliseconds LookInterval() const override { return std::chrono::milliseconds(10); }

 private:
  // The output ends when the renderer exits; only a renderer that ended well rendered it all.
  bool Ended() {
    int status = 0;
    const pid_t ended = ::waitpid(render_.pid, &status, 0);
    render_.pid = -1;
    return ended > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

  MidiRender render_;
  GstCaps* caps_;
  QByteArray partial_;
};

GstCaps* PcmCaps(int rate, int channels) {
  return gst_caps_new_simple("audio/x-raw", "format", G_TYPE_STRING, "S16LE", "layout",
                             G_TYPE_STRING, "interleaved", "rate", G_TYPE_INT, rate, "channels",
                             G_TYPE_INT, channels, nullptr);
}

// Kept samples handed to GStreamer without a copy: the buffer holds the sound alive and its
// memory is read-only, so an element that would write into it gets a copy of its own.
GstBuffer* WrapKeptSamples(const std::shared_ptr<const DecodedSound>& sound, qint64 firstFrame,
                           qint64 frames) {
  auto* hold = new std::shared_ptr<const DecodedSound>(sound);
  const gsize frameBytes = gsize(sound->channels) * sizeof(qint16);
  return gst_buffer_new_wrapped_full(
      GST_MEMORY_FLAG_READONLY, const_cast<qint16*>(sound->samples.data()), gsize(sound->bytes()),
      gsize(firstFrame) * frameBytes, gsize(frames) * frameBytes, hold,
      [](gpointer data) { delete static_cast<std::shared_ptr<const DecodedSound>*>(data); });
}

// Queued ahead of the output while a file is decoded as it plays (about 0.4 s of CD audio).
constexpr guint64 kStreamAheadBytes = 64 * 1024;

}  // namespace

// What an open needs decoded: the checked file, its chain, or the kept sound of it.
struct SoundToLoad {
  ~SoundToLoad() {
    if (fd >= 0) ::close(fd);
  }
  SoundIdentity identity;
  int fd = -1;
  QList<const char*> chain;
  std::optional<WaveLayout> wave;  // of plain PCM, which the layer reads without a chain
  bool synthesiser = false;
  std::shared_ptr<const DecodedSound> kept;
  qint64 reserved = -1;  // the sink's mark of this sound
  quint64 load = 0;      // counts the opens of the channel
};

// The pipeline of one alias, kept from sound to sound: an appsrc, the converters, the volume and
// the output, or an appsrc and a fake sink while the channel plays silently. Everything GStreamer
// does for it happens on the channel's own thread, which takes commands from the interface thread
// in order; the interface thread only waits on what the channel reports.
struct GstMci::Channel {
  enum class Order { Load, Play, Pause, Unload };
  struct Command {
    Order order;
    std::shared_ptr<SoundToLoad> sound;  // Load
    quint64 play = 0;                    // Play: counts the plays asked for
    qint64 fromMs = -1;                  // Play
  };

  Channel(std::shared_ptr<AudioSink> sink, std::shared_ptr<SoundCache> cache, Observer observer)
      : sink_(std::move(sink)), cache_(std::move(cache)), observer_(std::move(observer)) {
    worker_ = std::thread([this] { Run(); });
  }
  ~Channel() {
    {
      std::lock_guard lock(mutex);
      quit_ = true;
    }
    changed.notify_all();
    worker_.join();
  }

  void Post(Command command) {
    {
      std::lock_guard lock(mutex);
      commands_.push_back(std::move(command));
    }
    changed.notify_all();
  }

  // Reported to the interface thread, under `mutex`.
  std::mutex mutex;
  std::condition_variable changed;
  quint64 started = 0;     // the play the channel carries out now
  quint64 ended = 0;       // the last play whose sound reached its end
  quint64 failedLoad = 0;  // the last open whose file could not be decoded
  qint64 lengthNs = -1;    // of the loaded sound, when known
  GstElement* pipeline = nullptr;

  // The interface thread's counts.
  quint64 loads = 0;
  quint64 plays = 0;

  // The playing position of the channel's pipeline, or -1.
  qint64 PositionNs() {
    GstElement* held = nullptr;
    {
      std::lock_guard lock(mutex);
      if (pipeline) held = GST_ELEMENT(gst_object_ref(pipeline));
    }
    if (!held) return -1;
    gint64 position = -1;
    if (!gst_element_query_position(held, GST_FORMAT_TIME, &position)) position = -1;
    gst_object_unref(held);
    return position;
  }

 private:
  void Run();
  void Carry(const Command& command);
  bool Build(bool silent);
  void Destroy();
  void SetState(GstState state);
  void RecoverOutput();
  void Load(const std::shared_ptr<SoundToLoad>& sound);
  void StartSound(qint64 fromMs);
  void PushKept(const std::shared_ptr<const DecodedSound>& kept, qint64 fromMs);
  void PushDecoded(GstSample* sample);
  void StopDecoder();
  void Feed();
  void FailLoad();
  void Wake();

  static GstBusSyncReply OnMessage(GstBus*, GstMessage* message, gpointer data);

  std::shared_ptr<AudioSink> sink_;
  std::shared_ptr<SoundCache> cache_;
  Observer observer_;
  std::thread worker_;
  std::deque<Command> commands_;  // under `mutex`
  bool quit_ = false;             // under `mutex`
  bool sinkFailed_ = false;       // under `mutex`, set from the streaming threads
  bool woken_ = false;            // under `mutex`: the decoder or the appsrc has news

  // The worker's own.
  GstElement* source_ = nullptr;
  GstElement* output_ = nullptr;
  bool silent_ = false;
  GstState target_ = GST_STATE_NULL;
  std::shared_ptr<SoundToLoad> sound_;
  std::unique_ptr<PcmSource> decoder_;
  std::shared_ptr<DecodedSound> collected_;  // what the decoder gave so far, while it may be kept
  bool played_ = false;                      // since the sound was loaded
  qint64 skipMs_ = 0;                        // of the decoded sound, for a play from a later place
  qint64 framesPushed_ = 0;
  int rate_ = 0;
  int channels_ = 0;
};

GstBusSyncReply GstMci::Channel::OnMessage(GstBus*, GstMessage* message, gpointer data) {
  auto* channel = static_cast<Channel*>(data);
  if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS) {
    {
      std::lock_guard lock(channel->mutex);
      channel->ended = channel->started;
    }
    channel->changed.notify_all();
  } else if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR) {
    {
      std::lock_guard lock(channel->mutex);
      GstObject* from = GST_MESSAGE_SRC(message);
      const bool fromOutput = channel->output_ && from &&
                              (from == GST_OBJECT(channel->output_) ||
                               gst_object_has_as_ancestor(from, GST_OBJECT(channel->output_)));
      if (fromOutput) {
        channel->sinkFailed_ = true;
      } else {
        channel->ended = channel->started;
      }
    }
    channel->changed.notify_all();
  }
  return GST_BUS_DROP;
}

bool GstMci::Channel::Build(bool silent) {
  GstElement* built = GST_ELEMENT(gst_object_ref_sink(gst_pipeline_new(nullptr)));
  GstElement* source = MakeGstElement("appsrc");
  GstElement* output = silent ? nullptr : sink_->CreateElement();
  if (!output) {
    output = gst_parse_bin_from_description("fakesink sync=true", TRUE, nullptr);
    silent = true;
  }
  if (output) gst_object_ref(output);
  // The fake sink takes any samples at their own pace, so a silent channel needs no converters.
  const bool linked = AddAndLink(built,
                                 silent ? QList<GstElement*>{source, output}
                                        : QList<GstElement*>{source, MakeGstElement("audioconvert"),
                                                             MakeGstElement("audioresample"),
                                                             MakeGstElement("volume"), output},
                                 observer_);
  if (!linked) {
    if (output) gst_object_unref(output);
    gst_object_unref(built);
    return false;
  }
  // A decoded file is fed while less than its share is queued: the appsrc asks for more once half
  // of it has gone. Kept sounds are pushed whole, which the appsrc takes without blocking.
  g_object_set(source, "format", GST_FORMAT_TIME, "is-live", FALSE, "block", FALSE, "max-bytes",
               guint64(kStreamAheadBytes), "min-percent", 50u, nullptr);
  GstAppSrcCallbacks callbacks{};
  callbacks.need_data = [](GstAppSrc*, guint, gpointer data) {
    static_cast<Channel*>(data)->Wake();
  };
  gst_app_src_set_callbacks(GST_APP_SRC(source), &callbacks, this, nullptr);
  GstBus* bus = gst_element_get_bus(built);
  gst_bus_set_sync_handler(bus, OnMessage, this, nullptr);
  gst_object_unref(bus);
  std::lock_guard lock(mutex);
  source_ = source;
  output_ = output;
  silent_ = silent;
  pipeline = built;
  return true;
}

void GstMci::Channel::Destroy() {
  GstElement* old = nullptr;
  GstElement* output = nullptr;
  {
    std::lock_guard lock(mutex);
    old = pipeline;
    output = output_;
    pipeline = nullptr;
  }
  if (!old) return;
  gst_element_set_state(old, GST_STATE_NULL);
  {
    std::lock_guard lock(mutex);
    source_ = nullptr;
    output_ = nullptr;
  }
  if (output) gst_object_unref(output);
  gst_object_unref(old);
}

void GstMci::Channel::SetState(GstState state) {
  target_ = state;
  GstElement* current = nullptr;
  {
    std::lock_guard lock(mutex);
    current = pipeline;
  }
  if (!current) return;
  // An output that cannot open makes the channel play silently from then on.
  if (gst_element_set_state(current, state) == GST_STATE_CHANGE_FAILURE) {
    std::lock_guard lock(mutex);
    sinkFailed_ = true;
  }
}

void GstMci::Channel::RecoverOutput() {
  if (silent_ || !sound_) {
    if (sound_) FailLoad();
    return;
  }
  const GstState target = target_;
  StopDecoder();
  Destroy();
  if (!Build(true)) {
    FailLoad();
    return;
  }
  StartSound(0);
  if (target == GST_STATE_PLAYING) SetState(GST_STATE_PLAYING);
}

void GstMci::Channel::Wake() {
  {
    std::lock_guard lock(mutex);
    woken_ = true;
  }
  changed.notify_all();
}

void GstMci::Channel::FailLoad() {
  {
    std::lock_guard lock(mutex);
    if (sound_) failedLoad = sound_->load;
  }
  changed.notify_all();
}

void GstMci::Channel::StopDecoder() {
  if (!decoder_) return;
  decoder_.reset();
  collected_.reset();
  // A decoder frees many blocks from its threads' arenas (the MIDI synthesiser, when it runs in
  // the program, its whole soundfont); they go back to the system rather than stay with the
  // program for the rest of the run.
  malloc_trim(0);
}

void GstMci::Channel::Load(const std::shared_ptr<SoundToLoad>& sound) {
  SetState(GST_STATE_READY);
  StopDecoder();
  sound_ = sound;
  played_ = false;
  {
    std::lock_guard lock(mutex);
    lengthNs = -1;
  }
  if (!source_ && !Build(false)) {
    FailLoad();
    return;
  }
  sink_->SoundBegins(output_, sound->reserved);
  StartSound(0);
}

// Feeds the loaded sound from `fromMs` on into the stopped channel and prerolls it: the kept
// samples at once, or a decoder of the file that the channel pulls from as it plays.
void GstMci::Channel::StartSound(qint64 fromMs) {
  StopDecoder();
  framesPushed_ = 0;
  rate_ = 0;
  channels_ = 0;
  std::shared_ptr<const DecodedSound> kept =
      sound_->kept ? sound_->kept : cache_->Find(sound_->identity);
  if (!kept && sound_->wave) {
    kept = ReadPlainWave(sound_->fd, *sound_->wave);
    cache_->Keep(sound_->identity, kept);
  }
  // A stopped appsrc refuses what it is given: the channel starts before it is fed.
  SetState(GST_STATE_PAUSED);
  if (kept) {
    PushKept(kept, fromMs);
  } else {
    if (::lseek(sound_->fd, 0, SEEK_SET) == 0) {
      const MidiRender render = sound_->synthesiser ? StartMidiRender(sound_->fd) : MidiRender{};
      if (render.pid > 0) {
        decoder_ = std::make_unique<RenderedMidi>(render);
      } else {
        decoder_ = PcmDecoder::Start(sound_->fd, sound_->chain, observer_, [this] { Wake(); });
      }
    }
    if (!decoder_) {
      decoder_.reset();
      FailLoad();
      return;
    }
    // Only a sound decoded from its start is whole enough to keep.
    collected_ = fromMs > 0 ? nullptr : std::make_shared<DecodedSound>();
    skipMs_ = std::max<qint64>(0, fromMs);
  }
}

void GstMci::Channel::PushKept(const std::shared_ptr<const DecodedSound>& kept, qint64 fromMs) {
  GstAppSrc* source = GST_APP_SRC(source_);
  GstCaps* caps = PcmCaps(kept->rate, kept->channels);
  gst_app_src_set_caps(source, caps);
  gst_caps_unref(caps);
  const qint64 frames = kept->frames();
  {
    std::lock_guard lock(mutex);
    lengthNs = qint64(gst_util_uint64_scale(quint64(frames), GST_SECOND, quint64(kept->rate)));
  }
  const qint64 chunk = std::max(1, kept->rate / 10);
  for (qint64 frame = std::clamp<qint64>(fromMs * kept->rate / 1000, 0, frames); frame < frames;
       frame += chunk) {
    const qint64 count = std::min(chunk, frames - frame);
    GstBuffer* buffer = WrapKeptSamples(kept, frame, count);
    GST_BUFFER_PTS(buffer) = gst_util_uint64_scale(quint64(frame), GST_SECOND, quint64(kept->rate));
    GST_BUFFER_DURATION(buffer) =
        gst_util_uint64_scale(quint64(count), GST_SECOND, quint64(kept->rate));
    gst_app_src_push_buffer(source, buffer);  // takes the buffer
  }
  gst_app_src_end_of_stream(source);
}

void GstMci::Channel::PushDecoded(GstSample* sample) {
  GstBuffer* buffer = gst_sample_get_buffer(sample);
  GstCaps* caps = gst_sample_get_caps(sample);
  int rate = 0;
  int channels = 0;
  if (caps && gst_caps_get_size(caps) > 0) {
    const GstStructure* structure = gst_caps_get_structure(caps, 0);
    gst_structure_get_int(structure, "rate", &rate);
    gst_structure_get_int(structure, "channels", &channels);
  }
  if (!buffer || rate <= 0 || channels <= 0) return;
  if (rate != rate_ || channels != channels_) {
    // A sound whose format changes on the way is played but not kept.
    if (rate_ != 0) collected_.reset();
    rate_ = rate;
    channels_ = channels;
    gst_app_src_set_caps(GST_APP_SRC(source_), caps);
    if (collected_) {
      collected_->rate = rate;
      collected_->channels = channels;
    }
  }
  const qint64 frames = qint64(gst_buffer_get_size(buffer)) / (qint64(channels) * 2);
  if (collected_) {
    GstMapInfo map;
    if (collected_->bytes() + qint64(gst_buffer_get_size(buffer)) > kMaxKeptSoundBytes ||
        !gst_buffer_map(buffer, &map, GST_MAP_READ)) {
      collected_.reset();
    } else {
      const auto* samples = reinterpret_cast<const qint16*>(map.data);
      collected_->samples.insert(collected_->samples.end(), samples,
                                 samples + qint64(map.size) / 2);
      gst_buffer_unmap(buffer, &map);
    }
  }
  if (skipMs_ > 0) {
    const qint64 skipFrames = skipMs_ * rate / 1000;
    if (framesPushed_ + frames <= skipFrames) {
      framesPushed_ += frames;
      return;
    }
  }
  GstBuffer* out = gst_buffer_copy(buffer);
  GST_BUFFER_PTS(out) = gst_util_uint64_scale(quint64(framesPushed_), GST_SECOND, quint64(rate));
  GST_BUFFER_DURATION(out) = gst_util_uint64_scale(quint64(frames), GST_SECOND, quint64(rate));
  framesPushed_ += frames;
  gst_app_src_push_buffer(GST_APP_SRC(source_), out);  // takes the buffer
}

void GstMci::Channel::Feed() {
  while (decoder_ &&
         gst_app_src_get_current_level_bytes(GST_APP_SRC(source_)) < kStreamAheadBytes) {
    GstSample* sample = nullptr;
    switch (decoder_->Pull(sample)) {
      case PcmSource::Pulled::Nothing:
        return;
      case PcmSource::Pulled::Failed:
        StopDecoder();
        FailLoad();
        return;
      case PcmSource::Pulled::End:
        // Kept before the end is told, so the next play of the file finds it.
        if (collected_) cache_->Keep(sound_->identity, std::move(collected_));
        StopDecoder();
        gst_app_src_end_of_stream(GST_APP_SRC(source_));
        return;
      case PcmSource::Pulled::Sample:
        PushDecoded(sample);
        gst_sample_unref(sample);
        break;
    }
  }
}

void GstMci::Channel::Carry(const Command& command) {
  switch (command.order) {
    case Order::Load:
      Load(command.sound);
      break;
    case Order::Play:
      if (!sound_ || !source_) break;
      if (command.fromMs > 0 || (command.fromMs == 0 && played_)) {
        SetState(GST_STATE_READY);
        {
          std::lock_guard lock(mutex);
          started = command.play;
        }
        StartSound(command.fromMs);
      } else {
        std::lock_guard lock(mutex);
        started = command.play;
      }
      played_ = true;
      SetState(GST_STATE_PLAYING);
      break;
    case Order::Pause:
      if (sound_ && source_) SetState(GST_STATE_PAUSED);
      break;
    case Order::Unload:
      SetState(GST_STATE_READY);
      StopDecoder();
      sound_.reset();
      break;
  }
}

void GstMci::Channel::Run() {
  using namespace std::chrono_literals;
  while (true) {
    std::optional<Command> command;
    bool sinkFailed = false;
    {
      std::unique_lock lock(mutex);
      const auto ready = [this] {
        return quit_ || !commands_.empty() || sinkFailed_ || (woken_ && decoder_);
      };
      // A decoder and the appsrc wake the channel when there is something to pass on; while a
      // file is decoded it looks in now and then all the same.
      if (decoder_) {
        changed.wait_for(lock, decoder_->LookInterval(), ready);
      } else {
        changed.wait(lock, ready);
      }
      woken_ = false;
      if (quit_) break;
      if (!commands_.empty()) {
        command = std::move(commands_.front());
        commands_.pop_front();
      }
      sinkFailed = std::exchange(sinkFailed_, false);
    }
    if (sinkFailed) RecoverOutput();
    if (command) Carry(*command);
    if (decoder_) Feed();
  }
  StopDecoder();
  sound_.reset();
  Destroy();
}

GstMci::GstMci(std::shared_ptr<AudioSink> sink) : sink_(std::move(sink)) {}

// The channels' threads end before the sink and the cache they use.
GstMci::~GstMci() {
  devices_.clear();
  channels_.clear();
}

int GstMci::LiveDecoders() const { return liveDecoders.load(); }

// An open alias: the channel it plays on and which of the channel's opens it is.
struct GstMci::Device {
  std::shared_ptr<Channel> channel;
  quint64 load = 0;
  bool open = true;
  bool wantPlaying = false;
};

quint32 GstMci::mciSendString(const QString& command) {
  MciCommand parsed;
  if (const quint32 rc = ParseMciCommand(command, parsed)) return rc;
  switch (parsed.verb) {
    case MciCommand::Verb::Open:
      return Open(parsed);
    case MciCommand::Verb::Play:
      return Play(parsed.name, parsed.wait, parsed.fromMs);
    case MciCommand::Verb::Stop:
      return Stop(parsed.name);
    case MciCommand::Verb::Close:
      return Close(parsed.name);
  }
  return mcierr::kUnrecognizedCommand;
}

quint32 GstMci::Open(const MciCommand& command) {
  const QString key = command.alias.isEmpty() ? command.name.toLower() : command.alias.toLower();
  if (devices_.count(key)) return mcierr::kDuplicateAlias;
  const SoundContent expected = ContentOfDeviceType(command.type);
  if (expected == SoundContent::Other) return mcierr::kInvalidDeviceName;
  const CheckedFile file = CheckSoundFile(command.name);
  auto sound = std::make_shared<SoundToLoad>();
  sound->fd = file.fd;  // closed with `sound`
  if (file.rc != mcierr::kOk) return file.rc;
  // Only the format of the device type is decoded, and a kept sound is played only after its
  // file passed the same check: a playlist, another container or a sound of another type is
  // refused before any element exists.
  if (SniffSoundContent(file.head) != expected) return mcierr::kInvalidFile;
  if (!EnsureGstreamer()) return mcierr::kCannotLoadDriver;
  sound->identity = file.identity;
  if (expected == SoundContent::Wave) sound->wave = PlainWave(file.head, file.identity.size);
  sound->chain = sound->wave ? QList<const char*>() : DecodingChain(expected, file.head);
  sound->synthesiser = expected == SoundContent::Midi;
  if (!sound->wave && sound->chain.isEmpty()) return mcierr::kInvalidFile;
  sound->kept = cache_->Find(sound->identity);
  if (!sound->kept && !sound->wave) {
    // A MIDI file is synthesised by the renderer, whose samples need no element to read.
    const bool rendered = sound->synthesiser && !MidiRendererPath().isEmpty();
    for (const char* factory : rendered ? QList<const char*>() : sound->chain) {
      if (!HaveGstElement(factory)) return mcierr::kCannotLoadDriver;
    }
  }
  std::shared_ptr<Channel>& channel = channels_[key];
  if (!channel) channel = std::make_shared<Channel>(sink_, cache_, observer_);
  auto device = std::make_shared<Device>();
  device->channel = channel;
  device->load = ++channel->loads;
  sound->load = device->load;
  sound->reserved = sink_->ReserveSound();
  channel->Post(Channel::Command{Channel::Order::Load, std::move(sound)});
  devices_[key] = std::move(device);
  return mcierr::kOk;
}

quint32 GstMci::Play(const QString& alias, bool wait, qint64 fromMs) {
  const auto found = devices_.find(alias.toLower());
  if (found == devices_.end()) return mcierr::kInvalidDeviceName;
  // Held for the wait, in case a repaint hook closes the alias meanwhile.
  const std::shared_ptr<Device> device = found->second;
  Channel& channel = *device->channel;
  const quint64 play = ++channel.plays;
  device->wantPlaying = true;
  channel.Post(Channel::Command{Channel::Order::Play, nullptr, play, fromMs});
  if (!wait) return mcierr::kOk;

  const auto started = std::chrono::steady_clock::now();
  qint64 lastPosition = -1;
  auto lastProgress = started;
  while (true) {
    qint64 lengthNs = -1;
    {
      std::unique_lock lock(channel.mutex);
      channel.changed.wait_for(lock, std::chrono::milliseconds(15), [&] {
        return channel.ended >= play || channel.failedLoad == device->load;
      });
      if (channel.failedLoad == device->load) return mcierr::kInvalidFile;
      if (channel.ended >= play) return mcierr::kOk;
      lengthNs = channel.lengthNs;
    }
    // Stopped or closed meanwhile.
    if (!device->open || !device->wantPlaying) return mcierr::kOk;
    const auto now = std::chrono::steady_clock::now();
    const qint64 position = channel.PositionNs();
    if (position != lastPosition) {
      lastPosition = position;
      lastProgress = now;
    } else if (now - lastProgress > kStallLimit) {
      return mcierr::kOk;
    }
    // However the output paces it, the wait ends once the sound's own length and the guard are up.
    if (lengthNs > 0 && now - started > std::chrono::nanoseconds(lengthNs) + kStallLimit) {
      return mcierr::kOk;
    }
    if (waitHook_) waitHook_();
  }
}

quint32 GstMci::Stop(const QString& alias) {
  const auto found = devices_.find(alias.toLower());
  if (found == devices_.end()) return mcierr::kInvalidDeviceName;
  found->second->wantPlaying = false;
  found->second->channel->Post(Channel::Command{Channel::Order::Pause, nullptr});
  return mcierr::kOk;
}

quint32 GstMci::Close(const QString& alias) {
  const auto found = devices_.find(alias.toLower());
  if (found == devices_.end()) return mcierr::kInvalidDeviceName;
  found->second->open = false;
  found->second->wantPlaying = false;
  found->second->channel->Post(Channel::Command{Channel::Order::Unload, nullptr});
  devices_.erase(found);
  return mcierr::kOk;
}

}  // namespace sound::gstreamer
