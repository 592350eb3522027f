// The program's own key=value file: bytes read and written back, and the lines it refuses.
#include "platform/key_value_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

TEST(KeyValueFile, KeepsTheOrderAndRewritesAValueInItsPlace) {
  QString error;
  auto file = platform::KeyValueFile::Parse(
      "# zoom of the panel\r\nPanelZoom=2\n\n Remote = 1 \nName=東町2丁目=x\n", "t.conf", &error);
  ASSERT_TRUE(file) << error.toStdString();
  EXPECT_EQ(file->Value(u"Remote"), QStringLiteral("1"));
  EXPECT_EQ(file->Value(u"Name"), QStringLiteral("東町2丁目=x"));
  EXPECT_EQ(file->Value(u"Missing", QStringLiteral("fallback")), QStringLiteral("fallback"));
  file->SetValue(QStringLiteral("PanelZoom"), QStringLiteral("3"));
  file->SetValue(QStringLiteral("FullScreen"), QStringLiteral("0"));
  file->Remove(u"Remote");
  EXPECT_EQ(file->Bytes(), QByteArray("PanelZoom=3\nName=東町2丁目=x\nFullScreen=0\n"));
}

TEST(KeyValueFile, RefusesWhatIsNotItsFormatAndNamesTheLine) {
  const struct {
    const char* name;
    QByteArray bytes;
    const char* where;
  } cases[] = {
      {"LineWithoutEquals", "A=1\nnonsense\n", "t.conf:2"},
      {"EmptyKey", "=1\n", "t.conf:1"},
      {"NotUtf8", "A=\x82\xA0\n", "t.conf"},
  };
  for (const auto& c : cases) {
    QString error;
    EXPECT_FALSE(platform::KeyValueFile::Parse(c.bytes, "t.conf", &error)) << c.name;
    EXPECT_TRUE(error.startsWith(QString::fromUtf8(c.where)))
        << c.name << ": " << error.toStdString();
  }
}

TEST(KeyValueFile, AMissingFileIsEmptyAndAWrittenOneReadsBack) {
  QTemporaryDir dir;
  const QString settings = dir.filePath(QStringLiteral("SRM-84.in4"));
  const QString path = platform::KeyValueFilePathBeside(settings);
  EXPECT_EQ(path, dir.filePath(QStringLiteral("SRM-84.conf")));
  QString error;
  auto file = platform::KeyValueFile::Read(path, &error);
  ASSERT_TRUE(file);
  EXPECT_TRUE(file->Entries().empty());
  file->SetValue(QStringLiteral("PanelZoom"), QStringLiteral("1.5"));
  ASSERT_TRUE(file->Write(path, &error)) << error.toStdString();
  auto again = platform::KeyValueFile::Read(path, &error);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->Value(u"PanelZoom"), QStringLiteral("1.5"));
}

TEST(KeyValueFile, AFolderInThePlaceOfTheFileIsRefusedAndKept) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("SRM-84.conf"));
  ASSERT_TRUE(QDir().mkpath(path));
  QString error;
  EXPECT_FALSE(platform::KeyValueFile::Read(path, &error));
  EXPECT_FALSE(platform::KeyValueFile().Write(path, &error));
  EXPECT_TRUE(QFileInfo(path).isDir());
}

}  // namespace
