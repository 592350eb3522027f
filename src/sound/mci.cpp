// The command-string parser and its GStreamer player: one pipeline per alias, built by the layer
// itself from a file source, the parser and decoder of the device type, and the output.
#include "mci.h"

#include <gst/gst.h>
#include <malloc.h>
#include <sys/stat.h>

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/file_open.h"
#include "sound_content/sound_content.h"

namespace sound {

using sound_content::ContentOfDeviceType;
using sound_content::kSoundCheckBytes;
using sound_content::SniffSoundContent;
using sound_content::SoundContent;
using sound_content::WaveFormatTag;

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

// Makes an element of the chain; the MIDI synthesiser gets the General MIDI soundfont and a usable
// loudness.
GstElement* MakeChainElement(const char* factory) {
  GstElement* element = gst_element_factory_make(factory, nullptr);
  if (element && g_strcmp0(factory, "fluiddec") == 0) {
    static const QByteArray soundFont = SoundFontPath().toUtf8();
    if (!soundFont.isEmpty()) g_object_set(element, "soundfont", soundFont.constData(), nullptr);
    g_object_set(element, "synth-gain", 0.8, nullptr);
  }
  return element;
}

// Reads the first bytes of a regular file within the size a sound may have: a directory, a FIFO
// or a device is refused before it can block.
struct CheckedFile {
  quint32 rc = mcierr::kOk;
  QByteArray head;
};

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
  }
  return checked;
}

// Drops what the bus holds from earlier plays.
void DrainBus(GstBus* bus) {
  while (GstMessage* message = gst_bus_pop(bus)) gst_message_unref(message);
}

// The error on the bus, if any, and whether it came from inside `sink`.
bool TakeError(GstBus* bus, GstElement* sink, bool& fromSink, bool& notFound) {
  bool found = false;
  while (GstMessage* message = gst_bus_pop_filtered(bus, GST_MESSAGE_ERROR)) {
    if (!found) {
      GError* error = nullptr;
      gst_message_parse_error(message, &error, nullptr);
      notFound = error && error->domain == GST_RESOURCE_ERROR &&
                 (error->code == GST_RESOURCE_ERROR_NOT_FOUND ||
                  error->code == GST_RESOURCE_ERROR_OPEN_READ);
      fromSink = sink && GST_MESSAGE_SRC(message) &&
                 (GST_MESSAGE_SRC(message) == GST_OBJECT(sink) ||
                  gst_object_has_as_ancestor(GST_MESSAGE_SRC(message), GST_OBJECT(sink)));
      if (error) g_error_free(error);
      found = true;
    }
    gst_message_unref(message);
  }
  return found;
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

// One open alias. Its pipeline is built and prepared on a thread of its own, so that reading a
// long file or loading the MIDI soundfont never holds the interface; the interface thread asks
// for play and stop, and a device still being prepared carries them out once it is ready.
struct GstMci::Device {
  std::mutex mutex;
  std::condition_variable ready;
  GstElement* pipeline = nullptr;  // set once prepared; null when preparing failed
  bool prepared = false;
  bool wantPlaying = false;
  bool played = false;       // a fresh device stands at the start already
  bool synthesiser = false;  // a MIDI device
  std::thread preparer;

  ~Device() {
    if (preparer.joinable()) preparer.join();
    if (!pipeline) return;
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(pipeline);
    // The MIDI synthesiser frees its soundfont in many blocks; they go back to the system
    // rather than stay with the program for the rest of the run.
    if (synthesiser) malloc_trim(0);
  }

  bool Prepared() {
    std::lock_guard lock(mutex);
    return prepared;
  }
};

namespace {

struct PipelineRecipe {
  QByteArray location;
  QList<const char*> chain;
  // Made on the interface thread, so outputs are made in the order the sounds were opened.
  std::shared_ptr<GstElement> sink;
  std::function<void(const QString&)> observer;
};

// Builds the pipeline of a recipe: the file source, the chain, the converters, the volume and the
// sink (a silent one without `useSink`); null when an element cannot be made or linked.
GstElement* BuildPipeline(const PipelineRecipe& recipe, bool useSink, GstElement*& sink) {
  GstElement* source = gst_element_factory_make("filesrc", nullptr);
  if (source) g_object_set(source, "location", recipe.location.constData(), nullptr);
  // The parser reads what the queue hands it, never the file's size or places in it: a file
  // that changes while it is read ends the stream rather than trips the parser.
  QList<GstElement*> elements{source, gst_element_factory_make("queue", nullptr)};
  for (const char* factory : recipe.chain) elements << MakeChainElement(factory);
  elements << gst_element_factory_make("audioconvert", nullptr)
           << gst_element_factory_make("audioresample", nullptr)
           << gst_element_factory_make("volume", nullptr);
  sink = useSink && recipe.sink ? GST_ELEMENT(gst_object_ref(recipe.sink.get())) : nullptr;
  if (!sink) sink = gst_parse_bin_from_description("fakesink sync=true", TRUE, nullptr);
  elements << sink;
  if (std::find(elements.begin(), elements.end(), nullptr) != elements.end()) {
    for (GstElement* element : elements) {
      if (element) gst_object_unref(gst_object_ref_sink(element));
    }
    return nullptr;
  }
  GstElement* pipeline = gst_pipeline_new(nullptr);
  gst_object_ref_sink(pipeline);
  for (GstElement* element : elements) gst_bin_add(GST_BIN(pipeline), element);
  if (recipe.observer) {
    for (GstElement* element : elements) {
      GstElementFactory* factory = gst_element_get_factory(element);
      recipe.observer(factory ? QString::fromUtf8(GST_OBJECT_NAME(factory))
                              : QStringLiteral("bin"));
    }
  }
  for (qsizetype i = 0; i + 1 < elements.size(); ++i) {
    if (!gst_element_link(elements[i], elements[i + 1])) {
      gst_object_unref(pipeline);
      return nullptr;
    }
  }
  return pipeline;
}

// The preparing thread: the pipeline to PAUSED (the decoders then preroll in their own threads),
// into the chosen output, or into a silent one if that output cannot open.
GstElement* PreparePipeline(const PipelineRecipe& recipe) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    GstElement* sink = nullptr;
    GstElement* pipeline = BuildPipeline(recipe, attempt == 0, sink);
    if (!pipeline) return nullptr;
    GstBus* bus = gst_element_get_bus(pipeline);
    const GstStateChangeReturn change = gst_element_set_state(pipeline, GST_STATE_PAUSED);
    bool fromSink = false;
    bool notFound = false;
    const bool failed =
        TakeError(bus, sink, fromSink, notFound) || change == GST_STATE_CHANGE_FAILURE;
    gst_object_unref(bus);
    if (!failed) return pipeline;
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(pipeline);
    if (!fromSink) return nullptr;
  }
  return nullptr;
}

}  // namespace

