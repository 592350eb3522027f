// The media of faretool record: sound files decoded to the track's samples, the track mixed from
// the sounds and speech at their times, and the video file written through GStreamer.
#pragma once

#include <QImage>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace faretool {

// The audio track: 16-bit stereo at 48 kHz, interleaved.
inline constexpr int kTrackRate = 48000;
inline constexpr int kTrackChannels = 2;

struct Pcm {
  std::vector<qint16> samples;  // interleaved
  qint64 frames() const { return qint64(samples.size()) / kTrackChannels; }
};

// Decodes a sound file (wav, mp3, mid) to the track's format; nullopt with `error` set.
std::optional<Pcm> DecodeSoundFile(const QString& path, QString* error);
// Mono samples at `rate` (the speech engine's) in the track's format.
Pcm PcmFromMono(const std::vector<qint16>& mono, int rate);

// The sounds of a recording as they are placed: a sound on a channel ends where the channel's
// next sound starts, as the sound player closes the channel first.
class TrackMixer {
 public:
  // `channel` names the sound player's channel; "" plays on a channel of its own.
  void Place(const QString& channel, std::shared_ptr<const Pcm> pcm, qint64 startFrame);
  // The mixed samples of [from, to), frames counted from the start of the track.
  std::vector<qint16> Mix(qint64 from, qint64 to);

 private:
  struct Voice {
    QString channel;
    std::shared_ptr<const Pcm> pcm;
    qint64 start;
    qint64 end;  // cut here (exclusive), or at the sound's own end
  };
  std::vector<Voice> voices_;
};

class VideoWriter {
 public:
  enum class Container { WebM, Mp4 };

  // The container by the file's extension (.webm or .mp4); nullopt for any other.
  static std::optional<Container> ContainerFor(const QString& path);
  // Starts the encoding pipeline: VP8 and Vorbis in WebM, or H.264 and AAC in MP4. nullptr with
  // `error` set when an element is missing or the file cannot be opened.
  static std::unique_ptr<VideoWriter> Open(const QString& path, Container container, QSize size,
                                           int fps, bool withAudio, QString* error);
  ~VideoWriter();

  // A frame of `size` (32-bit RGB), shown for `frames` frame times.
  bool PushFrame(const QImage& frame, int frames = 1);
  // Track samples following those pushed before.
  bool PushAudio(const std::vector<qint16>& samples);
  // Ends both streams and waits until the file is written.
  bool Finish(QString* error);

 private:
  struct Pipeline;
  explicit VideoWriter(std::unique_ptr<Pipeline> pipeline);
  std::unique_ptr<Pipeline> pipeline_;
};

}  // namespace faretool
