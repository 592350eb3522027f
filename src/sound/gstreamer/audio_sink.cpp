// GStreamer start-up and the output sinks: the system's, one from a description, and the capture.
#include "audio_sink.h"

#include <dlfcn.h>
#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "platform/log_categories.h"

namespace sound::gstreamer {

namespace {

// GLib's warnings and criticals of the media libraries go to the sound category, not the terminal.
void RouteGlibMessage(const gchar* domain, GLogLevelFlags level, const gchar* message, gpointer) {
  if (level & (G_LOG_LEVEL_ERROR | G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING)) {
    qCWarning(platform::lcSound, "%s: %s", domain ? domain : "GLib", message);
  } else {
    qCDebug(platform::lcSound, "%s: %s", domain ? domain : "GLib", message);
  }
}

// GStreamer's own debug log, which GST_DEBUG switches on, goes the same way.
void RouteGstreamerLog(GstDebugCategory* category, GstDebugLevel level, const gchar*, const gchar*,
                       gint, GObject*, GstDebugMessage* message, gpointer) {
  qCDebug(platform::lcSound, "%s %s: %s", gst_debug_level_get_name(level),
          gst_debug_category_get_name(category), gst_debug_message_get(message));
}

// ALSA's library reports a missing device itself; its report joins the sound category.
extern "C" void RouteAlsaError(const char* file, int line, const char* function, int,
                               const char* format, ...) {
  char text[512];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  qCDebug(platform::lcSound, "ALSA %s:%d %s: %s", file, line, function, text);
}

// The handler is set through the library the ALSA plugin has loaded, if it has.
void RouteAlsaErrors() {
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_NOLOAD);
  if (!alsa) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) {
    set(RouteAlsaError);
  }
  dlclose(alsa);
}

// Which plugins the next start loads; read and changed only before GStreamer starts.
std::atomic<GstreamerPlugins> pluginsToLoad{GstreamerPlugins::SoundChains};
// Whether GStreamer started without the registry, and so loads each plugin when first needed.
std::atomic<bool> startedWithOwnPlugins{false};

// The plugin file of each element the sound layer, its outputs and its test sinks build. The core
// elements (fdsrc, queue, fakesink, filesink, capsfilter) are loaded with GStreamer itself.
struct ElementPlugin {
  const char* factory;
  const char* plugin;
};
constexpr ElementPlugin kElementPlugins[] = {
    {"appsrc", "app"},
    {"appsink", "app"},
    {"audioconvert", "audioconvert"},
    {"audioresample", "audioresample"},
    {"volume", "volume"},
    {"pulsesink", "pulseaudio"},
    {"alsasink", "alsa"},
    {"wavparse", "wavparse"},
    {"alawdec", "alaw"},
    {"mulawdec", "mulaw"},
    {"adpcmdec", "adpcmdec"},
    {"mpegaudioparse", "audioparsers"},
    {"mpg123audiodec", "mpg123"},
    {"midiparse", "midi"},
    {"fluiddec", "fluidsynthmidi"},
};

// The plugin files looked at so far, by name, and where they are; under `pluginMutex`.
std::mutex pluginMutex;
QMap<QByteArray, bool> pluginsLoaded;
QByteArray pluginFolder;

// Loads the plugin file `name` into the registry once; false when it is not there or will not
// load.
bool LoadPlugin(const char* name) {
  std::lock_guard lock(pluginMutex);
  const auto known = pluginsLoaded.constFind(name);
  if (known != pluginsLoaded.cend()) return *known;
  if (pluginFolder.isEmpty()) pluginFolder = InstalledGstreamerPluginFolder();
  const QByteArray file = pluginFolder + "/libgst" + name + ".so";
  GstPlugin* plugin = gst_plugin_load_file(file.constData(), nullptr);
  if (plugin) gst_object_unref(plugin);
  pluginsLoaded.insert(name, plugin != nullptr);
  qCDebug(platform::lcSound, "plugin %s: %s", file.constData(), plugin ? "loaded" : "missing");
  return plugin != nullptr;
}

}  // namespace

void SetGstreamerPlugins(GstreamerPlugins plugins) { pluginsToLoad = plugins; }

