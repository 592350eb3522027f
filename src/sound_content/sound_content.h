// What a sound file holds, told from its first bytes, and whether that is what its device type
// plays: a pure check made before anything is decoded; and the layout of a WAV file's samples.
#pragma once

#include <QByteArrayView>
#include <QString>

namespace sound_content {

enum class SoundContent {
  Wave,       // RIFF/WAVE
  MpegAudio,  // MPEG-1/2 audio layers I to III (mp3), with or without an ID3v2 tag in front
  Midi,       // Standard MIDI File
  Other,      // anything else: playlists, other containers, text, nothing at all
};

// How many first bytes the check looks at; fewer are enough for a short file.
inline constexpr qsizetype kSoundCheckBytes = 4096;

// The content of a file whose first bytes (up to kSoundCheckBytes) are `head`.
SoundContent SniffSoundContent(QByteArrayView head);

// What the chunks of a RIFF/WAVE file say of its samples, read from its first bytes (the reader
// of the format; the sound layer plays the samples of plain PCM itself).
//
// Layout, little-endian: "RIFF" (or "RF64"), 4 bytes of size, "WAVE", then chunks, each a 4-byte
// id, a 4-byte size and the body, padded to an even length. Chunks the reader does not know
// ("LIST", "fact", ...) are skipped, before the format chunk as after it.
//   "fmt " body offset 0,  2 bytes  coding (1 PCM, 3 float, 6 A-law, 7 µ-law, 2 and 17 ADPCM,
//                                   85 MPEG layer III, 0xFFFE extensible)
//               offset 2,  2 bytes  channels
//               offset 4,  4 bytes  sample rate
//               offset 8,  4 bytes  bytes a second
//               offset 12, 2 bytes  bytes a frame (block align)
//               offset 14, 2 bytes  bits a sample
//               offset 24, 2 bytes  extensible only: the coding of its sub-format
//   "data" body             the samples, channels interleaved; 8-bit PCM unsigned, 16-bit signed
struct WaveLayout {
  int formatTag = -1;  // the coding of the first format chunk; -1 when there is none
  int channels = 0;    // the shape of the samples: 0 when the format chunk is too short to say
  qint64 sampleRate = 0;
  int blockAlign = 0;
  int bitsPerSample = 0;
  qint64 dataOffset = -1;  // of the first sample byte: -1 when no data chunk follows the format
  qint64 dataBytes = 0;    // of the samples within the file, in whole frames
};

// The layout of `bytes`, the first bytes of a file of `fileSize` bytes.
WaveLayout ReadWaveLayout(QByteArrayView bytes, qint64 fileSize);

// The coding of a RIFF/WAVE file from its format chunk, -1 when the first bytes hold no format
// chunk.
int WaveFormatTag(QByteArrayView head);

// The sample rates of plain PCM the layer reads itself; others go to GStreamer's parser.
inline constexpr qint64 kMinPlainRate = 1000;
inline constexpr qint64 kMaxPlainRate = 384000;

// Integer PCM of 8 or 16 bits in one or two channels, whose data chunk was found.
bool IsPlainPcm(const WaveLayout& layout);

// The number of 16-bit samples the data chunk of a plain PCM layout makes.
inline qint64 PlainPcmSampleCount(const WaveLayout& layout) {
  return layout.dataBytes / (layout.bitsPerSample / 8);
}

// Appends the whole frames of `data`, the samples of a plain PCM layout, as interleaved signed
// 16-bit samples to a vector of them.
template <typename Samples>
void AppendPlainPcm(QByteArrayView data, const WaveLayout& layout, Samples& samples) {
  if (layout.blockAlign <= 0) return;
  const qsizetype whole = data.size() - data.size() % layout.blockAlign;
  const auto byte = [&](qsizetype i) { return int(quint8(data[i])); };
  if (layout.bitsPerSample == 8) {
    // 8-bit samples are unsigned, silence at 128.
    for (qsizetype i = 0; i < whole; ++i) samples.push_back(qint16((byte(i) - 128) * 256));
  } else {
    for (qsizetype i = 0; i + 1 < whole; i += 2) {
      samples.push_back(qint16(quint16(byte(i) | byte(i + 1) << 8)));
    }
  }
}

// The content a device type plays: waveaudio, mpegvideo or sequencer; Other for any other type.
SoundContent ContentOfDeviceType(const QString& type);

}  // namespace sound_content
