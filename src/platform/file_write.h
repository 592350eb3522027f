// The one writer of outside files: a temporary file beside the target, every write and the flush
// checked, synced, then renamed over the target; a failure leaves the old file as it was.
#pragma once

#include <sys/types.h>

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

#include "platform/file_error.h"

namespace platform {

struct FileToWrite {
  QString path;
  QByteArray bytes;
};

// The system calls the writer makes, replaceable so that a test can make one of them fail where
// it cannot fill a disk.
struct WriteCalls {
  ssize_t (*write)(int fd, const void* data, size_t size);
  int (*fsync)(int fd);
  int (*rename)(const char* from, const char* to);

  static WriteCalls System();
};

// Writes one file. On failure the temporary file is removed, the old file keeps every byte, and
// the error names the file and the system's reason.
std::optional<FileError> WriteOutsideFile(const QString& path, const QByteArray& bytes,
                                          const WriteCalls& calls = WriteCalls::System());

// Writes a set of files all or nothing: every temporary file is written and synced first, then
// all are renamed. A failure before the renames changes none of the targets.
std::optional<FileError> WriteOutsideFiles(const QList<FileToWrite>& files,
                                           const WriteCalls& calls = WriteCalls::System());

}  // namespace platform
