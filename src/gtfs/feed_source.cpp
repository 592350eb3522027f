// Feeds from folders and from zip archives; the archive is read with libzip, never unpacked to
// disk.
#include "feed_source.h"

#include <unistd.h>
#include <zip.h>

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>

#include "feed_csv.h"
#include "import_failure.h"
#include "platform/file_open.h"

namespace gtfs {
namespace {

class FolderFeed final : public FeedSource {
 public:
  explicit FolderFeed(const QString& path) : dir_(path) {}

  std::optional<QByteArray> ReadFile(const QString& name) override {
    const QString path = dir_.filePath(name);
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink()) return std::nullopt;
    platform::ReadFile file = platform::ReadOutsideFile(path, FeedTable::kMaxFileBytes);
    if (!file.bytes) throw ImportFailure(file.error);
    return std::move(*file.bytes);
  }
  QString Describe() const override { return dir_.path(); }

 private:
  QDir dir_;
};

class ZipFeed final : public FeedSource {
 public:
  ZipFeed(const QString& path, zip_t* archive) : path_(path), archive_(archive) {}
  ~ZipFeed() override { zip_discard(archive_); }
  ZipFeed(const ZipFeed&) = delete;
  ZipFeed& operator=(const ZipFeed&) = delete;

  std::optional<QByteArray> ReadFile(const QString& name) override {
    const zip_int64_t index = FindEntry(name);
    if (index < 0) return std::nullopt;
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive_, static_cast<zip_uint64_t>(index), 0, &stat) != 0 ||
        !(stat.valid & ZIP_STAT_SIZE)) {
      throw Broken(name, QString::fromUtf8(zip_strerror(archive_)));
    }
    if (stat.size > static_cast<zip_uint64_t>(FeedTable::kMaxFileBytes)) {
      throw Broken(name, QStringLiteral("the file is larger than 2 GB"));
    }
    // A zip bomb is refused on what its entry claims, before anything is inflated; an entry that
    // inflates past its claim is caught below.
    const zip_uint64_t compressed = stat.valid & ZIP_STAT_COMP_SIZE ? stat.comp_size : 0;
    if (stat.size > static_cast<zip_uint64_t>(kZipRatioFloor) &&
        stat.size / kMaxZipRatio > compressed) {
      throw Broken(name, QStringLiteral("it would inflate %1 bytes from %2, more than %3 times")
                             .arg(stat.size)
                             .arg(compressed)
                             .arg(kMaxZipRatio));
    }
    if (stat.size > static_cast<zip_uint64_t>(kZipBudget - inflated_)) {
      throw Broken(name,
                   QStringLiteral("the archive's files together inflate to more than %1 bytes")
                       .arg(kZipBudget));
    }
    inflated_ += static_cast<qint64>(stat.size);
    zip_file_t* file = zip_fopen_index(archive_, static_cast<zip_uint64_t>(index), 0);
    if (file == nullptr) throw Broken(name, QString::fromUtf8(zip_strerror(archive_)));
    // The size in the archive is only a claim: the bytes grow with what is actually inflated, so
    // a small damaged archive cannot make the import reserve gigabytes.
    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(stat.size));
    char chunk[64 * 1024];
    zip_int64_t read = 0;
    while (static_cast<zip_uint64_t>(bytes.size()) < stat.size) {
      const zip_uint64_t wanted =
          std::min<zip_uint64_t>(sizeof chunk, stat.size - static_cast<zip_uint64_t>(bytes.size()));
      read = zip_fread(file, chunk, wanted);
      if (read <= 0) break;
      bytes.append(chunk, static_cast<qsizetype>(read));
    }
    // libzip tests the checksum only when a read reaches the end of the entry, so one more read
    // is made; it finds nothing in an entry of the size it claims, and fails on a damaged one.
    if (read >= 0 && static_cast<zip_uint64_t>(bytes.size()) == stat.size) {
      read = zip_fread(file, chunk, 1);
      if (read > 0) {
        zip_fclose(file);
        throw Broken(name, QStringLiteral("the entry is longer than the archive says"));
      }
    }
    const QString error = read < 0 ? QString::fromUtf8(zip_file_strerror(file)) : QString();
    zip_fclose(file);
    if (read < 0) throw Broken(name, error);
    if (static_cast<zip_uint64_t>(bytes.size()) != stat.size) {
      throw Broken(name, QStringLiteral("the entry ends early"));
    }
    return bytes;
  }
  QString Describe() const override { return path_; }

 private:
  // An entry of the archive that cannot be read: the entry is the place in the archive.
  ImportFailure Broken(const QString& name, const QString& why) const {
    platform::FileError error =
        platform::WholeFileError(path_, QStringLiteral("%1 cannot be read: %2").arg(name, why));
    error.field = name;
    error.messageNamesField = true;
    return ImportFailure(std::move(error));
  }

  // The entry at the top of the archive, else the first one of that name in a folder, since many
  // feeds are zipped together with the folder that held them.
  zip_int64_t FindEntry(const QString& name) const {
    const QByteArray wanted = name.toUtf8();
    const zip_int64_t top = zip_name_locate(archive_, wanted.constData(), 0);
    if (top >= 0) return top;
    const zip_int64_t count = zip_get_num_entries(archive_, 0);
    const QByteArray suffix = '/' + wanted;
    for (zip_int64_t i = 0; i < count; ++i) {
      const char* entry = zip_get_name(archive_, static_cast<zip_uint64_t>(i), 0);
      if (entry != nullptr && QByteArrayView(entry).endsWith(suffix)) return i;
    }
    return -1;
  }

  QString path_;
  zip_t* archive_;
  qint64 inflated_ = 0;  // the claims of the entries read so far
};

}  // namespace

std::unique_ptr<FeedSource> OpenFeed(const QString& path) {
  const QFileInfo info(path);
  if (!info.exists()) {
    throw ImportFailure(
        platform::WholeFileError(path, QStringLiteral("no such file or folder"), ENOENT));
  }
  if (info.isDir()) return std::make_unique<FolderFeed>(path);
  // libzip reads the descriptor the opener checked, so a FIFO or a device never reaches it.
  platform::OpenedFile opened = platform::OpenOutsideFile(path, kMaxZipBytes);
  if (!opened.file) throw ImportFailure(opened.error);
  const int fd = ::dup(opened.file->handle());
  if (fd < 0)
    throw ImportFailure(platform::SystemFileError(path, QStringLiteral("cannot open"), errno));
  int errorCode = 0;
  zip_t* archive = zip_fdopen(fd, 0, &errorCode);
  if (archive == nullptr) {
    ::close(fd);
    zip_error_t error;
    zip_error_init_with_code(&error, errorCode);
    const QString why = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    throw ImportFailure(platform::WholeFileError(
        path, QStringLiteral("not a readable GTFS zip archive or folder (%1)").arg(why)));
  }
  return std::make_unique<ZipFeed>(path, archive);
}

}  // namespace gtfs
