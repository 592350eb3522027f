// Opening outside files: the kind and size checks before anything is read, the bounded read.
#include "platform/file_open.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QtGlobal>
#include <algorithm>
#include <cerrno>

namespace platform {

namespace {

FileError SystemRefusal(const QString& path, const QString& doing, int systemError) {
  if (systemError == ENOENT)
    return WholeFileError(path, QStringLiteral("no such file"), systemError);
  return SystemFileError(path, doing, systemError);
}

// Only a regular file ends and holds what its size says: a FIFO or a socket may block for good,
// a device may never end, and a folder has no bytes to read.
std::optional<FileError> CheckKindAndSize(const QString& path, const struct stat& status,
                                          qint64 maxBytes) {
  const mode_t mode = status.st_mode;
  if (S_ISDIR(mode)) return WholeFileError(path, QStringLiteral("is a folder, not a file"), EISDIR);
  if (S_ISFIFO(mode)) return WholeFileError(path, QStringLiteral("is a FIFO, not a regular file"));
  if (S_ISSOCK(mode))
    return WholeFileError(path, QStringLiteral("is a socket, not a regular file"));
  if (S_ISCHR(mode) || S_ISBLK(mode)) {
    return WholeFileError(path, QStringLiteral("is a device, not a regular file"));
  }
  if (!S_ISREG(mode)) return WholeFileError(path, QStringLiteral("is not a regular file"));
  if (status.st_size > maxBytes) {
    return WholeFileError(path,
                          QStringLiteral("is %1 bytes, more than the %2 bytes such a file may have")
                              .arg(status.st_size)
                              .arg(maxBytes));
  }
  return std::nullopt;
}

struct CheckedDescriptor {
  int fd = -1;
  qint64 size = 0;
  FileError error;
};

CheckedDescriptor OpenChecked(const QString& path, qint64 maxBytes) {
  CheckedDescriptor opened;
  if (auto refused = CheckOutsideFile(path, maxBytes)) {
    opened.error = *refused;
    return opened;
  }
  // Not blocking on the open, in case the name now points at a FIFO; the kind is checked again
  // on what was opened.
  const QByteArray name = QFile::encodeName(path);
  const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    opened.error = SystemRefusal(path, QStringLiteral("cannot open"), errno);
    return opened;
  }
  struct stat status {};
  if (::fstat(fd, &status) != 0) {
    opened.error = SystemRefusal(path, QStringLiteral("cannot open"), errno);
    ::close(fd);
    return opened;
  }
  if (auto refused = CheckKindAndSize(path, status, maxBytes)) {
    opened.error = *refused;
    ::close(fd);
    return opened;
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  opened.fd = fd;
  opened.size = status.st_size;
  return opened;
}

}  // namespace

std::optional<FileError> CheckOutsideFile(const QString& path, qint64 maxBytes) {
  if (path.isEmpty()) return WholeFileError(path, QStringLiteral("no file given"));
  struct stat status {};
  if (::stat(QFile::encodeName(path).constData(), &status) != 0) {
    return SystemRefusal(path, QStringLiteral("cannot open"), errno);
  }
  return CheckKindAndSize(path, status, maxBytes);
}

OpenedFile OpenOutsideFile(const QString& path, qint64 maxBytes) {
  OpenedFile opened;
  CheckedDescriptor checked = OpenChecked(path, maxBytes);
  if (checked.fd < 0) {
    opened.error = checked.error;
    return opened;
  }
  auto file = std::make_unique<QFile>();
  if (!file->open(checked.fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    opened.error = WholeFileError(path, QStringLiteral("cannot open: ") + file->errorString());
    ::close(checked.fd);
    return opened;
  }
  opened.file = std::move(file);
  opened.size = checked.size;
  return opened;
}

ReadFile ReadOutsideFile(const QString& path, qint64 maxBytes) {
  ReadFile read;
  CheckedDescriptor checked = OpenChecked(path, maxBytes);
  if (checked.fd < 0) {
    read.error = checked.error;
    return read;
  }
  // Room for the measured size and one byte more, which tells a file that grew; a file that
  // measured 0 (as files of the kernel do) is read in steps up to the limit.
  constexpr qint64 kStep = 64 * 1024;
  QByteArray bytes;
  bytes.resize(std::min(checked.size, maxBytes) + 1);
  qint64 total = 0;
  for (;;) {
    if (total == bytes.size()) {
      if (total > maxBytes) break;
      bytes.resize(std::min(total + kStep, maxBytes + 1));
    }
    const ssize_t got =
        ::read(checked.fd, bytes.data() + total, static_cast<size_t>(bytes.size() - total));
    if (got < 0) {
      if (errno == EINTR) continue;
      read.error = SystemRefusal(path, QStringLiteral("cannot read"), errno);
      ::close(checked.fd);
      return read;
    }
    if (got == 0) break;
    total += got;
  }
  ::close(checked.fd);
  if (total > maxBytes) {
    read.error = WholeFileError(
        path, QStringLiteral("grew past the %1 bytes such a file may have").arg(maxBytes));
    return read;
  }
  bytes.resize(total);
  read.bytes = std::move(bytes);
  return read;
}

}  // namespace platform
