// How the build steps of this folder write the C++ source they make.
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <cstdio>

namespace lighting {

// Writes `source` to `path` whole; says so on standard error and returns 1 when it cannot.
inline int WriteGeneratedSource(const char* path, const QByteArray& source) {
  QFile out(QString::fromLocal8Bit(path));
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(source) != source.size()) {
    std::fprintf(stderr, "%s: cannot write %s\n", qPrintable(QCoreApplication::applicationName()),
                 path);
    return 1;
  }
  return 0;
}

}  // namespace lighting
