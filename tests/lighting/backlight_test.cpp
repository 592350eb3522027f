// The backlight switch against a recording panel: pictures by state, a vanished user picture,
// pictures that fail with their error numbers and message text.
#include "lighting/backlight.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "lighting/panel_artwork.h"
#include "lighting/panel_artwork_runs.h"
#include "lighting/panel_picture.h"
#include "support/test_files.h"

namespace lighting {
namespace {

// Clicks the backlight switch through its states 0 to 2 and reads what reached a target that only
// records pictures, label colours and error texts. The fixture hands the switch a callback for the
// settings, so a test changes the settings first and then clicks. The remaining tests go below the
// switch: to LoadPanelPicture with its error numbers and pixel formats, to the error texts, and to
// the built-in picture and the runs of equal pixels it can be stored as.
class RecordingTarget final : public BacklightTarget {
 public:
  QList<qint64> pictures;  // cache keys of the pictures set
  QImage lastPicture;
  QList<quint32> colors;
  QStringList errors;
  void SetPanelPicture(const QImage& picture) override {
    // Copies of a QImage that share their data have the same cache key, so equal keys show that
    // the held picture itself was passed on and not painted or loaded again.
    pictures << picture.cacheKey();
    lastPicture = picture;
  }
  void SetLabelColor(platform::ColorRef colorRef) override { colors << colorRef.value(); }
  void ShowPictureError(const QString& text) override { errors << text; }
};

class BacklightTest : public ::testing::Test {
 protected:
  BacklightTest() {
    settings.labelColor = {0x00008000, 0x0000C000, 0x0000C000};
    backlight.imgRes[0] = BuiltInPanelPicture();
    // Copies of the first picture, not further calls, so all three share one cache key, which the
    // test of automatic assignment relies on.
    backlight.imgRes[1] = backlight.imgRes[0];
    backlight.imgRes[2] = backlight.imgRes[0];
  }
  QString WriteFile(const QString& name, const QByteArray& bytes) {
    return testsupport::WriteTestFile(folder.path(), name, bytes);
  }
  // assign takes effect for all states, while source and file are set for the given one only. The
  // state is used as an index without a check and must be 0, 1 or 2.
  void UserPictureFor(int state, const QString& path) {
    settings.assign = 1;
    settings.source[size_t(state)] = 1;
    settings.file[size_t(state)] = path;
  }