QByteArray InstalledGstreamerPluginFolder() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&gst_init_check), &info) == 0 || !info.dli_fname) {
    return QByteArray();
  }
  const QByteArray library(info.dli_fname);
  return library.left(library.lastIndexOf('/') + 1) + "gstreamer-1.0";
}

void SetGstreamerPluginFolder(const QByteArray& folder) {
  std::lock_guard lock(pluginMutex);
  pluginFolder = folder;
}

QStringList LoadedGstreamerPlugins() {
  QStringList names;
  if (!EnsureGstreamer()) return names;
  GList* plugins = gst_registry_get_plugin_list(gst_registry_get());
  for (GList* item = plugins; item; item = item->next) {
    GstPlugin* plugin = GST_PLUGIN(item->data);
    if (gst_plugin_is_loaded(plugin)) names << QString::fromUtf8(gst_plugin_get_name(plugin));
  }
  gst_plugin_list_free(plugins);
  names.sort();
  return names;
}

bool EnsureGstreamer() {
  // gst_init once: after gst_deinit it can never start again, so it is never called.
  static const bool started = [] {
    g_log_set_default_handler(RouteGlibMessage, nullptr);
    // Without the registry GStreamer neither reads nor keeps what every installed plugin offers;
    // the variable is set for the start only, so that the programs this one runs do not inherit it.
    const bool ownPlugins = pluginsToLoad == GstreamerPlugins::SoundChains;
    const bool wasSet = qEnvironmentVariableIsSet("GST_REGISTRY_DISABLE");
    const QByteArray was = qgetenv("GST_REGISTRY_DISABLE");
    if (ownPlugins) qputenv("GST_REGISTRY_DISABLE", "yes");
    GError* error = nullptr;
    const bool ok = gst_init_check(nullptr, nullptr, &error);
    if (error) g_error_free(error);
    if (ownPlugins) {
      if (wasSet) {
        qputenv("GST_REGISTRY_DISABLE", was);
      } else {
        qunsetenv("GST_REGISTRY_DISABLE");
      }
    }
    gst_debug_remove_log_function(gst_debug_log_default);
    gst_debug_add_log_function(RouteGstreamerLog, nullptr, nullptr);
    startedWithOwnPlugins = ownPlugins;
    if (ok && ownPlugins) LoadPlugin("coreelements");
    // MIDI goes through the FluidSynth decoder with the General MIDI soundfont; the other MIDI
    // decoder needs patch files that are not installed.
    if (ok && !ownPlugins) {
      if (GstElementFactory* other = gst_element_factory_find("wildmididec")) {
        gst_plugin_feature_set_rank(GST_PLUGIN_FEATURE(other), GST_RANK_NONE);
        gst_object_unref(other);
      }
    }
    return ok;
  }();
  return started;
}

bool HaveGstElement(const char* factory) {
  if (!EnsureGstreamer()) return false;
  for (const ElementPlugin& element : kElementPlugins) {
    if (g_strcmp0(element.factory, factory) == 0) {
      if (startedWithOwnPlugins) LoadPlugin(element.plugin);
      break;
    }
  }
  GstElementFactory* found = gst_element_factory_find(factory);
  if (found) gst_object_unref(found);
  return found != nullptr;
}

GstElement* MakeGstElement(const char* factory) {
  return HaveGstElement(factory) ? gst_element_factory_make(factory, nullptr) : nullptr;
}

