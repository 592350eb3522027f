// The one opener of outside files: only regular files, within the format's size, read with a bound.
#pragma once

#include <QByteArray>
#include <QFile>
#include <memory>
#include <optional>

#include "platform/file_error.h"

namespace platform {

// Checks that `path` names a regular file (after following links) of at most `maxBytes` bytes,
// without opening it: for callers that hand the path to a library which opens it itself.
// A FIFO, a device, a directory or a socket is refused at once, before anything could block.
std::optional<FileError> CheckOutsideFile(const QString& path, qint64 maxBytes);

struct OpenedFile {
  std::unique_ptr<QFile> file;  // open for reading, positioned at the start; empty on failure
  qint64 size = 0;              // the size measured when it was opened
  FileError error;              // set when `file` is empty
};

// Opens `path` for reading after the checks of CheckOutsideFile, on the file it measured (a file
// swapped for a FIFO between the check and the open is still refused).
OpenedFile OpenOutsideFile(const QString& path, qint64 maxBytes);

struct ReadFile {
  std::optional<QByteArray> bytes;  // the whole file; empty on failure
  FileError error;                  // set when `bytes` is empty
};

// Reads the whole of `path` through OpenOutsideFile, never more than `maxBytes` + 1 bytes: a file
// that grew past the limit while it was read is refused too.
ReadFile ReadOutsideFile(const QString& path, qint64 maxBytes);

}  // namespace platform