  QTemporaryDir folder;
  PanelPictureSettings settings;
  RecordingTarget target;
  // Declared last because it is built from target and a callback into this object; members are
  // built in order and destroyed in reverse. The callback returns a copy of the settings as they
  // are when it is called, so changes made after construction count.
  Backlight backlight{target, [this] { return settings; }};
};

TEST_F(BacklightTest, AutomaticAssignmentShowsOnePictureInEveryStateAndRecoloursTheLabels) {
  for (int state : {0, 1, 2}) backlight.Option4_Click(qint16(state));
  const qint64 builtIn = backlight.imgRes[0].cacheKey();
  // The picture is set on every click, even when it is the one already shown.
  EXPECT_EQ(target.pictures, (QList<qint64>{builtIn, builtIn, builtIn}));
  EXPECT_EQ(target.colors, (QList<quint32>{0x00008000, 0x0000C000, 0x0000C000}));
  EXPECT_TRUE(target.errors.isEmpty());
}

TEST_F(BacklightTest, UserPictureIsShownAtItsOwnSize) {
  QImage picture(2000, 500, QImage::Format_RGB32);
  picture.fill(Qt::red);
  const QString path = folder.filePath(QStringLiteral("big.png"));
  ASSERT_TRUE(picture.save(path));
  UserPictureFor(1, path);
  backlight.Option4_Click(1);
  EXPECT_EQ(target.lastPicture.size(), QSize(2000, 500));
  EXPECT_TRUE(target.errors.isEmpty());
}

TEST_F(BacklightTest, DeletedUserPictureKeepsThePictureWithoutAMessage) {
  const QString path = WriteFile(QStringLiteral("gone.bmp"), QByteArray());
  // Leaves a path whose folder exists but whose file does not. The switch keeps quiet about it,
  // and the label colour of the state is still set.
  QFile::remove(path);
  UserPictureFor(1, path);
  backlight.Option4_Click(1);
  EXPECT_TRUE(target.pictures.isEmpty());
  EXPECT_TRUE(target.errors.isEmpty());
  EXPECT_EQ(target.colors, QList<quint32>{0x0000C000});
}

TEST_F(BacklightTest, FileThatIsNotAPictureGives481AndTheLabelsStillChange) {
  UserPictureFor(2, WriteFile(QStringLiteral("notes.jpg"), "these are not pixels"));
  backlight.Option4_Click(2);
  EXPECT_TRUE(target.pictures.isEmpty());
  // Stops the test before errors[0] is read from an empty list.
  ASSERT_EQ(target.errors.size(), 1);
  EXPECT_EQ(target.errors[0],
            QStringLiteral("エラーです。\r\n\r\nエラーコード：481"
                           "　指定した画像の内容が不正です。この部分では扱えません。"));
  EXPECT_EQ(target.colors, QList<quint32>{0x0000C000});
}

// A bitmap header that claims 30000 × 30000 pixels and carries none of them.
QByteArray HugeBitmapHeader() {
  // 54 bytes are the 14 of the file header and the 40 of the info header. At 24 bits a pixel the
  // claimed size would need about 2.7 billion bytes, so a loader that believed the header would
  // ask for that much memory.
  QByteArray bytes(54, '\0');
  // Bitmap fields are little-endian whatever the machine: 30000 is 0x7530 and is stored as 30 75
  // 00 00.
  auto put32 = [&bytes](int at, quint32 v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = char((v >> (8 * i)) & 0xFF);
  };
  bytes[0] = 'B';
  bytes[1] = 'M';
  put32(2, 54);
  put32(10, 54);
  put32(14, 40);
  put32(18, 30000);
  put32(22, 30000);
  bytes[26] = 1;
  bytes[28] = 24;
  return bytes;
}

TEST_F(BacklightTest, LoadFailuresMapOntoTheirErrorNumbers) {
  QDir(folder.path()).mkdir(QStringLiteral("a folder"));
  struct Row {
    const char* name;
    QString path;
    int number;
  };
  // A missing file gives 53 only if its folder exists; a missing folder gives 76, like an empty
  // path. A path that is itself a folder gives 75. Both files that exist but hold no usable
  // picture give 481.
  const Row rows[] = {
      {"empty path", QString(), 76},
      {"missing file in an existing folder", folder.filePath(QStringLiteral("none.gif")), 53},
      {"missing folder", folder.filePath(QStringLiteral("no/such/none.gif")), 76},
      {"a folder", folder.filePath(QStringLiteral("a folder")), 75},
      {"text file", WriteFile(QStringLiteral("t.bmp"), "hello"), 481},
      {"header of a huge picture", WriteFile(QStringLiteral("huge.bmp"), HugeBitmapHeader()), 481},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const PictureLoad load = LoadPanelPicture(row.path);
    EXPECT_EQ(load.errorNumber, row.number);
    EXPECT_TRUE(load.image.isNull());
  }
}

// Pictures are held ready to copy: opaque ones as RGB32, those with alpha premultiplied; the
// pixels stay what the file holds.
TEST_F(BacklightTest, PicturesAreHeldInAFormatThatCopiesWithoutConversion) {
  QImage indexed(8, 4, QImage::Format_Indexed8);
  indexed.setColorTable({qRgb(10, 20, 30), qRgb(200, 100, 50)});
  // Fills with index 1 of the colour table, and the next line sets one pixel to index 0, so both
  // colours must survive the change to RGB32.
  indexed.fill(1);
  indexed.setPixel(3, 2, 0);
  QImage translucent(8, 4, QImage::Format_ARGB32);
  translucent.fill(qRgba(200, 100, 50, 128));
  const struct {
    const char* name;
    QImage image;
    QImage::Format held;
  } rows[] = {{"indexed", indexed, QImage::Format_RGB32},
              {"with alpha", translucent, QImage::Format_ARGB32_Premultiplied}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // PNG keeps pixels and alpha without loss, so any difference found below comes from loading.
    const QString path = folder.filePath(QString::fromLatin1(row.name) + QStringLiteral(".png"));
    ASSERT_TRUE(row.image.save(path));
    const PictureLoad load = LoadPanelPicture(path);
    ASSERT_EQ(load.errorNumber, 0);
    EXPECT_EQ(load.image.format(), row.held);
    // The expected picture goes through the same conversion, so rounding agrees: at alpha 128 the
    // colour 200, 100, 50 is held as about 100, 50, 25.
    EXPECT_EQ(load.image, row.image.convertToFormat(row.held));
  }
}

TEST(PictureErrorText, AppendsTheTextOfEachGroupOfNumbers) {
  EXPECT_TRUE(PictureErrorText(7).endsWith(QStringLiteral("エラー場所：frmCtl.Option4_Click()")));
  EXPECT_EQ(PictureErrorText(76), QStringLiteral("エラーです。\r\n\r\nエラーコード：76"
                                                 "　画像ファイルが見つからないか、"
                                                 "指定している場所が不正です。"));
  EXPECT_EQ(PictureErrorText(68), QStringLiteral("エラーです。\r\n\r\nエラーコード：68"
                                                 "　デバイスエラーもしくは準備が出来ていません。"));
  // A number outside the groups gets no sentence, only the heading and the number itself.
  EXPECT_EQ(PictureErrorText(5), QStringLiteral("エラーです。\r\n\r\nエラーコード：5"));
}

TEST(BuiltInPanelPicture, IsTheWindowsSizeAndNotFlat) {
  const QImage picture = BuiltInPanelPicture();
  ASSERT_EQ(picture.size(), QSize(kPanelWidth, kPanelHeight));
  // The dark face behind the cells, a lighter housing around it, and the power lamp's green.
  EXPECT_LT(qGray(picture.pixel(500, 150)), 40);
  EXPECT_GT(qGray(picture.pixel(4, 140)), qGray(picture.pixel(500, 150)) + 20);
  const QRgb lamp = picture.pixel(kPanelWidth - 30, 10);
  // The strict comparison also fails for a black pixel, where both sides are 0.
  EXPECT_GT(qGreen(lamp), 2 * qRed(lamp));
}

// The program carries the picture the build painted; painting it here must give every pixel.
TEST(BuiltInPanelPicture, IsThePaintingPixelForPixel) {
  const QImage carried = BuiltInPanelPicture();
  const QImage painted = DrawPanelArtwork();
  ASSERT_EQ(carried.format(), QImage::Format_RGB32);
  // Must hold before the loops, which read the carried picture at the painted one's coordinates.
  ASSERT_EQ(carried.size(), painted.size());
  int differing = 0;
  for (int y = 0; y < painted.height(); ++y) {
    for (int x = 0; x < painted.width(); ++x)
      differing += carried.pixel(x, y) != painted.pixel(x, y);
  }
  // One count for the whole picture, so a changed painting gives a single failure and not one for
  // each pixel.
  EXPECT_EQ(differing, 0);
}

TEST(PixelRuns, AnOpaquePictureComesBackFromItsRunsAndRunsGoOnAcrossRows) {
  QImage picture(3, 2, QImage::Format_RGB32);
  picture.fill(qRgb(10, 20, 30));
  picture.setPixel(2, 0, qRgb(200, 0, 0));
  picture.setPixel(0, 1, qRgb(200, 0, 0));
  const std::vector<PixelRun> runs = EncodePixelRuns(picture);
  // Read row after row the pixels are two dark, two red, two dark. Runs that ended with their row
  // would give four.
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[1].length, 2u) << "the red pixel ending row 0 and the one starting row 1";
  EXPECT_EQ(runs[1].color, qRgb(200, 0, 0));
  EXPECT_EQ(DecodePixelRuns(runs, picture.size()), picture);
}

TEST(PixelRuns, RunsThatFallShortLeaveBlackAndRunsBeyondTheEndAreCut) {
  const QRgb white = qRgb(255, 255, 255);
  struct Case {
    const char* name;
    std::vector<PixelRun> runs;
    int whitePixels;
  };
  // The picture has 3 × 2 = 6 pixels. A run of 3 leaves three black, no runs leave all six black,
  // and 4 + 10 = 14 is cut to 6.
  for (const Case& c : {Case{"Short", {{3, white}}, 3}, Case{"Empty", {}, 0},
                        Case{"PastTheEnd", {{4, white}, {10, white}}, 6}}) {
    const QImage picture = DecodePixelRuns(c.runs, QSize(3, 2));
    int whites = 0;
    for (int y = 0; y < 2; ++y) {
      for (int x = 0; x < 3; ++x) {
        const QRgb pixel = picture.pixel(x, y);
        whites += pixel == white;
        // Pixels that no run reaches must be opaque black; the count of white ones alone would not
        // notice leftover memory.
        EXPECT_TRUE(pixel == white || pixel == qRgb(0, 0, 0)) << c.name;
      }
    }
    EXPECT_EQ(whites, c.whitePixels) << c.name;
  }
}

}  // namespace
}  // namespace lighting
