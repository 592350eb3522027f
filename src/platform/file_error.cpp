// The text of a file error.
#include "platform/file_error.h"

#include <QStringList>

namespace platform {

// Joins the known places with commas, then puts the file name and those places in front of the
// message: byte 16 in field size of a.bin gives "a.bin: byte 16, size: too long".
QString FileError::ToText() const {
  QStringList where;
  // Offset 0 is a real place, the first byte, so only a negative offset counts as unknown, while
  // lines start at 1.
  if (line > 0) {
    where << QStringLiteral("line %1").arg(line);
  } else if (offset >= 0) {
    where << QStringLiteral("byte %1").arg(offset);
  }
  if (!field.isEmpty() && !messageNamesField) where << field;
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

FileError LineError(const QString& file, qint64 line, const QString& field,
                    const QString& message) {
  return {file, line, -1, field, message, 0};
}

FileError OffsetError(const QString& file, qint64 offset, const QString& field,
                      const QString& message) {
  return {file, 0, offset, field, message, 0};
}

}  // namespace platform