GstMci::GstMci(std::shared_ptr<AudioSink> sink)
    : sink_(std::move(sink)), retiring_(std::make_shared<Retiring>()) {}

// Devices closed while still being prepared, let go on threads of their own.
struct GstMci::Retiring {
  std::mutex mutex;
  std::condition_variable done;
  int count = 0;
};

GstMci::~GstMci() {
  devices_.clear();
  std::unique_lock lock(retiring_->mutex);
  retiring_->done.wait(lock, [this] { return retiring_->count == 0; });
}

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
  if (file.rc != mcierr::kOk) return file.rc;
  // Only the format of the device type is decoded: a playlist, another container or a sound of
  // another type is refused before any element exists.
  if (SniffSoundContent(file.head) != expected) return mcierr::kInvalidFile;
  if (!EnsureGstreamer()) return mcierr::kCannotLoadDriver;
  PipelineRecipe recipe{QFile::encodeName(QFileInfo(command.name).absoluteFilePath()),
                        DecodingChain(expected, file.head), nullptr, observer_};
  if (recipe.chain.isEmpty()) return mcierr::kInvalidFile;
  for (const char* factory : recipe.chain) {
    GstElementFactory* found = gst_element_factory_find(factory);
    if (!found) return mcierr::kCannotLoadDriver;
    gst_object_unref(found);
  }
  if (GstElement* sink = sink_->CreateElement()) {
    recipe.sink.reset(GST_ELEMENT(gst_object_ref_sink(sink)), gst_object_unref);
  }
  auto device = std::make_shared<Device>();
  device->synthesiser = expected == SoundContent::Midi;
  device->preparer = std::thread([raw = device.get(), recipe = std::move(recipe)] {
    GstElement* pipeline = PreparePipeline(recipe);
    std::lock_guard lock(raw->mutex);
    raw->pipeline = pipeline;
    raw->prepared = true;
    if (pipeline && raw->wantPlaying) gst_element_set_state(pipeline, GST_STATE_PLAYING);
    raw->ready.notify_all();
  });
  devices_[key] = std::move(device);
  return mcierr::kOk;
}

