// Panel pictures read through QImageReader with a pixel limit, failures mapped to error numbers.
#include "panel_picture.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QtEndian>
#include <algorithm>
#include <cerrno>

#include "platform/file_open.h"

namespace lighting {
namespace {

int OpenErrorNumber(const QString& path, const platform::FileError& error) {
  switch (error.systemError) {
    case 0:  // a regular file refused is one too large; anything else is not a file to open
      return QFileInfo(path).isFile() ? 481 : 75;
    case ENOENT:
      return 53;
    case ENOMEM:
    case EMFILE:
    case ENFILE:
      return 68;
    case EIO:
      return 57;
    default:
      return 75;
  }
}

// A Windows bitmap with uncompressed rows must hold every row its header announces: the picture
// reader fills the rows of a cut file from whatever memory it was given, so such a file would
// show leftover memory instead of failing.
bool IsCutBitmap(const QByteArray& file) {
  const QByteArray header = file.first(std::min<qsizetype>(34, file.size()));
  if (header.size() < 34 || !header.startsWith("BM")) return false;
  const quint32 pixelsAt = qFromLittleEndian<quint32>(header.constData() + 10);
  const quint32 infoSize = qFromLittleEndian<quint32>(header.constData() + 14);
  if (infoSize < 40) return false;  // the old core header: left to the reader
  const qint64 width = qFromLittleEndian<qint32>(header.constData() + 18);
  const qint64 height = qFromLittleEndian<qint32>(header.constData() + 22);
  const quint16 bitsPerPixel = qFromLittleEndian<quint16>(header.constData() + 28);
  const quint32 compression = qFromLittleEndian<quint32>(header.constData() + 30);
  constexpr quint32 kRgb = 0, kBitFields = 3;
  if (compression != kRgb && compression != kBitFields) return false;  // run-length rows vary
  const qint64 rowBytes = (width * bitsPerPixel + 31) / 32 * 4;
  if (rowBytes <= 0) return false;  // no width: left to the reader
  // Compared by division: the rows a header may announce times their bytes can pass 64 bits.
  const qint64 rows = height < 0 ? -height : height;
  const qint64 available = file.size() - qint64(pixelsAt);
  return available < 0 || rows > available / rowBytes;
}

}  // namespace

qint16 FileExists(const QString& path) {
  const QFileInfo info(path);
  return !path.isEmpty() && info.exists() && !info.isDir() ? qint16(-1) : qint16(0);
}

PictureLoad LoadPanelPicture(const QString& path) {
  if (path.isEmpty()) return {{}, 76};
  const QFileInfo info(path);
  if (!info.exists()) return {{}, info.absoluteDir().exists() ? 53 : 76};
  if (info.isDir()) return {{}, 75};
  platform::ReadFile file = platform::ReadOutsideFile(path, kMaxPictureFileBytes);
  if (!file.bytes) return {{}, OpenErrorNumber(path, file.error)};

  const bool cutBitmap = IsCutBitmap(*file.bytes);
  QBuffer buffer(&*file.bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  reader.setDecideFormatFromContent(true);
  const QSize size = reader.size();
  if (!reader.canRead() || !size.isValid() ||
      qint64(size.width()) * qint64(size.height()) > kMaxPicturePixels || cutBitmap) {
    return {{}, 481};
  }
  QImage image = reader.read();
  if (image.isNull()) {
    return {{}, reader.error() == QImageReader::DeviceError ? 57 : 481};
  }
  // Held in a 32-bit format that copies without a conversion (gif and jpg read as indexed or
  // 24-bit images), so composing the panel does not convert it again each time.
  const QImage::Format copyFormat =
      image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
  if (image.format() != copyFormat) image.convertTo(copyFormat);
  return {std::move(image), 0};
}

QString PictureErrorText(int errorNumber) {
  QString appended;
  switch (errorNumber) {
    case 7:
    case 28:
    case 51:
      appended = QStringLiteral(
          "　内部的なエラーです。アマツバへ報告してください。エラー場所：frmCtl.Option4_Click()");
      break;
    case 53:
    case 75:
    case 76:
      appended = QStringLiteral("　画像ファイルが見つからないか、指定している場所が不正です。");
      break;
    case 57:
    case 68:
      appended = QStringLiteral("　デバイスエラーもしくは準備が出来ていません。");
      break;
    case 481:
      appended = QStringLiteral("　指定した画像の内容が不正です。この部分では扱えません。");
      break;
    default:
      break;
  }
  return QStringLiteral("エラーです。\r\n\r\nエラーコード：") + QString::number(errorNumber) +
         appended;
}

}  // namespace lighting
