// The program's own key=value file: bytes read and written back, and the lines it refuses.
#include "platform/key_value_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// Parses, changes and writes small key=value files and compares the exact bytes or the place of
// the error. A parsed file is edited in memory through SetValue and Remove, and Bytes or Write
// turns the entries back into text. Parse and Read give nothing on failure and fill in the
// FileError passed to them.
TEST(KeyValueFile, KeepsTheOrderAndRewritesAValueInItsPlace) {
  platform::FileError error;
  auto file = platform::KeyValueFile::Parse(
      "# zoom of the panel\r\nPanelZoom=2\n\n Remote = 1 \nName=東町2丁目=x\n", "t.conf", &error);
  ASSERT_TRUE(file) << error.ToText().toStdString();
  EXPECT_EQ(file->Value(u"Remote"), QStringLiteral("1"));
  // The line is split at its first equals sign, so the value may contain more of them.
  EXPECT_EQ(file->Value(u"Name"), QStringLiteral("東町2丁目=x"));
  EXPECT_EQ(file->Value(u"Missing", QStringLiteral("fallback")), QStringLiteral("fallback"));
  file->SetValue(QStringLiteral("PanelZoom"), QStringLiteral("3"));
  file->SetValue(QStringLiteral("FullScreen"), QStringLiteral("0"));
  file->Remove(u"Remote");
  // The comment, the blank line and the CRLF are not written back. PanelZoom keeps its place, and
  // the new key goes to the end.
  EXPECT_EQ(file->Bytes(), QByteArray("PanelZoom=3\nName=東町2丁目=x\nFullScreen=0\n"));
}

TEST(KeyValueFile, RefusesWhatIsNotItsFormatAndNamesTheLine) {
  const struct {
    const char* name;
    QByteArray bytes;
    qint64 line;
    // Counted from 0 over the whole input, with -1 where the bytes are valid text. In the third
    // case "A=1\n" takes 4 bytes and "B=" two more, so the bad byte is at 6.
    qint64 offset;
  } cases[] = {
      {"LineWithoutEquals", "A=1\nnonsense\n", 2, -1},
      {"EmptyKeyAfterACommentAndCrLf", "# x\r\n=1\n", 2, -1},
      {"NotUtf8OnTheSecondLine", "A=1\nB=\x82\xA0\n", 2, 6},
      {"CutUtf8AtTheEnd", "A=\xE6\x9D", 1, 2},
  };
  for (const auto& c : cases) {
    platform::FileError error;
    EXPECT_FALSE(platform::KeyValueFile::Parse(c.bytes, "t.conf", &error)) << c.name;
    EXPECT_EQ(error.file, QStringLiteral("t.conf")) << c.name;
    EXPECT_EQ(error.line, c.line) << c.name;
    EXPECT_EQ(error.offset, c.offset) << c.name;
    EXPECT_TRUE(error.field.isEmpty()) << c.name;
  }
}

TEST(KeyValueFile, AMissingFileIsEmptyAndAWrittenOneReadsBack) {
  QTemporaryDir dir;
  const QString settings = dir.filePath(QStringLiteral("SRM-84.in4"));
  const QString path = platform::KeyValueFilePathBeside(settings);
  EXPECT_EQ(path, dir.filePath(QStringLiteral("SRM-84.conf")));
  platform::FileError error;
  auto file = platform::KeyValueFile::Read(path, &error);
  // A missing file counts as success with no entries, so a first start needs no special path.
  ASSERT_TRUE(file);
  EXPECT_TRUE(file->Entries().empty());
  file->SetValue(QStringLiteral("PanelZoom"), QStringLiteral("1.5"));
  ASSERT_TRUE(file->Write(path, &error)) << error.ToText().toStdString();
  auto again = platform::KeyValueFile::Read(path, &error);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->Value(u"PanelZoom"), QStringLiteral("1.5"));
}

TEST(KeyValueFile, AFolderInThePlaceOfTheFileIsRefusedAndKept) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("SRM-84.conf"));
  ASSERT_TRUE(QDir().mkpath(path));
  platform::FileError error;
  EXPECT_FALSE(platform::KeyValueFile::Read(path, &error));
  // An empty file object is enough here: the write has to fail because of the folder, whatever the
  // contents.
  EXPECT_FALSE(platform::KeyValueFile().Write(path, &error));
  EXPECT_TRUE(QFileInfo(path).isDir());
}

}  // namespace
