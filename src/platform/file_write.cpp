// Writing outside files through a synced temporary file and a rename, singly or as a set.
#include "platform/file_write.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>
#include <cerrno>

namespace platform {

namespace {

ssize_t SystemWrite(int fd, const void* data, size_t size) { return ::write(fd, data, size); }
int SystemFsync(int fd) { return ::fsync(fd); }
int SystemRename(const char* from, const char* to) { return ::rename(from, to); }

// A temporary file written in full and synced, waiting for its rename.
struct Pending {
  QString path;          // the target as the caller named it
  QByteArray target;     // the file that will be replaced, links followed
  QByteArray temporary;  // empty once renamed or removed
};

// The file a link points at is the one replaced, so that the link stays a link.
QByteArray TargetOf(const QString& path) {
  const QByteArray name = QFile::encodeName(path);
  char* resolved = ::realpath(name.constData(), nullptr);
  if (resolved == nullptr) return name;
  QByteArray target(resolved);
  ::free(resolved);
  return target;
}

std::optional<FileError> WriteTemporary(const FileToWrite& file, const WriteCalls& calls,
                                        Pending& pending) {
  pending.path = file.path;
  if (file.path.isEmpty())
    return WholeFileError(file.path, QStringLiteral("no file given"), ENOENT);
  pending.target = TargetOf(file.path);

  struct stat status {};
  const bool exists = ::stat(pending.target.constData(), &status) == 0;
  if (exists && S_ISDIR(status.st_mode)) {
    return SystemFileError(file.path, QStringLiteral("cannot write"), EISDIR);
  }
  // Renaming over a device or a FIFO would replace it with a file.
  if (exists && !S_ISREG(status.st_mode)) {
    return WholeFileError(file.path, QStringLiteral("cannot write: not a regular file"), 0);
  }

  const QFileInfo targetInfo(QFile::decodeName(pending.target));
  const QByteArray stem = QFile::encodeName(targetInfo.absolutePath() + QStringLiteral("/.") +
                                            targetInfo.fileName() + QStringLiteral("."));
  int fd = -1;
  for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
    pending.temporary =
        stem + QByteArray::number(QRandomGenerator::global()->generate(), 36) + ".tmp";
    // 0666 less the umask is what a new file gets; a replaced file keeps its own mode below.
    fd = ::open(pending.temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    const int reason = errno;
    pending.temporary.clear();
    return SystemFileError(file.path, QStringLiteral("cannot create a file in its folder"), reason);
  }

  auto fail = [&](const QString& doing, int reason) {
    ::close(fd);
    ::unlink(pending.temporary.constData());
    pending.temporary.clear();
    return SystemFileError(file.path, doing, reason);
  };
  if (exists) ::fchmod(fd, status.st_mode & 07777);

  const char* data = file.bytes.constData();
  qint64 left = file.bytes.size();
  while (left > 0) {
    const ssize_t written = calls.write(fd, data, static_cast<size_t>(left));
    if (written < 0 && errno == EINTR) continue;
    // A write that takes nothing without an error is a full disk by another name.
    if (written <= 0) return fail(QStringLiteral("cannot write"), written < 0 ? errno : ENOSPC);
    data += written;
    left -= written;
  }
  if (calls.fsync(fd) != 0) return fail(QStringLiteral("cannot write to the disk"), errno);
  if (::close(fd) != 0) {
    const int reason = errno;
    ::unlink(pending.temporary.constData());
    pending.temporary.clear();
    return SystemFileError(file.path, QStringLiteral("cannot write to the disk"), reason);
  }
  return std::nullopt;
}

void RemoveTemporaries(QList<Pending>& pendings) {
  for (Pending& pending : pendings) {
    if (!pending.temporary.isEmpty()) ::unlink(pending.temporary.constData());
    pending.temporary.clear();
  }
}

// The renames are on disk only once their folder is synced.
void SyncFolders(const QList<Pending>& pendings) {
  QSet<QByteArray> folders;
  for (const Pending& pending : pendings) {
    folders.insert(QFile::encodeName(QFileInfo(QFile::decodeName(pending.target)).absolutePath()));
  }
  for (const QByteArray& folder : folders) {
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) continue;
    ::fsync(fd);
    ::close(fd);
  }
}

}  // namespace

WriteCalls WriteCalls::System() { return {SystemWrite, SystemFsync, SystemRename}; }

std::optional<FileError> WriteOutsideFile(const QString& path, const QByteArray& bytes,
                                          const WriteCalls& calls) {
  return WriteOutsideFiles({FileToWrite{path, bytes}}, calls);
}

std::optional<FileError> WriteOutsideFiles(const QList<FileToWrite>& files,
                                           const WriteCalls& calls) {
  QList<Pending> pendings;
  pendings.reserve(files.size());
  for (const FileToWrite& file : files) {
    pendings.append(Pending{});
    if (auto failure = WriteTemporary(file, calls, pendings.back())) {
      RemoveTemporaries(pendings);
      return failure;
    }
  }
  for (Pending& pending : pendings) {
    if (calls.rename(pending.temporary.constData(), pending.target.constData()) != 0) {
      const int reason = errno;
      RemoveTemporaries(pendings);
      return SystemFileError(pending.path, QStringLiteral("cannot replace the file"), reason);
    }
    pending.temporary.clear();
  }
  SyncFolders(pendings);
  return std::nullopt;
}

}  // namespace platform