namespace {

GstElement* ElementFromDescription(const QString& description) {
  if (description.isEmpty() || !EnsureGstreamer()) return nullptr;
  // The first word of each step names its element, whose plugin is loaded first.
  for (const QString& step : description.split(QLatin1Char('!'))) {
    const QString element = step.simplified().section(QLatin1Char(' '), 0, 0);
    if (!element.isEmpty()) HaveGstElement(element.toUtf8().constData());
  }
  GError* error = nullptr;
  GstElement* bin = gst_parse_bin_from_description(description.toUtf8().constData(), TRUE, &error);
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

namespace {

// Whether an output element of `factory` can open its device now.
bool OutputOpens(const char* factory) {
  GstElement* element = MakeGstElement(factory);
  if (!element) return false;
  gst_object_ref_sink(element);
  RouteAlsaErrors();
  const bool opens = gst_element_set_state(element, GST_STATE_READY) == GST_STATE_CHANGE_SUCCESS;
  gst_element_set_state(element, GST_STATE_NULL);
  gst_object_unref(element);
  return opens;
}

// Whether a sound server may answer: one named by the environment, or the socket of the user's or
// the system's server. Without one its client libraries, a dozen codecs among them, never load;
// a server reached only some other way still plays through ALSA's link to it.
bool SoundServerMayAnswer() {
  if (!qEnvironmentVariableIsEmpty("PULSE_SERVER")) return true;
  QStringList sockets;
  if (!qEnvironmentVariableIsEmpty("PULSE_RUNTIME_PATH")) {
    sockets << qEnvironmentVariable("PULSE_RUNTIME_PATH") + QStringLiteral("/native");
  }
  sockets << (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")
                  ? QStringLiteral("/run/user/%1").arg(::getuid())
                  : qEnvironmentVariable("XDG_RUNTIME_DIR")) +
                 QStringLiteral("/pulse/native");
  sockets << QStringLiteral("/run/pulse/native") << QStringLiteral("/var/run/pulse/native");
  for (const QString& socket : sockets) {
    struct stat status {};
    if (::stat(QFile::encodeName(socket).constData(), &status) == 0 && S_ISSOCK(status.st_mode)) {
      return true;
    }
  }
  return false;
}

// Whether ALSA may play: a sound card's device is there, or a configuration of the user's or the
// system's may lead its default elsewhere (to a server, a Bluetooth device). Without either its
// library is never loaded, since the default device is then the first card's.
bool AlsaMayPlay() {
  const QStringList devices =
      QDir(QStringLiteral("/dev/snd")).entryList({QStringLiteral("pcmC*")}, QDir::System);
  if (!devices.isEmpty() || !qEnvironmentVariableIsEmpty("ALSA_CONFIG_PATH")) return true;
  const QString home = QDir::homePath();
  for (const QString& file :
       {home + QStringLiteral("/.asoundrc"), home + QStringLiteral("/.config/alsa/asoundrc"),
        QStringLiteral("/etc/asound.conf")}) {
    if (QFileInfo::exists(file)) return true;
  }
  for (const QString& folder :
       {QStringLiteral("/etc/alsa/conf.d"), QStringLiteral("/usr/share/alsa/alsa.conf.d")}) {
    if (!QDir(folder).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System)) return true;
  }
  return false;
}

}  // namespace

AudioOutput SystemAudioOutput() {
  static const AudioOutput chosen = [] {
    AudioOutput output = AudioOutput::Silent;
    if (!EnsureGstreamer()) {
      output = AudioOutput::Silent;
    } else if (SoundServerMayAnswer() && OutputOpens("pulsesink")) {
      output = AudioOutput::SoundServer;
    } else if (AlsaMayPlay() && OutputOpens("alsasink")) {
      output = AudioOutput::Alsa;
    }
    qCDebug(platform::lcSound, "audio output: %s",
            output == AudioOutput::SoundServer ? "the sound server"
            : output == AudioOutput::Alsa      ? "ALSA"
                                               : "none, sounds play silently");
    return output;
  }();
  return chosen;
}

namespace {

// The element of this run's output; no element plays into a fake sink at the sound's own pace.
QString SystemOutputDescription() {
  switch (SystemAudioOutput()) {
    case AudioOutput::SoundServer:
      return QStringLiteral("pulsesink");
    case AudioOutput::Alsa:
      return QStringLiteral("alsasink");
    case AudioOutput::Silent:
      break;
  }
  return QString();
}

// GStreamer starts, and the output is chosen, when the first pipeline asks for its element, not
// when the program starts.
class SystemSink final : public AudioSink {
 public:
  GstElement* CreateElement() override {
    static const QString description = SystemOutputDescription();
    return ElementFromDescription(description);
  }
};

}  // namespace

std::shared_ptr<AudioSink> SystemAudioSink() { return std::make_shared<SystemSink>(); }

std::shared_ptr<AudioSink> SinkFromDescription(const QString& description) {
  return std::make_shared<DescribedSink>(description);
}

int CaptureSink::Capture::peak() const {
  int peak = 0;
  for (qint16 s : samples) peak = std::max(peak, std::abs(int(s)));
  return peak;
}

// What the streaming thread of one element writes into: the capture of the sound it plays now.
struct CaptureSink::Context {
  std::shared_ptr<Shared> keepAlive;
  GstElement* element;
  qsizetype index = -1;  // under the shared mutex; -1 until the element is told or samples come
};

struct CaptureSink::Shared {
  mutable std::mutex mutex;
  mutable std::condition_variable arrived;
  QList<Capture> captures;
  QList<Context*> contexts;  // of the elements alive
};

std::shared_ptr<CaptureSink::Shared> CaptureSink::MakeShared() {
  return std::make_shared<Shared>();
}

qint64 CaptureSink::ReserveSound() {
  std::lock_guard lock(shared_->mutex);
  shared_->captures.append(Capture{});
  return shared_->captures.size() - 1;
}

void CaptureSink::SoundBegins(GstElement* element, qint64 reserved) {
  std::lock_guard lock(shared_->mutex);
  for (Context* context : shared_->contexts) {
    if (context->element == element) context->index = reserved;
  }
}

GstElement* CaptureSink::CreateElement() {
  const QString description =
      QStringLiteral(
          "audioconvert ! audioresample ! audio/x-raw,format=S16LE,channels=1,rate=%1 ! "
          "appsink name=capture sync=%2")
          .arg(kRate)
          .arg(realTime_ ? QStringLiteral("true") : QStringLiteral("false"));
  GstElement* bin = ElementFromDescription(description);
  if (!bin) return nullptr;
  GstElement* appsink = gst_bin_get_by_name(GST_BIN(bin), "capture");
  auto* context = new Context{shared_, bin};
  {
    std::lock_guard lock(shared_->mutex);
    shared_->contexts.append(context);
  }
  GstAppSinkCallbacks callbacks{};
  callbacks.new_sample = [](GstAppSink* sink, gpointer data) -> GstFlowReturn {
    auto* ctx = static_cast<Context*>(data);
    Shared* shared = ctx->keepAlive.get();
    GstSample* sample = gst_app_sink_pull_sample(sink);
    if (!sample) return GST_FLOW_OK;
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    GstMapInfo map;
    if (buffer && gst_buffer_map(buffer, &map, GST_MAP_READ)) {
      const auto now = Clock::now();
      std::lock_guard lock(shared->mutex);
      if (ctx->index < 0 || ctx->index >= shared->captures.size()) {
        shared->captures.append(Capture{});
        ctx->index = shared->captures.size() - 1;
      }
      Capture& capture = shared->captures[ctx->index];
      if (capture.firstTimestampNs < 0) {
        capture.firstTimestampNs =
            GST_BUFFER_PTS_IS_VALID(buffer) ? qint64(GST_BUFFER_PTS(buffer)) : 0;
        capture.firstArrival = now;
      }
      capture.lastArrival = now;
      const auto* samples = reinterpret_cast<const qint16*>(map.data);
      capture.samples.insert(capture.samples.end(), samples, samples + map.size / 2);
      gst_buffer_unmap(buffer, &map);
      shared->arrived.notify_all();
    }
    gst_sample_unref(sample);
    return GST_FLOW_OK;
  };
  gst_app_sink_set_callbacks(GST_APP_SINK(appsink), &callbacks, context, [](gpointer data) {
    auto* ctx = static_cast<Context*>(data);
    {
      std::lock_guard lock(ctx->keepAlive->mutex);
      ctx->keepAlive->contexts.removeOne(ctx);
    }
    delete ctx;
  });
  gst_object_unref(appsink);
  return bin;
}

QList<CaptureSink::Capture> CaptureSink::Captures() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->captures;
}

bool CaptureSink::WaitForFirstBuffer(int index, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(shared_->mutex);
  return shared_->arrived.wait_for(lock, timeout, [&] {
    return index < shared_->captures.size() && shared_->captures[index].firstTimestampNs >= 0;
  });
}

}  // namespace sound::gstreamer
