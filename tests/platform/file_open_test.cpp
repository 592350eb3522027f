// The opener of outside files: special files and oversized files refused at once, by each of the
// three ways in; regular files read whole.
#include "platform/file_open.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <functional>

#include "support/non_regular_files.h"

namespace {

using platform::FileError;

// Puts real files in temporary folders through the three functions that open outside files. The
// special files come from the test support as parameters, with the message expected for them, and
// one loop checks time, path and message for all three functions. The later tests cover the limit
// itself, a file whose size is reported as 0, and names without a file. The last one fixes how a
// FileError turns its parts into text. The limit is 65536 bytes, small enough to write out in
// full.
constexpr qint64 kLimit = 64 * 1024;

class SpecialFiles : public ::testing::TestWithParam<testsupport::SpecialFile> {};

// Each way in refuses the file within 100 ms with its message.
TEST_P(SpecialFiles, AreRefusedAtOnceWithTheirMessage) {
  QTemporaryDir folder;
  const QString path = GetParam().make(folder.path(), QStringLiteral("table.hy3"));
  ASSERT_FALSE(path.isEmpty());

  // The three functions report failure in different shapes, so these wrappers bring them to one:
  // an error, or nullopt when the file was accepted.
  const std::function<std::optional<FileError>()> waysIn[] = {
      [&] { return platform::CheckOutsideFile(path, kLimit); },
      [&]() -> std::optional<FileError> {
        platform::OpenedFile opened = platform::OpenOutsideFile(path, kLimit);
        if (opened.file) return std::nullopt;
        return opened.error;
      },
      [&]() -> std::optional<FileError> {
        platform::ReadFile read = platform::ReadOutsideFile(path, kLimit);
        if (read.bytes) return std::nullopt;
        return read.error;
      },
  };
  for (const auto& wayIn : waysIn) {
    // Timed separately, so a slow way in cannot hide behind two quick ones.
    QElapsedTimer timer;
    timer.start();
    const std::optional<FileError> error = wayIn();
    EXPECT_LT(timer.elapsed(), 100);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->file, path);
    // Just the start is compared, which leaves room for further detail after the expected message.
    EXPECT_TRUE(error->message.startsWith(GetParam().message)) << error->message.toStdString();
    EXPECT_TRUE(error->ToText().startsWith(path + QStringLiteral(": ") + GetParam().message));
  }
}

INSTANTIATE_TEST_SUITE_P(Refused, SpecialFiles, ::testing::ValuesIn(testsupport::SpecialFiles()),
                         [](const auto& row) { return std::string(row.param.kind); });

TEST(Opener, ReadsARegularFileUpToItsLimit) {
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("table.hy3"));
  // Exactly as long as the limit, which shows that the limit itself is still allowed.
  const QByteArray bytes(kLimit, '\x07');
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  ASSERT_EQ(file.write(bytes), bytes.size());
  // Closing flushes QFile's buffer, so the functions below find all the bytes on disk.
  file.close();

  const platform::ReadFile read = platform::ReadOutsideFile(path, kLimit);
  ASSERT_TRUE(read.bytes.has_value()) << read.error.ToText().toStdString();
  EXPECT_EQ(*read.bytes, bytes);

  platform::OpenedFile opened = platform::OpenOutsideFile(path, kLimit);
  ASSERT_TRUE(opened.file);
  EXPECT_EQ(opened.size, kLimit);
  EXPECT_EQ(opened.file->read(4), QByteArray(4, '\x07'));

  // One byte less of limit refuses the same file: 65536 against 65535. The message gives both
  // numbers.
  EXPECT_EQ(platform::ReadOutsideFile(path, kLimit - 1).error.message,
            QStringLiteral("is 65536 bytes, more than the 65535 bytes such a file may have"));
}

// A file of the kernel measures 0 bytes and still has text: it is read in steps, with the bound.
TEST(Opener, ReadsAFileThatMeasuresNothingWithTheBound) {
  const platform::ReadFile read =
      platform::ReadOutsideFile(QStringLiteral("/proc/self/status"), 1 << 20);
  ASSERT_TRUE(read.bytes.has_value());
  EXPECT_TRUE(read.bytes->startsWith("Name:"));
  // The reported size of 0 passes any check made beforehand, so the excess shows up only while
  // reading. That is why the message says the file grew instead of giving its size.
  EXPECT_EQ(platform::ReadOutsideFile(QStringLiteral("/proc/self/status"), 8).error.message,
            QStringLiteral("grew past the 8 bytes such a file may have"));
}

TEST(Opener, NamesAMissingFileAndAnEmptyName) {
  QTemporaryDir folder;
  const QString missing = folder.filePath(QStringLiteral("none.hy3"));
  const FileError error = *platform::CheckOutsideFile(missing, kLimit);
  EXPECT_EQ(error.ToText(), missing + QStringLiteral(": no such file"));
  // The errno value is kept beside the readable message, so callers can tell causes apart without
  // parsing text.
  EXPECT_EQ(error.systemError, ENOENT);
  EXPECT_EQ(platform::ReadOutsideFile(QString(), kLimit).error.message,
            QStringLiteral("no file given"));
}

TEST(FileErrorText, SaysWhereInTheFile) {
  EXPECT_EQ((FileError{"a.csv", 12, -1, "fare", "not a number", 0}).ToText(),
            QStringLiteral("a.csv: line 12, fare: not a number"));
  EXPECT_EQ((FileError{"a.zip", 0, 40, QString(), "cut short", 0}).ToText(),
            QStringLiteral("a.zip: byte 40: cut short"));
  EXPECT_EQ((FileError{QString(), 0, -1, QString(), "no file given", 0}).ToText(),
            QStringLiteral("no file given"));
  EXPECT_EQ(platform::LineError("stops.txt", 4, "stop_id", "stop_id S1 appears twice").ToText(),
            QStringLiteral("stops.txt: line 4, stop_id: stop_id S1 appears twice"));
  platform::FileError named = platform::LineError("stops.txt", 4, "stop_id", "stop_id is empty");
  // Without this flag the text would read "stop_id: stop_id is empty", as the case above shows the
  // field twice.
  named.messageNamesField = true;
  EXPECT_EQ(named.ToText(), QStringLiteral("stops.txt: line 4: stop_id is empty"));
  platform::FileError both = platform::OffsetError("a.csv", 40, QString(), "not UTF-8");
  // With both a line and an offset set, the text gives the line and leaves out byte 40.
  both.line = 3;
  EXPECT_EQ(both.ToText(), QStringLiteral("a.csv: line 3: not UTF-8"));
}

}  // namespace
