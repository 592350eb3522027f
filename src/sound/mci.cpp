// The command-string parser and its GStreamer player: one playbin per alias.
#include "mci.h"

#include <gst/gst.h>

#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>
#include <chrono>

namespace sound {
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

// playbin's flag for audio only: no video window, no subtitles.
constexpr int kPlayFlagAudio = 0x2;

// A sound that stops making progress for this long is given up on, so a stalled output can never
// hold the program.
constexpr auto kStallLimit = std::chrono::seconds(3);

QString SoundFontPath() {
  return QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                QStringLiteral("sounds/sf2/TimGM6mb.sf2"));
}

// Pins the General MIDI soundfont and a usable loudness on the MIDI synthesiser.
void OnElementSetup(GstElement*, GstElement* element, gpointer) {
  GstElementFactory* factory = gst_element_get_factory(element);
  if (!factory || g_strcmp0(gst_plugin_feature_get_name(GST_PLUGIN_FEATURE(factory)), "fluiddec"))
    return;
  static const QByteArray soundFont = SoundFontPath().toUtf8();
  if (!soundFont.isEmpty()) g_object_set(element, "soundfont", soundFont.constData(), nullptr);
  g_object_set(element, "synth-gain", 0.8, nullptr);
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

struct GstMci::Device {
  GstElement* pipeline = nullptr;
  bool played = false;  // a fresh device stands at the start already
  ~Device() {
    if (!pipeline) return;
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(pipeline);
  }
};

GstMci::GstMci(std::shared_ptr<AudioSink> sink) : sink_(std::move(sink)) {}

GstMci::~GstMci() = default;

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
  if (!command.type.isEmpty() &&
      std::none_of(std::begin(kDeviceTypes), std::end(kDeviceTypes),
                   [&](const char* t) { return command.type == QLatin1String(t); })) {
    return mcierr::kInvalidDeviceName;
  }
  const QFileInfo file(command.name);
  if (!file.isFile() || !file.isReadable()) return mcierr::kFileNotFound;
  if (!EnsureGstreamer()) return mcierr::kCannotLoadDriver;
  if (command.type == QLatin1String("sequencer")) {
    GstElementFactory* synthesiser = gst_element_factory_find("fluiddec");
    if (!synthesiser) return mcierr::kCannotLoadDriver;
    gst_object_unref(synthesiser);
  }

  gchar* uri = gst_filename_to_uri(file.absoluteFilePath().toUtf8().constData(), nullptr);
  // The first try plays into the chosen output; if that output cannot open, into a silent one.
  for (int attempt = 0; attempt < 2; ++attempt) {
    auto device = std::make_unique<Device>();
    device->pipeline = gst_element_factory_make("playbin", nullptr);
    if (!device->pipeline) {
      g_free(uri);
      return mcierr::kCannotLoadDriver;
    }
    gst_object_ref_sink(device->pipeline);
    GstElement* sink = attempt == 0 ? sink_->CreateElement() : nullptr;
    if (!sink) sink = gst_parse_bin_from_description("fakesink sync=true", TRUE, nullptr);
    g_object_set(device->pipeline, "uri", uri, "audio-sink", sink, "flags", kPlayFlagAudio,
                 nullptr);
    g_signal_connect(device->pipeline, "element-setup", G_CALLBACK(OnElementSetup), nullptr);

    GstBus* bus = gst_element_get_bus(device->pipeline);
    GstStateChangeReturn change = gst_element_set_state(device->pipeline, GST_STATE_PAUSED);
    if (change == GST_STATE_CHANGE_ASYNC) {
      change = gst_element_get_state(device->pipeline, nullptr, nullptr, 10 * GST_SECOND);
    }
    bool fromSink = false;
    bool notFound = false;
    const bool failed = TakeError(bus, sink, fromSink, notFound) ||
                        change == GST_STATE_CHANGE_FAILURE || change == GST_STATE_CHANGE_ASYNC;
    gst_object_unref(bus);
    if (!failed) {
      g_free(uri);
      devices_[key] = std::move(device);
      return mcierr::kOk;
    }
    if (!fromSink || attempt == 1) {
      g_free(uri);
      return notFound ? mcierr::kFileNotFound : mcierr::kInvalidFile;
    }
  }
  g_free(uri);
  return mcierr::kInvalidFile;
}

quint32 GstMci::Play(const QString& alias, bool wait, qint64 fromMs) {
  const auto found = devices_.find(alias.toLower());
  if (found == devices_.end()) return mcierr::kInvalidDeviceName;
  GstElement* pipeline = found->second->pipeline;
  GstBus* bus = gst_element_get_bus(pipeline);
  DrainBus(bus);
  // A seek flushes and prerolls again, which a device that has never played does not need.
  if (fromMs > 0 || (fromMs == 0 && found->second->played)) {
    gst_element_seek_simple(pipeline, GST_FORMAT_TIME,
                            GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE),
                            fromMs * GST_MSECOND);
  }
  found->second->played = true;
  gst_element_set_state(pipeline, GST_STATE_PLAYING);
  if (!wait) {
    gst_object_unref(bus);
    return mcierr::kOk;
  }

  // The pipeline is kept alive by our own reference in case a repaint hook closes the alias.
  gst_object_ref(pipeline);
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
    gint64 position = -1;
    GstState state = GST_STATE_NULL;
    gst_element_get_state(pipeline, &state, nullptr, 0);
    if (state < GST_STATE_PAUSED) break;  // closed or stopped meanwhile
    if (gst_element_query_position(pipeline, GST_FORMAT_TIME, &position) &&
        position != lastPosition) {
      lastPosition = position;
      lastProgress = std::chrono::steady_clock::now();
    } else if (std::chrono::steady_clock::now() - lastProgress > kStallLimit) {
      break;
    }
    if (waitHook_) waitHook_();
  }
  gst_object_unref(pipeline);
  gst_object_unref(bus);
  return rc;
}

quint32 GstMci::Stop(const QString& alias) {
  const auto found = devices_.find(alias.toLower());
  if (found == devices_.end()) return mcierr::kInvalidDeviceName;
  gst_element_set_state(found->second->pipeline, GST_STATE_PAUSED);
  return mcierr::kOk;
}

quint32 GstMci::Close(const QString& alias) {
  const auto found = devices_.find(alias.toLower());
  if (found == devices_.end()) return mcierr::kInvalidDeviceName;
  devices_.erase(found);
  return mcierr::kOk;
}

}  // namespace sound
