// The program's own small settings file beside the settings file: UTF-8 "key=value" lines for the
// options that the fixed settings layout has no room for (the panel's zoom, the remote control).
#pragma once

#include <QString>
#include <QStringView>
#include <optional>
#include <utility>
#include <vector>

#include "platform/file_error.h"

namespace platform {

class KeyValueFile {
 public:
  // Reads `path`. A missing file gives an empty set; a file that cannot be read, or a line that is
  // neither empty, a "#" comment nor "key=value", gives nullopt and says why and where in `error`.
  static std::optional<KeyValueFile> Read(const QString& path, FileError* error);
  // Parses the file's bytes; `name` is the error's file.
  static std::optional<KeyValueFile> Parse(const QByteArray& bytes, const QString& name,
                                           FileError* error);

  bool Contains(QStringView key) const;
  QString Value(QStringView key, const QString& fallback = QString()) const;
  // Replaces the value of a key in its place, or adds the key at the end.
  void SetValue(const QString& key, const QString& value);
  void Remove(QStringView key);

  // The file's bytes: one "key=value" line each, in the order read and added, LF line ends.
  QByteArray Bytes() const;
  // Writes the file in one piece: on failure the old file is kept and `error` says why.
  bool Write(const QString& path, FileError* error) const;

  const std::vector<std::pair<QString, QString>>& Entries() const { return entries_; }

 private:
  std::vector<std::pair<QString, QString>> entries_;
};

// The program's own file beside a settings file: "SRM-84.in4" → "SRM-84.conf" in the same folder.
QString KeyValueFilePathBeside(const QString& settingsFilePath);

}  // namespace platform
