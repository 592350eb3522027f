// The running program's folder, read from the kernel, against the build folder of this build.
#include "program_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace platform {

QString ProgramFilePath(const QString& installed, const QString& builtName) {
  const QString programFolder =
      QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
  const QString buildFolder = QStringLiteral(SRM_BUILD_DIR);
  if (programFolder == buildFolder || programFolder.startsWith(buildFolder + QLatin1Char('/'))) {
    return buildFolder + QLatin1Char('/') + builtName;
  }
  return QDir::cleanPath(programFolder + QLatin1Char('/') + installed);
}

}  // namespace platform
