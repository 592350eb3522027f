// The multimedia command-string layer: the few commands the sound player sends, interpreted over
// GStreamer with one pipeline per alias, kept and reused from sound to sound.
#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>
#include <map>
#include <memory>

#include "audio_sink.h"
#include "sound_cache.h"

namespace sound::gstreamer {

// The results the layer gives; 0 is success.
namespace mcierr {
constexpr quint32 kOk = 0;
constexpr quint32 kUnrecognizedKeyword = 259;
constexpr quint32 kUnrecognizedCommand = 261;
constexpr quint32 kInvalidDeviceName = 263;  // an alias that is not open, or an unknown type
constexpr quint32 kCannotLoadDriver = 266;   // no decoder or player for the device type
constexpr quint32 kMissingParameter = 273;
constexpr quint32 kFileNotFound = 275;
constexpr quint32 kDuplicateAlias = 289;
constexpr quint32 kNoClosingQuote = 294;
constexpr quint32 kInvalidFile = 296;  // a file that is not sound of the type
}  // namespace mcierr

// Larger sound files are refused unread; a sound of this size already plays for hours.
constexpr qint64 kMaxSoundFileBytes = qint64(1) << 30;

// Where the sound player sends its commands; the product's is GstMci, tests record.
class MciPort {
 public:
  virtual ~MciPort() = default;
  virtual quint32 mciSendString(const QString& command) = 0;
};

// One command string taken apart.
struct MciCommand {
  enum class Verb { Open, Play, Stop, Close };
  Verb verb = Verb::Close;
  QString name;   // the file of open, the alias of the others
  QString type;   // open: waveaudio, mpegvideo or sequencer
  QString alias;  // open
  bool wait = false;
  qint64 fromMs = -1;  // play ... from N (milliseconds); -1 plays on from where it stands
  friend bool operator==(const MciCommand&, const MciCommand&) = default;
};

// Verbs and keywords are case-insensitive; a name may be in double quotes. Returns an mcierr code.
quint32 ParseMciCommand(const QString& command, MciCommand& parsed);

class GstMci final : public MciPort {
 public:
  explicit GstMci(std::shared_ptr<AudioSink> sink = SystemAudioSink());
  ~GstMci() override;
  GstMci(const GstMci&) = delete;
  GstMci& operator=(const GstMci&) = delete;

  quint32 mciSendString(const QString& command) override;

  // Called about every 15 ms while "play ... wait" blocks, so that windows can repaint.
  void SetWaitHook(std::function<void()> hook) { waitHook_ = std::move(hook); }

  // Told the factory name of every element that joins a pipeline (a channel's own, or a decoder
  // of a file), for tests to see what a file made the layer build. Set before the first open.
  void SetElementObserver(std::function<void(const QString& factory)> observer) {
    observer_ = std::move(observer);
  }

  // The sink new pipelines play into.
  AudioSink& sink() { return *sink_; }

  // The sounds decoded once and kept.
  const SoundCache& cache() const { return *cache_; }
  // Decoders (the MIDI synthesiser among them) that exist now; none once every sound is decoded.
  int LiveDecoders() const;

 private:
  struct Channel;
  struct Device;
  quint32 Open(const MciCommand& command);
  quint32 Play(const QString& alias, bool wait, qint64 fromMs);
  quint32 Stop(const QString& alias);
  quint32 Close(const QString& alias);

  std::shared_ptr<AudioSink> sink_;
  std::shared_ptr<SoundCache> cache_ = std::make_shared<SoundCache>();
  std::function<void()> waitHook_;
  std::function<void(const QString&)> observer_;
  std::map<QString, std::shared_ptr<Channel>> channels_;  // by lower-case alias, kept for good
  std::map<QString, std::shared_ptr<Device>> devices_;    // the open aliases
};

}  // namespace sound::gstreamer
