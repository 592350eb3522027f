// Reading and writing the program's own "key=value" settings file.
#include "platform/key_value_file.h"

#include <QFileInfo>
#include <QStringDecoder>
#include <algorithm>

#include "platform/file_open.h"
#include "platform/file_write.h"
#include "platform/text_encoding.h"

namespace platform {

namespace {

// The file holds a handful of options; anything larger is not ours.
constexpr qint64 kMaxFileBytes = 64 * 1024;

}  // namespace

// A file that does not exist gives an empty set of entries, not an error; one that cannot be read
// or parsed gives nullopt and fills `error` if the caller passed one.
std::optional<KeyValueFile> KeyValueFile::Read(const QString& path, FileError* error) {
  const QFileInfo info(path);
  // exists() follows links, so a link whose target is gone looks missing; the isSymLink test sends
  // it on to ReadOutsideFile, which reports it as an error.
  if (!info.exists() && !info.isSymLink()) return KeyValueFile();
  const ReadFile file = ReadOutsideFile(path, kMaxFileBytes);
  if (!file.bytes) {
    if (error) *error = file.error;
    return std::nullopt;
  }
  return Parse(*file.bytes, path, error);
}

std::optional<KeyValueFile> KeyValueFile::Parse(const QByteArray& bytes, const QString& name,
                                                FileError* error) {
  KeyValueFile result;
  if (const qsizetype bad = textencoding::FirstInvalidUtf8(bytes); bad >= 0) {
    if (error) {
      *error = OffsetError(name, bad, QString(), QStringLiteral("not UTF-8 text"));
      error->line = std::count(bytes.cbegin(), bytes.cbegin() + bad, '\n') + 1;
    }
    return std::nullopt;
  }
  QStringDecoder decoder(QStringDecoder::Utf8);  // skips a byte-order mark
  const QString text = decoder.decode(bytes);
  const QStringList lines = text.split(u'\n');
  for (qsizetype index = 0; index < lines.size(); ++index) {
    QString line = lines[index];
    if (line.endsWith(u'\r')) line.chop(1);
    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(u'#')) continue;
    const qsizetype equals = line.indexOf(u'=');
    // Only the first "=" splits, so "a=b=c" gives key a and value "b=c". A line without "=" and
    // one such as "=x" both get an empty key and refuse the whole file, while "key=" is a valid
    // empty value.
    const QString key = equals < 0 ? QString() : line.left(equals).trimmed();
    if (key.isEmpty()) {
      if (error) {
        *error = LineError(name, index + 1, QString(), QStringLiteral("not a key=value line"));
      }
      return std::nullopt;
    }
    result.SetValue(key, line.mid(equals + 1).trimmed());
  }
  return result;
}

bool KeyValueFile::Contains(QStringView key) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [key](const auto& entry) { return entry.first == key; });
}

QString KeyValueFile::Value(QStringView key, const QString& fallback) const {
  for (const auto& entry : entries_) {
    if (entry.first == key) return entry.second;
  }
  return fallback;
}

// Replacing in place keeps keys unique and in first-seen order, so the last of several equal keys
// in a parsed file wins.
void KeyValueFile::SetValue(const QString& key, const QString& value) {
  for (auto& entry : entries_) {
    if (entry.first == key) {
      entry.second = value;
      return;
    }
  }
  entries_.emplace_back(key, value);
}

void KeyValueFile::Remove(QStringView key) {
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                [key](const auto& entry) { return entry.first == key; }),
                 entries_.end());
}

// Only the entries are written, in stored order; comments and blank lines of a parsed file are not
// kept.
QByteArray KeyValueFile::Bytes() const {
  QByteArray bytes;
  for (const auto& [key, value] : entries_) {
    bytes += key.toUtf8() + '=' + value.toUtf8() + '\n';
  }
  return bytes;
}

bool KeyValueFile::Write(const QString& path, FileError* error) const {
  if (const std::optional<FileError> failure = WriteOutsideFile(path, Bytes())) {
    if (error) *error = *failure;
    return false;
  }
  return true;
}

QString KeyValueFilePathBeside(const QString& settingsFilePath) {
  const QFileInfo info(settingsFilePath);
  const QString folder = info.path();
  // Only the last suffix is replaced: "/etc/my.app.ini" gives "/etc/my.app.conf". The root folder
  // already ends in a slash.
  return (folder.endsWith(u'/') ? folder : folder + u'/') + info.completeBaseName() +
         QStringLiteral(".conf");
}

}  // namespace platform
