// The writer of outside files under failure: a full disk, a read-only folder, a folder in the
// file's place, a failed flush or rename; and the all-or-nothing set.
#include "platform/file_write.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <functional>
#include <memory>

#include "support/small_disk.h"

namespace {

using platform::FileError;
using platform::WriteCalls;

// Makes writes fail in several ways and checks that the old contents and the folder listing
// survive. A WriteFailureCase prepares a Scene with a folder, an old file, the system calls to use
// and the errno expected, and the parameterized test then writes and compares. Failures come from
// a real small disk where one can be mounted, otherwise from replaced calls or folder modes. The
// later tests cover successful replacement, a FIFO, and sets of files that must change together or
// not at all.
const QByteArray kOldBytes = "old settings\r\n";
// A quarter of the size asked for the small disk, so a write fails there because the disk was
// filled, not because the file is too large.
const QByteArray kNewBytes(64 * 1024, 'n');

// The marker keeps a file that cannot be opened apart from an empty one, which matters where a
// test expects an empty file.
QByteArray Contents(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// A failed ASSERT leaves just this helper, not its caller. The parameterized test therefore asks
// HasFatalFailure after its setup.
void Put(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  ASSERT_EQ(file.write(bytes), bytes.size());
}

QStringList Entries(const QString& folder) {
  // Hidden and System entries are included so that a leftover temporary file with a leading dot,
  // or a FIFO, appears in the list. Sorting by name lets two listings be compared directly.
  QStringList names = QDir(folder).entryList(
      QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
  names.removeAll(QStringLiteral(".filler"));
  return names;
}

// Calls that fail the way a full disk, a broken disk or a refused rename does.
ssize_t WriteDiskFull(int, const void*, size_t) {
  errno = ENOSPC;
  return -1;
}
// Takes no bytes and sets no errno. The writer must neither loop forever nor report success, and
// the case using this expects ENOSPC.
ssize_t WriteNothing(int, const void*, size_t) { return 0; }
int FsyncFails(int) {
  errno = EIO;
  return -1;
}
// EXDEV is what rename gives when source and target lie on different file systems.
int RenameFails(const char*, const char*) {
  errno = EXDEV;
  return -1;
}

// One failing write: where it goes, the old file when there is one, and the calls it makes.
struct Scene {
  // Stays set even when the mount failed, so it does not tell which folder is in use; plain does.
  std::unique_ptr<testsupport::SmallDisk> disk;
  std::unique_ptr<QTemporaryDir> plain;
  QString folder;
  QString path;
  // Starts with the real calls, and a case replaces the one that is to fail.
  WriteCalls calls = WriteCalls::System();
  int expectedError = 0;
  bool hasOldFile = true;
};

struct WriteFailureCase {
  const char* name;
  std::function<void(Scene&)> setUp;
};

void PrintTo(const WriteFailureCase& c, std::ostream* os) { *os << c.name; }

// Writes the old file at once, so it must run before the disk is filled or the folder loses its
// write permission.
void InFolder(Scene& scene, const QString& folder, bool withOldFile = true) {
  scene.folder = folder;
  scene.path = QDir(folder).filePath(QStringLiteral("SRM-84.in4"));
  scene.hasOldFile = withOldFile;
  if (withOldFile) Put(scene.path, kOldBytes);
}

void InPlainFolder(Scene& scene, bool withOldFile = true) {
  scene.plain = std::make_unique<QTemporaryDir>();
  InFolder(scene, scene.plain->path(), withOldFile);
}

// True when the scene is on a small disk of its own, false when it cannot be.
bool OnSmallDisk(Scene& scene) {
  // The old file is written while the disk still has room and can be written to. The caller brings
  // on the failure afterwards.
  scene.disk = std::make_unique<testsupport::SmallDisk>(256 * 1024);
  if (!scene.disk->Mounted()) return false;
  InFolder(scene, scene.disk->Path());
  return true;
}

const WriteFailureCase kWriteFailures[] = {
    {"FullDisk",
     [](Scene& scene) {
       // Both branches expect the same errno, so the case means the same with or without the right
       // to mount.
       if (OnSmallDisk(scene)) {
         scene.disk->Fill();
       } else {
         InPlainFolder(scene);
         scene.calls.write = WriteDiskFull;
       }
       scene.expectedError = ENOSPC;
     }},
    {"WriteTakesNothing",
     [](Scene& scene) {
       InPlainFolder(scene);
       scene.calls.write = WriteNothing;
       scene.expectedError = ENOSPC;
     }},
    {"ReadOnlyFolder",
     [](Scene& scene) {
       if (OnSmallDisk(scene)) {
         ASSERT_TRUE(scene.disk->MakeReadOnly());
         scene.expectedError = EROFS;
       } else {
         // Root may write to a folder whatever its mode, so EACCES would not come. The skip
         // returns from this lambda alone, and the test body checks IsSkipped.
         if (::geteuid() == 0) GTEST_SKIP() << "root without a mount ignores folder modes";
         InPlainFolder(scene);
         // Mode 0555 forbids new entries in the folder, while the old file in it can still be read
         // for the comparison.
         ASSERT_EQ(::chmod(QFile::encodeName(scene.folder).constData(), 0555), 0);
         scene.expectedError = EACCES;
       }
     }},
    {"FolderWhereTheFileShouldBe",
     [](Scene& scene) {
       // No old file here, because the folder made next takes its name.
       InPlainFolder(scene, false);
       ASSERT_TRUE(QDir(scene.folder).mkdir(QStringLiteral("SRM-84.in4")));
       scene.expectedError = EISDIR;
     }},
    {"FlushFails",
     [](Scene& scene) {
       InPlainFolder(scene);
       scene.calls.fsync = FsyncFails;
       scene.expectedError = EIO;
     }},
    {"RenameFails",
     [](Scene& scene) {
       InPlainFolder(scene);
       scene.calls.rename = RenameFails;
       scene.expectedError = EXDEV;
     }},
};

class WriterUnderFailure : public ::testing::TestWithParam<WriteFailureCase> {};

TEST_P(WriterUnderFailure, KeepsTheOldFileAndNamesFileAndReason) {
  Scene scene;
  GetParam().setUp(scene);
  // Fatal failures and skips inside setUp end just that function, so the test has to stop itself
  // here before using a half-built scene.
  if (IsSkipped() || HasFatalFailure()) return;
  // Taken after the setup, so the listing compared at the end differs only by what the write left
  // behind.
  const QStringList before = Entries(scene.folder);

  const std::optional<FileError> error =
      platform::WriteOutsideFile(scene.path, kNewBytes, scene.calls);

  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->file, scene.path);
  EXPECT_EQ(error->systemError, scene.expectedError);
  EXPECT_TRUE(error->ToText().startsWith(scene.path + QStringLiteral(": ")));
  // The text ends with the system's own wording for the errno, so the reason reaches the user.
  EXPECT_TRUE(error->ToText().endsWith(qt_error_string(scene.expectedError)))
      << error->ToText().toStdString();
  if (scene.hasOldFile) {
    EXPECT_EQ(Contents(scene.path), kOldBytes);
  }
  EXPECT_EQ(Entries(scene.folder), before) << "a temporary file was left";
  // The folder needs its write permission back before the scene is destroyed, or QTemporaryDir
  // could not remove the files in it.
  if (scene.plain) ::chmod(QFile::encodeName(scene.folder).constData(), 0755);
}

INSTANTIATE_TEST_SUITE_P(Failures, WriterUnderFailure, ::testing::ValuesIn(kWriteFailures),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(Writer, ReplacesTheFileKeepingItsModeAndFollowsALink) {
  QTemporaryDir folder;
  const QString real = folder.filePath(QStringLiteral("real.hy3"));
  const QString link = folder.filePath(QStringLiteral("link.hy3"));
  Put(real, kOldBytes);
  // The mode is set explicitly so that the result does not depend on the umask. A new file put in
  // place of the old one has to be given this mode.
  ASSERT_EQ(::chmod(QFile::encodeName(real).constData(), 0640), 0);
  ASSERT_TRUE(QFile::link(real, link));

  // Written through the link: the target must get the new bytes, while a rename onto the link's
  // own name would turn the link into a regular file.
  ASSERT_FALSE(platform::WriteOutsideFile(link, kNewBytes).has_value());

  EXPECT_EQ(Contents(real), kNewBytes);
  EXPECT_TRUE(QFileInfo(link).isSymLink());
  struct stat status {};
  ASSERT_EQ(::stat(QFile::encodeName(real).constData(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0640u);
  EXPECT_EQ(Entries(folder.path()), QStringList({"link.hy3", "real.hy3"}));
}

TEST(Writer, RefusesToReplaceADeviceOrAFifo) {
  QTemporaryDir folder;
  const QString fifo = folder.filePath(QStringLiteral("pipe"));
  // Nobody reads this FIFO, so a plain blocking open for writing would hang the test.
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  const std::optional<FileError> error = platform::WriteOutsideFile(fifo, kNewBytes);
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->message, QStringLiteral("cannot write: not a regular file"));
  EXPECT_EQ(Entries(folder.path()), QStringList({"pipe"}));
}

// A route's three files: when the third cannot be written, the first two stay as they were.
TEST(WriterSet, AFailureOnTheThirdFileChangesNone) {
  QTemporaryDir folder;
  const QString table = folder.filePath(QStringLiteral("21.hy3"));
  const QString announcements = folder.filePath(QStringLiteral("21.csv"));
  const QString readings = folder.filePath(QStringLiteral("21yomi.csv"));
  Put(table, "old table");
  Put(announcements, "old announcements");
  // A folder under the third name makes that file impossible to replace. It stands last in the
  // list, so a writer that replaced files one by one would already have changed the first two.
  ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("21yomi.csv")));

  const std::optional<FileError> error = platform::WriteOutsideFiles(
      {{table, "new table"}, {announcements, "new announcements"}, {readings, "new readings"}});

  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->file, readings);
  EXPECT_EQ(Contents(table), "old table");
  EXPECT_EQ(Contents(announcements), "old announcements");
  EXPECT_EQ(Entries(folder.path()), QStringList({"21.csv", "21.hy3", "21yomi.csv"}));
}

TEST(WriterSet, WritesEveryFile) {
  QTemporaryDir folder;
  const QString first = folder.filePath(QStringLiteral("a.csv"));
  const QString second = folder.filePath(QStringLiteral("b.csv"));
  Put(first, "old");
  // The second file does not exist yet and gets no bytes. It must still be created, and Contents
  // would give its marker if it were not.
  ASSERT_FALSE(platform::WriteOutsideFiles({{first, "one"}, {second, QByteArray()}}).has_value());
  EXPECT_EQ(Contents(first), "one");
  EXPECT_EQ(Contents(second), QByteArray());
  EXPECT_EQ(Entries(folder.path()), QStringList({"a.csv", "b.csv"}));
}

}  // namespace
