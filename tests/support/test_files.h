// Writing the files a test reads into a folder of its own.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

namespace testsupport {

// Writes `bytes` as `name` in `folder` and returns the file's path. A write that fails is not
// checked here: it shows as the reader's error in the test that reads the file.
inline QString WriteTestFile(const QString& folder, const QString& name, const QByteArray& bytes) {
  const QString path = QDir(folder).filePath(name);
  QFile file(path);
  if (file.open(QIODevice::WriteOnly)) file.write(bytes);
  return path;
}

}  // namespace testsupport
