// 16-bit PCM wav: header fields and the data chunk.
#include "wav_file.h"

#include <QtEndian>
#include <algorithm>

namespace sound {
namespace {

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

quint32 Get32(const QByteArray& in, qsizetype at) {
  return qFromLittleEndian<quint32>(in.constData() + at);
}
quint16 Get16(const QByteArray& in, qsizetype at) {
  return qFromLittleEndian<quint16>(in.constData() + at);
}

}  // namespace

QByteArray EncodeWav(const std::vector<qint16>& samples, int sampleRate) {
  const auto dataBytes = quint32(samples.size() * 2);
  QByteArray out;
  out.reserve(44 + qsizetype(dataBytes));
  out.append("RIFF", 4);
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
  for (qint16 sample : samples) Put16(out, quint16(sample));
  return out;
}

WavSound DecodeWav(const QByteArray& bytes) {
  WavSound sound;
  if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE") {
    sound.error = QStringLiteral("not a wav file");
    return sound;
  }
  int channels = 0;
  qsizetype at = 12;
  while (at + 8 <= bytes.size()) {
    const QByteArray id = bytes.mid(at, 4);
    const quint32 size = Get32(bytes, at + 4);
    const qsizetype body = at + 8;
    const qsizetype end = std::min<qsizetype>(bytes.size(), body + qsizetype(size));
    if (id == "fmt ") {
      if (end - body < 16 || Get16(bytes, body) != 1 || Get16(bytes, body + 14) != 16) {
        sound.error = QStringLiteral("only 16-bit PCM wav files are read");
        return sound;
      }
      channels = Get16(bytes, body + 2);
      sound.sampleRate = int(Get32(bytes, body + 4));
    } else if (id == "data") {
      if (channels < 1) {
        sound.error = QStringLiteral("the data chunk comes before the format");
        return sound;
      }
      const qsizetype frame = 2 * channels;
      for (qsizetype p = body; p + frame <= end; p += frame) {
        sound.samples.push_back(qint16(Get16(bytes, p)));
      }
      return sound;
    }
    at = body + qsizetype(size) + (size & 1);
  }
  sound.error = QStringLiteral("the file has no sound data");
  return sound;
}

}  // namespace sound
