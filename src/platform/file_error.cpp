// The text of a file error.
#include "platform/file_error.h"

#include <QStringList>

namespace platform {

QString FileError::ToText() const {
  QStringList where;
  if (line > 0) {
    where << QStringLiteral("line %1").arg(line);
  } else if (offset >= 0) {
    where << QStringLiteral("byte %1").arg(offset);
  }
  if (!field.isEmpty()) where << field;
  QString text =
      where.isEmpty() ? message : where.join(QStringLiteral(", ")) + QStringLiteral(": ") + message;
  return file.isEmpty() ? text : file + QStringLiteral(": ") + text;
}

FileError WholeFileError(const QString& file, const QString& message, int systemError) {
  FileError error;
  error.file = file;
  error.message = message;
  error.systemError = systemError;
  return error;
}

FileError SystemFileError(const QString& file, const QString& doing, int systemError) {
  return WholeFileError(file, doing + QStringLiteral(": ") + qt_error_string(systemError),
                        systemError);
}

}  // namespace platform
