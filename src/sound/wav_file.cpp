// 16-bit PCM wav: the header written, and the samples read over the layout the file check reads.
#include "wav_file.h"

#include <QtEndian>
#include <algorithm>

#include "sound_content/sound_content.h"

namespace sound {
namespace {

// qToLittleEndian puts the low byte first whatever the host's byte order, so 44 is stored as the
// bytes 2C 00 00 00.
void Put32(QByteArray& out, quint32 value) {
  char bytes[4];
  qToLittleEndian(value, bytes);
  out.append(bytes, 4);
}

void Put16(QByteArray& out, quint16 value) {
  char bytes[2];
  qToLittleEndian(value, bytes);
  out.append(bytes, 2);
}

}  // namespace

QByteArray EncodeWav(const std::vector<qint16>& samples, int sampleRate) {
  const auto dataBytes = quint32(samples.size() * 2);
  QByteArray out;
  out.reserve(44 + qsizetype(dataBytes));
  out.append("RIFF", 4);
  // The size counts everything after this field: the 44 header bytes less the first 8, plus the
  // samples. Three samples make 6 data bytes, so 42 is written in a file of 50.
  Put32(out, 36 + dataBytes);
  out.append("WAVEfmt ", 8);
  Put32(out, 16);
  Put16(out, 1);
  Put16(out, 1);
  Put32(out, quint32(sampleRate));
  Put32(out, quint32(sampleRate) * 2);
  Put16(out, 2);
  Put16(out, 16);
  out.append("data", 4);
  Put32(out, dataBytes);
  // The cast keeps the bit pattern, so -2 becomes FFFE and is stored as FE FF.
  for (qint16 sample : samples) Put16(out, quint16(sample));
  return out;
}

WavSound DecodeWav(const QByteArray& bytes) {
  WavSound sound;
  if (sound_content::SniffSoundContent(bytes) != sound_content::SoundContent::Wave) {
    sound.error = QStringLiteral("not a wav file");
    return sound;
  }
  const sound_content::WaveLayout layout = sound_content::ReadWaveLayout(bytes, bytes.size());
  // A missing format chunk (tag -1) passes on to the next check, which catches it because a data
  // chunk is recorded only after a format chunk. At least one channel keeps the step of the loop
  // below above zero.
  if (layout.formatTag >= 0 && (layout.formatTag != 1 || layout.bitsPerSample != 16 ||
                                layout.channels < 1 || layout.blockAlign != 2 * layout.channels)) {
    sound.error = QStringLiteral("only 16-bit PCM wav files are read");
    return sound;
  }
  if (layout.dataOffset < 0) {
    sound.error = QStringLiteral("the file has no sound data");
    return sound;
  }
  sound.sampleRate = int(layout.sampleRate);
  std::vector<qint16> interleaved;
  // The slice stays inside the bytes because their own size was given as the file size, to which
  // ReadWaveLayout cuts dataBytes.
  sound_content::AppendPlainPcm(QByteArrayView(bytes).sliced(layout.dataOffset, layout.dataBytes),
                                layout, interleaved);
  for (size_t i = 0; i < interleaved.size(); i += size_t(layout.channels)) {
    sound.samples.push_back(interleaved[i]);
  }
  return sound;
}

}  // namespace sound
