// The writer of 16-bit PCM wav files, as `faretool speak --wav` writes them, and their reader,
// which takes the chunks as sound_content::ReadWaveLayout finds them.
//
// Layout, little-endian:
//   offset 0,  4 bytes  "RIFF"
//   offset 4,  4 bytes  unsigned, file size − 8
//   offset 8,  4 bytes  "WAVE"
//   offset 12, 4 bytes  "fmt "          chunk id
//   offset 16, 4 bytes  16              chunk size
//   offset 20, 2 bytes  1               PCM
//   offset 22, 2 bytes  channels        (1 written)
//   offset 24, 4 bytes  sample rate
//   offset 28, 4 bytes  byte rate       rate × channels × 2
//   offset 32, 2 bytes  block align     channels × 2
//   offset 34, 2 bytes  16              bits a sample
//   offset 36, 4 bytes  "data"
//   offset 40, 4 bytes  unsigned, N × channels × 2
//   offset 44           the samples, signed 16-bit, channels interleaved
// The reader skips chunks it does not know and takes the first channel of a stereo file.
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <vector>

namespace sound {

struct WavSound {
  int sampleRate = 0;
  std::vector<qint16> samples;  // mono
  QString error;                // empty when the file was read
};

QByteArray EncodeWav(const std::vector<qint16>& samples, int sampleRate);
WavSound DecodeWav(const QByteArray& bytes);

}  // namespace sound
