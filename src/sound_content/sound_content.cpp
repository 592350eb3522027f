// The magic bytes of the three sound formats the player decodes, and the chunks of a WAV file.
#include "sound_content/sound_content.h"

#include <algorithm>
#include <array>

namespace sound_content {
namespace {

quint8 At(QByteArrayView bytes, qsizetype i) { return quint8(bytes[i]); }

// Little-endian fields of a RIFF file.
quint16 Get16(QByteArrayView bytes, qsizetype at) {
  return quint16(At(bytes, at) | At(bytes, at + 1) << 8);
}
quint32 Get32(QByteArrayView bytes, qsizetype at) {
  return quint32(Get16(bytes, at)) | quint32(Get16(bytes, at + 2)) << 16;
}

bool StartsWith(QByteArrayView bytes, qsizetype at, const char* magic, qsizetype length) {
  return bytes.size() >= at + length && bytes.sliced(at, length) == QByteArrayView(magic, length);
}

bool IsWave(QByteArrayView head) {
  return (StartsWith(head, 0, "RIFF", 4) || StartsWith(head, 0, "RF64", 4)) &&
         StartsWith(head, 8, "WAVE", 4);
}

bool IsMidi(QByteArrayView head) {
  if (!StartsWith(head, 0, "MThd\0\0\0\x06", 8) || head.size() < 14) return false;
  const int format = At(head, 8) << 8 | At(head, 9);
  const int tracks = At(head, 10) << 8 | At(head, 11);
  if (format > 2 || tracks == 0) return false;
  // The first track follows the header when the file is long enough to show it.
  return head.size() < 18 || StartsWith(head, 14, "MTrk", 4);
}

// The length of an MPEG audio frame whose four header bytes start at `at`; 0 when they are not a
// frame header.
qsizetype MpegFrameLength(QByteArrayView bytes, qsizetype at) {
  if (bytes.size() < at + 4) return 0;
  const quint32 header = quint32(At(bytes, at)) << 24 | quint32(At(bytes, at + 1)) << 16 |
                         quint32(At(bytes, at + 2)) << 8 | At(bytes, at + 3);
  if ((header & 0xFFE00000u) != 0xFFE00000u) return 0;
  const unsigned version = header >> 19 & 3;  // 0 MPEG-2.5, 2 MPEG-2, 3 MPEG-1
  const unsigned layer = header >> 17 & 3;    // 1 layer III, 2 layer II, 3 layer I
  const unsigned bitrateIndex = header >> 12 & 15;
  const unsigned rateIndex = header >> 10 & 3;
  const unsigned padding = header >> 9 & 1;
  // A reserved version, layer or rate; the free bitrate, whose frames cannot be measured here.
  if (version == 1 || layer == 0 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) {
    return 0;
  }
  constexpr std::array<std::array<int, 15>, 5> kBitrates = {{
      {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},  // MPEG-1 layer I
      {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},     // MPEG-1 layer II
      {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},      // MPEG-1 layer III
      {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},     // MPEG-2 layer I
      {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},          // MPEG-2 II, III
  }};
  constexpr std::array<int, 3> kRates = {44100, 48000, 32000};
  const bool mpeg1 = version == 3;
  const size_t table = mpeg1 ? size_t(3 - layer) : (layer == 3 ? 3 : 4);
  const qsizetype bitrate = qsizetype(kBitrates[table][bitrateIndex]) * 1000;
  const qsizetype rate = kRates[rateIndex] >> (mpeg1 ? 0 : version == 2 ? 1 : 2);
  if (layer == 3) return (12 * bitrate / rate + padding) * 4;
  const qsizetype samples = (layer == 1 && !mpeg1) ? 72 : 144;
  return samples * bitrate / rate + padding;
}

// The length of an ID3v2 tag at the start, 0 when there is none.
qsizetype Id3TagLength(QByteArrayView head) {
  if (!StartsWith(head, 0, "ID3", 3) || head.size() < 10) return 0;
  if (At(head, 3) < 2 || At(head, 3) > 4 || At(head, 4) == 0xFF) return 0;
  qsizetype size = 0;
  for (qsizetype i = 6; i < 10; ++i) {
    if (At(head, i) & 0x80) return 0;  // a tag size is four 7-bit bytes
    size = size << 7 | At(head, i);
  }
  const bool footer = At(head, 5) & 0x10;
  return 10 + size + (footer ? 10 : 0);
}

bool IsMpegAudio(QByteArrayView head) {
  const qsizetype tag = Id3TagLength(head);
  // A tag longer than the bytes checked (cover art) hides the first frame; the tag itself is one
  // only MPEG audio files carry.
  if (tag > 0 && tag + 4 > head.size()) return true;
  const qsizetype frame = MpegFrameLength(head, tag);
  if (frame == 0) return false;
  // The next frame must follow where this one says it ends, when the bytes reach that far.
  const qsizetype next = tag + frame;
  if (next + 4 > head.size()) return true;
  return MpegFrameLength(head, next) != 0 && ((At(head, tag + 1) ^ At(head, next + 1)) & 0x1E) == 0;
}

}  // namespace

SoundContent SniffSoundContent(QByteArrayView head) {
  head = head.first(std::min(head.size(), kSoundCheckBytes));
  if (IsWave(head)) return SoundContent::Wave;
  if (IsMidi(head)) return SoundContent::Midi;
  if (IsMpegAudio(head)) return SoundContent::MpegAudio;
  return SoundContent::Other;
}

WaveLayout ReadWaveLayout(QByteArrayView bytes, qint64 fileSize) {
  WaveLayout layout;
  if (!IsWave(bytes)) return layout;
  qsizetype at = 12;
  while (at + 8 <= bytes.size()) {
    const quint32 size = Get32(bytes, at + 4);
    const qsizetype body = at + 8;
    if (StartsWith(bytes, at, "fmt ", 4) && layout.formatTag < 0) {
      if (size < 2 || body + 2 > bytes.size()) return layout;
      int tag = Get16(bytes, body);
      // The extensible format names its coding in the first two bytes of its sub-format.
      if (tag == 0xFFFE) {
        if (size < 26 || body + 26 > bytes.size()) return layout;
        tag = Get16(bytes, body + 24);
      }
      if (size >= 16 && body + 16 <= bytes.size()) {
        layout.channels = Get16(bytes, body + 2);
        layout.sampleRate = qint64(Get32(bytes, body + 4));
        layout.blockAlign = Get16(bytes, body + 12);
        layout.bitsPerSample = Get16(bytes, body + 14);
      }
      layout.formatTag = tag;
    } else if (StartsWith(bytes, at, "data", 4) && layout.formatTag >= 0) {
      // A data chunk longer than the file holds what the file holds, in whole frames.
      qint64 length = std::min<qint64>(size, std::max<qint64>(0, fileSize - body));
      if (layout.blockAlign > 0) length -= length % layout.blockAlign;
      layout.dataOffset = body;
      layout.dataBytes = length;
      return layout;
    }
    // Chunks are padded to an even length.
    at = body + qsizetype(size) + (size & 1);
  }
  return layout;
}

int WaveFormatTag(QByteArrayView head) {
  head = head.first(std::min(head.size(), kSoundCheckBytes));
  return ReadWaveLayout(head, 0).formatTag;
}

bool IsPlainPcm(const WaveLayout& layout) {
  return layout.formatTag == 1 && (layout.channels == 1 || layout.channels == 2) &&
         (layout.bitsPerSample == 8 || layout.bitsPerSample == 16) &&
         layout.blockAlign == layout.channels * layout.bitsPerSample / 8 &&
         layout.sampleRate >= kMinPlainRate && layout.sampleRate <= kMaxPlainRate &&
         layout.dataOffset >= 0;
}

SoundContent ContentOfDeviceType(const QString& type) {
  if (type == QLatin1String("waveaudio")) return SoundContent::Wave;
  if (type == QLatin1String("mpegvideo")) return SoundContent::MpegAudio;
  if (type == QLatin1String("sequencer")) return SoundContent::Midi;
  return SoundContent::Other;
}

}  // namespace sound_content
