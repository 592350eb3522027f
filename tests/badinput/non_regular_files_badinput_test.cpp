// Every reader of outside files given a FIFO, /dev/zero, a folder, a socket, a link to each and a
// sparse file far past its limit: each is refused within 100 ms with the opener's message, and
// nothing blocks, reads without end or crashes.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <functional>

#include "gtfs/feed_source.h"
#include "gtfs/import_failure.h"
#include "lighting/panel_picture.h"
#include "platform/key_value_file.h"
#include "settings/mdl_ini_io.h"
#include "support/non_regular_files.h"
#include "tape_file/tape_file.h"
#include "ticket_plugin/ticket_plugin.h"

namespace {

using testsupport::SpecialFile;

// A reader given the path of the special file; it returns what it said of the file.
struct Reader {
  const char* name;
  const char* fileName;  // the name the special file takes, as the program would look for it
  std::function<QString(const QString& path)> read;
  // Kinds that are something else to this reader, not a file it refuses.
  QStringList otherKinds = {};
};

void PrintTo(const Reader& reader, std::ostream* os) { *os << reader.name; }

QString ImportFailureOf(const std::function<void()>& run) {
  try {
    run();
  } catch (const gtfs::ImportFailure& failure) {
    return failure.message();
  }
  return QStringLiteral("<read>");
}

const Reader kReaders[] = {
    {"AnnouncementFile", "12tp.csv",
     [](const QString& path) { return tape_file::ReadTapeFileAt(path).ErrorText(); }},
    {"ReadingFile", "12yomi.csv",
     [](const QString& path) { return tape_file::ReadReadingFileAt(path).ErrorText(); }},
    {"TicketPlugin", "ticket.4SP",
     [](const QString& path) { return ticket_plugin::ReadTicketPluginFile(path).error.message; }},
    {"SettingsFile", "SRM-84.in4",
     [](const QString& path) {
       const auto load = settings::LoadSettingsFileForTool(path, QDate(2026, 1, 1));
       return load.failure ? load.failure->description : QStringLiteral("<read>");
     }},
    {"ProgramOptionsFile", "SRM-84.conf",
     [](const QString& path) {
       platform::FileError error;
       return platform::KeyValueFile::Read(path, &error) ? QStringLiteral("<read>")
                                                         : error.ToText();
     }},
    // /dev/zero has no name of the feed's files.
    {"FeedFolderFile",
     "stops.txt",
     [](const QString& path) {
       return ImportFailureOf([&] {
         gtfs::OpenFeed(QFileInfo(path).absolutePath())->ReadFile(QStringLiteral("stops.txt"));
       });
     },
     {"DevZero"}},
    // A folder named as the feed is a feed of its files.
    {"FeedZip",
     "feed.zip",
     [](const QString& path) { return ImportFailureOf([&] { gtfs::OpenFeed(path); }); },
     {"Folder", "LinkToFolder"}},
};

class SpecialFileReaders : public ::testing::TestWithParam<Reader> {};

TEST_P(SpecialFileReaders, RefuseEveryKindAtOnceWithItsMessage) {
  for (const SpecialFile& kind : testsupport::SpecialFiles()) {
    if (GetParam().otherKinds.contains(QString::fromLatin1(kind.kind))) continue;
    SCOPED_TRACE(kind.kind);
    QTemporaryDir folder;
    const QString path = kind.make(folder.path(), QString::fromLatin1(GetParam().fileName));
    ASSERT_FALSE(path.isEmpty());
    QElapsedTimer timer;
    timer.start();
    const QString said = GetParam().read(path);
    EXPECT_LT(timer.elapsed(), 100);
    // The settings reader of the tools takes only regular files at all; the rest say the kind.
    const bool notAFile = said.contains(QStringLiteral("ファイルが見つかりません。"));
    EXPECT_TRUE(said.contains(kind.message) || notAFile) << said.toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(Readers, SpecialFileReaders, ::testing::ValuesIn(kReaders),
                         [](const auto& row) { return std::string(row.param.name); });

// The picture loader answers with error numbers: 481 for a file too large to be a picture, 75
// for what is no file to open.
TEST(SpecialFilePanelPicture, IsRefusedAtOnceWithItsErrorNumber) {
  for (const SpecialFile& kind : testsupport::SpecialFiles()) {
    SCOPED_TRACE(kind.kind);
    QTemporaryDir folder;
    const QString path = kind.make(folder.path(), QStringLiteral("panel.bmp"));
    QElapsedTimer timer;
    timer.start();
    const lighting::PictureLoad load = lighting::LoadPanelPicture(path);
    EXPECT_LT(timer.elapsed(), 100);
    EXPECT_TRUE(load.image.isNull());
    EXPECT_EQ(load.errorNumber, kind.message == testsupport::kSparseMessage ? 481 : 75);
  }
}

}  // namespace
