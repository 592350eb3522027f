// What the sound tests share: the sample sounds, WAV files made of chunks, and the command layer
// with a capture sink that records every element it builds, from the threads that build them.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QStringList>
#include <memory>
#include <mutex>
#include <vector>

#include "sound/gstreamer/mci.h"

namespace sound::gstreamer {

inline QString Sample(const char* name) {
  return QStringLiteral(SRM_SOURCE_DIR "/samples/sounds/") + QString::fromUtf8(name);
}

inline QByteArray SampleBytes(const char* name) {
  QFile file(Sample(name));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly));
  return file.readAll();
}

// The bytes of a WAV file: RIFF chunks, each an id and its body, padded to even lengths.
inline QByteArray Le(quint32 value, int bytes) {
  QByteArray out;
  for (int i = 0; i < bytes; ++i) out.append(char(value >> (8 * i)));
  return out;
}
inline QByteArray RiffChunk(const char* id, const QByteArray& body, qint64 statedSize = -1) {
  QByteArray chunk = QByteArray(id, 4) + Le(quint32(statedSize < 0 ? body.size() : statedSize), 4);
  chunk += body;
  if (body.size() % 2) chunk.append('\0');
  return chunk;
}
inline QByteArray FormatChunk(int tag, int channels, int rate, int bits) {
  const int align = channels * bits / 8;
  return RiffChunk("fmt ", Le(tag, 2) + Le(channels, 2) + Le(rate, 4) + Le(rate * align, 4) +
                               Le(align, 2) + Le(bits, 2));
}
inline QByteArray WaveFile(const QList<QByteArray>& chunks) {
  const QByteArray body = "WAVE" + chunks.join();
  return "RIFF" + Le(quint32(body.size()), 4) + body;
}
// 16-bit samples as 24-bit integers, a coding the layer leaves to GStreamer's parser.
inline QByteArray Pcm24(const std::vector<qint16>& samples) {
  QByteArray out;
  for (qint16 sample : samples) out += Le(quint32(qint32(sample) * 256), 3);
  return out;
}

struct ObservedMci {
  explicit ObservedMci(bool realTime = false) : sink(std::make_shared<CaptureSink>(realTime)) {
    mci.SetElementObserver([this](const QString& factory) {
      std::lock_guard lock(mutex);
      elements << factory;
    });
  }
  QStringList Elements() {
    std::lock_guard lock(mutex);
    return elements;
  }
  // What was built since the last call.
  QString TakeElements() {
    std::lock_guard lock(mutex);
    const QString built = elements.join(' ');
    elements.clear();
    return built;
  }
  std::mutex mutex;
  QStringList elements;
  std::shared_ptr<CaptureSink> sink;
  GstMci mci{sink};  // last, so it is let go before what its threads write into
};

}  // namespace sound::gstreamer
