// A small tmpfs mounted for one test, to make a full disk or a read-only folder for real; it is
// unmounted when the object goes, whatever the test did.
#pragma once

#include <sys/mount.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace testsupport {

class SmallDisk {
 public:
  // Mounts `bytes` of tmpfs when the tests run as root and may mount; Mounted() says whether it
  // did, so that a test can fall back to an injected failure.
  explicit SmallDisk(qint64 bytes) {
    if (::geteuid() != 0 || !folder_.isValid()) return;
    const QByteArray options = "size=" + QByteArray::number(bytes);
    mounted_ = ::mount("tmpfs", Native().constData(), "tmpfs", 0, options.constData()) == 0;
  }
  ~SmallDisk() {
    if (mounted_) ::umount2(Native().constData(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool Mounted() const { return mounted_; }
  QString Path() const { return folder_.path(); }

  // Takes every free byte with one file, so that the next write fails with a full disk.
  void Fill() const {
    QFile filler(QDir(Path()).filePath(QStringLiteral(".filler")));
    if (!filler.open(QIODevice::WriteOnly)) return;
    const QByteArray block(4096, 'x');
    while (filler.write(block) == block.size() && filler.flush()) {
    }
    // Bytes still buffered when the disk filled are dropped here.
    filler.close();
  }

  // The folder turns read-only: even root cannot write there.
  bool MakeReadOnly() const {
    return mounted_ &&
           ::mount("tmpfs", Native().constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
  }

 private:
  QByteArray Native() const { return QFile::encodeName(folder_.path()); }

  QTemporaryDir folder_;
  bool mounted_ = false;
};

}  // namespace testsupport