quint32 GstMci::Play(const QString& alias, bool wait, qint64 fromMs) {
  const auto found = devices_.find(alias.toLower());
  if (found == devices_.end()) return mcierr::kInvalidDeviceName;
  // Held for the wait, in case a repaint hook closes the alias meanwhile.
  const std::shared_ptr<Device> device = found->second;
  const auto started = std::chrono::steady_clock::now();
  {
    std::lock_guard lock(device->mutex);
    device->wantPlaying = true;
    if (device->prepared && device->pipeline) {
      GstBus* bus = gst_element_get_bus(device->pipeline);
      DrainBus(bus);
      gst_object_unref(bus);
      // A seek flushes and prerolls again, which a device that has never played does not need.
      if (fromMs > 0 || (fromMs == 0 && device->played)) {
        gst_element_seek_simple(device->pipeline, GST_FORMAT_TIME,
                                GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE),
                                fromMs * GST_MSECOND);
      }
      gst_element_set_state(device->pipeline, GST_STATE_PLAYING);
    }
    device->played = true;
  }
  if (!wait) return mcierr::kOk;

  // A device still being prepared: windows repaint while it gets ready, up to the stall guard.
  while (!device->Prepared()) {
    {
      std::unique_lock lock(device->mutex);
      device->ready.wait_for(lock, std::chrono::milliseconds(15), [&] { return device->prepared; });
    }
    if (std::chrono::steady_clock::now() - started > kStallLimit) return mcierr::kOk;
    if (waitHook_) waitHook_();
  }
  GstElement* pipeline = device->pipeline;
  if (!pipeline) return mcierr::kInvalidFile;
  GstBus* bus = gst_element_get_bus(pipeline);
  quint32 rc = mcierr::kOk;
  gint64 lastPosition = -1;
  auto lastProgress = std::chrono::steady_clock::now();
  while (true) {
    GstMessage* message = gst_bus_timed_pop_filtered(
        bus, 15 * GST_MSECOND,
        GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR | GST_MESSAGE_APPLICATION));
    if (message) {
      if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR) rc = mcierr::kInvalidFile;
      gst_message_unref(message);
      break;
    }
    // Stopped or closed meanwhile.
    if (GST_STATE_TARGET(pipeline) < GST_STATE_PLAYING) break;
    gint64 position = -1;
    if (gst_element_query_position(pipeline, GST_FORMAT_TIME, &position) &&
        position != lastPosition) {
      lastPosition = position;
      lastProgress = std::chrono::steady_clock::now();
    } else if (std::chrono::steady_clock::now() - lastProgress > kStallLimit) {
      break;
    }
    // However the output paces it, the wait ends once the sound's own length and the guard are up.
    gint64 duration = -1;
    if (gst_element_query_duration(pipeline, GST_FORMAT_TIME, &duration) && duration > 0 &&
        std::chrono::steady_clock::now() - started >
            std::chrono::nanoseconds(duration) + kStallLimit) {
      break;
    }
    if (waitHook_) waitHook_();
  }
  gst_object_unref(bus);
  return rc;
}

quint32 GstMci::Stop(const QString& alias) {
  const auto found = devices_.find(alias.toLower());
  if (found == devices_.end()) return mcierr::kInvalidDeviceName;
  Device& device = *found->second;
  std::lock_guard lock(device.mutex);
  device.wantPlaying = false;
  if (device.pipeline) gst_element_set_state(device.pipeline, GST_STATE_PAUSED);
  return mcierr::kOk;
}

quint32 GstMci::Close(const QString& alias) {
  const auto found = devices_.find(alias.toLower());
  if (found == devices_.end()) return mcierr::kInvalidDeviceName;
  std::shared_ptr<Device> device = std::move(found->second);
  devices_.erase(found);
  {
    std::lock_guard lock(device->mutex);
    device->wantPlaying = false;
  }
  // A device still being prepared is let go on a thread of its own, which waits for it.
  if (!device->Prepared()) {
    {
      std::lock_guard lock(retiring_->mutex);
      ++retiring_->count;
    }
    std::thread([device = std::move(device), retiring = retiring_]() mutable {
      device.reset();
      std::lock_guard lock(retiring->mutex);
      --retiring->count;
      retiring->done.notify_all();
    }).detach();
  }
  return mcierr::kOk;
}

}  // namespace sound
