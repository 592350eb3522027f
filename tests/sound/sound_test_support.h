// What the sound tests share: the sample sounds, and the command layer with a capture sink that
// records every element it builds, from the threads that build them.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QStringList>
#include <memory>
#include <mutex>

#include "sound/gstreamer/mci.h"

namespace sound {

inline QString Sample(const char* name) {
  return QStringLiteral(SRM_SOURCE_DIR "/samples/sounds/") + QString::fromUtf8(name);
}

inline QByteArray SampleBytes(const char* name) {
  QFile file(Sample(name));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly));
  return file.readAll();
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

}  // namespace sound
