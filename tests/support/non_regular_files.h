// The files users end up pointing a program at that are not plain files: a FIFO, /dev/zero, a
// folder, a socket, a link to each, and a sparse file far past any size limit.
#pragma once

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <cstring>
#include <functional>
#include <ostream>

namespace testsupport {

inline QString MakeFifo(const QString& folder, const QString& name) {
  const QString path = QDir(folder).filePath(name);
  return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0 ? path : QString();
}

// A socket nobody answers on: the name stays after the descriptor closes.
inline QString MakeSocket(const QString& folder, const QString& name) {
  const QString path = QDir(folder).filePath(name);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const QByteArray native = QFile::encodeName(path);
  std::strncpy(address.sun_path, native.constData(), sizeof(address.sun_path) - 1);
  const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
  ::close(fd);
  return bound ? path : QString();
}

inline QString MakeFolder(const QString& folder, const QString& name) {
  return QDir(folder).mkdir(name) ? QDir(folder).filePath(name) : QString();
}

// 8 GB that cost no disk.
inline QString MakeSparse(const QString& folder, const QString& name) {
  const QString path = QDir(folder).filePath(name);
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.resize(qint64(8) << 30) ? path : QString();
}

inline QString DevZero(const QString&, const QString&) { return QStringLiteral("/dev/zero"); }

// What a reader says of each kind, in the opener's words.
inline const QString kFifoMessage = QStringLiteral("is a FIFO, not a regular file");
inline const QString kDeviceMessage = QStringLiteral("is a device, not a regular file");
inline const QString kFolderMessage = QStringLiteral("is a folder, not a file");
inline const QString kSocketMessage = QStringLiteral("is a socket, not a regular file");
inline const QString kSparseMessage = QStringLiteral("is 8589934592 bytes, more than the");

using MakeSpecialFile = std::function<QString(const QString& folder, const QString& name)>;

// The same kind of file behind a link named `name`.
inline MakeSpecialFile Linked(MakeSpecialFile make) {
  return [make](const QString& folder, const QString& name) {
    const QString target = make(folder, name + QStringLiteral(".target"));
    const QString link = QDir(folder).filePath(name);
    return !target.isEmpty() && QFile::link(target, link) ? link : QString();
  };
}

struct SpecialFile {
  const char* kind;
  // Makes the file as `name` in `folder` and returns its path, empty when it could not.
  MakeSpecialFile make;
  QString message;  // the opener's message, or its start for the sparse file
};

inline void PrintTo(const SpecialFile& file, std::ostream* os) { *os << file.kind; }

// Each kind as itself and behind a link.
inline QList<SpecialFile> SpecialFiles() {
  return {
      {"Fifo", MakeFifo, kFifoMessage},
      {"DevZero", DevZero, kDeviceMessage},
      {"Folder", MakeFolder, kFolderMessage},
      {"Socket", MakeSocket, kSocketMessage},
      {"Sparse", MakeSparse, kSparseMessage},
      {"LinkToFifo", Linked(MakeFifo), kFifoMessage},
      {"LinkToDevZero", Linked(DevZero), kDeviceMessage},
      {"LinkToFolder", Linked(MakeFolder), kFolderMessage},
      {"LinkToSocket", Linked(MakeSocket), kSocketMessage},
      {"LinkToSparse", Linked(MakeSparse), kSparseMessage},
  };
}

// The kinds that can stand at a name the program chooses: all but /dev/zero itself.
inline QList<SpecialFile> SpecialFilesAtAName() {
  QList<SpecialFile> files = SpecialFiles();
  files.removeIf([](const SpecialFile& file) { return qstrcmp(file.kind, "DevZero") == 0; });
  return files;
}

}  // namespace testsupport
