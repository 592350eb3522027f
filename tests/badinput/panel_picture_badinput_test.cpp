// Broken and oversized panel pictures: each is refused with its error number before any large
// buffer is made, and the message carries that number.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtEndian>

#include "lighting/panel_picture.h"

namespace {

QByteArray Le32(quint32 value) {
  QByteArray bytes(4, '\0');
  qToLittleEndian(value, bytes.data());
  return bytes;
}

QByteArray Le16(quint16 value) {
  QByteArray bytes(2, '\0');
  qToLittleEndian(value, bytes.data());
  return bytes;
}

// A 24-bit BMP header of the given size with no pixels after it.
QByteArray BmpHeader(quint32 width, quint32 height) {
  return QByteArray("BM") + Le32(54) + Le32(0) + Le32(54) + Le32(40) + Le32(width) + Le32(height) +
         Le16(1) + Le16(24) + Le32(0) + Le32(0) + Le32(2835) + Le32(2835) + Le32(0) + Le32(0);
}

// A GIF that claims a 50,000 × 50,000 screen and image, with no image data.
QByteArray HugeGif() {
  return QByteArray("GIF89a") + Le16(50000) + Le16(50000) + QByteArray("\x00\x00\x00", 3) + ',' +
         Le16(0) + Le16(0) + Le16(50000) + Le16(50000) + QByteArray("\x00\x08", 2);
}

QByteArray SmallBmp() {
  QImage image(8, 8, QImage::Format_RGB32);
  image.fill(Qt::red);
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "BMP");
  return buffer.data();
}

// A bitmap header whose pixels are said to start at `pixelsAt`.
QByteArray WithPixelsAt(QByteArray bmp, quint32 pixelsAt) {
  qToLittleEndian(pixelsAt, bmp.data() + 10);
  return bmp;
}

// The error number, and the byte offset and field the refusal names (-1 and none when the
// picture as a whole is refused).
struct PictureCase {
  const char* name;
  QByteArray bytes;
  int errorNumber;
  qint64 offset = -1;
  const char* field = "";
};

void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.name; }

const PictureCase kPictures[] = {
    {"BmpOf50000By50000", BmpHeader(50000, 50000), 481},
    {"BmpOfNegativeHeight", BmpHeader(8, 0x80000000u), 481},
    {"GifOf50000By50000", HugeGif(), 481, -1, "size"},
    // 8 rows of 24 bytes after a 54-byte header: 40 bytes short leaves 6 whole rows.
    {"BmpCutInsideItsPixels", SmallBmp().chopped(40), 481, 54 + 6 * 24, "pixel row 7"},
    {"BmpHeaderWithoutPixels", BmpHeader(8, 8), 481, 54, "pixel row 1"},
    {"BmpPixelsPastTheEnd", WithPixelsAt(SmallBmp(), 4000), 481, 10, "pixel data offset"},
    {"BmpCutInsideItsHeader", SmallBmp().left(20), 481},
    {"RandomBytes", QByteArray(512, '\x37'), 481},
    {"Empty", QByteArray(), 481},
    {"WholeBmp", SmallBmp(), 0},
};

class BadPanelPicture : public ::testing::TestWithParam<PictureCase> {};

TEST_P(BadPanelPicture, IsRefusedWithItsErrorNumber) {
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("panel.bmp"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(GetParam().bytes);
  file.close();
  const lighting::PictureLoad load = lighting::LoadPanelPicture(path);
  EXPECT_EQ(load.errorNumber, GetParam().errorNumber);
  EXPECT_EQ(load.error.offset, GetParam().offset);
  EXPECT_EQ(load.error.field, QString::fromUtf8(GetParam().field));
  EXPECT_EQ(load.error.file, GetParam().errorNumber != 0 ? path : QString());
  EXPECT_EQ(load.image.isNull(), GetParam().errorNumber != 0);
  if (GetParam().errorNumber == 481) {
    EXPECT_EQ(lighting::PictureErrorText(481),
              QStringLiteral("エラーです。\r\n\r\nエラーコード：481"
                             "　指定した画像の内容が不正です。この部分では扱えません。"));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, BadPanelPicture, ::testing::ValuesIn(kPictures),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(BadPanelPicturePath, MissingFileFolderAndAFolderInstead) {
  QTemporaryDir folder;
  EXPECT_EQ(lighting::LoadPanelPicture(folder.filePath(QStringLiteral("gone.bmp"))).errorNumber,
            53);
  EXPECT_EQ(lighting::LoadPanelPicture(folder.filePath(QStringLiteral("no/such.bmp"))).errorNumber,
            76);
  EXPECT_EQ(lighting::LoadPanelPicture(folder.path()).errorNumber, 75);
  EXPECT_EQ(lighting::LoadPanelPicture(QString()).errorNumber, 76);
}

}  // namespace
