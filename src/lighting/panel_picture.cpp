// Panel pictures read through QImageReader with a pixel limit, failures mapped to error numbers.
#include "panel_picture.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QtEndian>
#include <algorithm>
#include <cerrno>
#include <optional>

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
// show leftover memory instead of failing. The error names where the rows run out.
std::optional<platform::FileError> CutBitmap(const QString& path, const QByteArray& file) {
  const QByteArray header = file.first(std::min<qsizetype>(34, file.size()));
  if (header.size() < 34 || !header.startsWith("BM")) return std::nullopt;
  const quint32 pixelsAt = qFromLittleEndian<quint32>(header.constData() + 10);
  const quint32 infoSize = qFromLittleEndian<quint32>(header.constData() + 14);
  if (infoSize < 40) return std::nullopt;  // the old core header: left to the reader
  const qint64 width = qFromLittleEndian<qint32>(header.constData() + 18);
  const qint64 height = qFromLittleEndian<qint32>(header.constData() + 22);
  const quint16 bitsPerPixel = qFromLittleEndian<quint16>(header.constData() + 28);
  const quint32 compression = qFromLittleEndian<quint32>(header.constData() + 30);
  constexpr quint32 kRgb = 0, kBitFields = 3;
  if (compression != kRgb && compression != kBitFields) return std::nullopt;  // rows vary
  const qint64 rowBytes = (width * bitsPerPixel + 31) / 32 * 4;
  if (rowBytes <= 0) return std::nullopt;  // no width: left to the reader
  const qint64 available = file.size() - qint64(pixelsAt);
  if (available < 0) {
    return platform::OffsetError(
        path, 10, QStringLiteral("pixel data offset"),
        QStringLiteral("the pixels would start at byte %1, past the end of the file")
            .arg(pixelsAt));
  }
  // Compared by division: the rows a header may announce times their bytes can pass 64 bits.
  const qint64 rows = height < 0 ? -height : height;
  const qint64 wholeRows = available / rowBytes;
  if (rows <= wholeRows) return std::nullopt;
  return platform::OffsetError(
      path, qint64(pixelsAt) + wholeRows * rowBytes,
      QStringLiteral("pixel row %1").arg(wholeRows + 1),
      QStringLiteral("the file ends inside its %1 rows of %2 bytes").arg(rows).arg(rowBytes));
}

PictureLoad Refused(int errorNumber, platform::FileError error) {
  return {{}, errorNumber, std::move(error)};
}

}  // namespace

qint16 FileExists(const QString& path) {
  const QFileInfo info(path);
  return !path.isEmpty() && info.exists() && !info.isDir() ? qint16(-1) : qint16(0);
}

PictureLoad LoadPanelPicture(const QString& path) {
  if (path.isEmpty()) {
    return Refused(76, platform::WholeFileError(path, QStringLiteral("no file given")));
  }
  const QFileInfo info(path);
  if (!info.exists()) {
    const bool folderThere = info.absoluteDir().exists();
    return Refused(
        folderThere ? 53 : 76,
        platform::WholeFileError(path,
                                 folderThere ? QStringLiteral("no such file")
                                             : QStringLiteral("its folder does not exist"),
                                 ENOENT));
  }
  if (info.isDir()) {
    return Refused(
        75, platform::WholeFileError(path, QStringLiteral("is a folder, not a file"), EISDIR));
  }
  platform::ReadFile file = platform::ReadOutsideFile(path, kMaxPictureFileBytes);
  if (!file.bytes) return Refused(OpenErrorNumber(path, file.error), file.error);

  std::optional<platform::FileError> cut = CutBitmap(path, *file.bytes);
  QBuffer buffer(&*file.bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  reader.setDecideFormatFromContent(true);
  const QSize size = reader.size();
  if (!reader.canRead() || !size.isValid()) {
    return Refused(
        481, platform::WholeFileError(
                 path, QStringLiteral("not a bmp, gif, jpg or png picture that can be read")));
  }
  if (qint64(size.width()) * qint64(size.height()) > kMaxPicturePixels) {
    platform::FileError error =
        platform::WholeFileError(path, QStringLiteral("%1 × %2 pixels, more than %3")
                                           .arg(size.width())
                                           .arg(size.height())
                                           .arg(kMaxPicturePixels));
    error.field = QStringLiteral("size");
    return Refused(481, std::move(error));
  }
  if (cut) return Refused(481, std::move(*cut));
  QImage image = reader.read();
  if (image.isNull()) {
    const bool device = reader.error() == QImageReader::DeviceError;
    return Refused(device ? 57 : 481,
                   platform::WholeFileError(path, (device ? QStringLiteral("cannot be read: ")
                                                          : QStringLiteral("a broken picture: ")) +
                                                      reader.errorString()));
  }
  // Held in a 32-bit format that copies without a conversion (gif and jpg read as indexed or
  // 24-bit images), so composing the panel does not convert it again each time.
  const QImage::Format copyFormat =
      image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
  if (image.format() != copyFormat) image.convertTo(copyFormat);
  return {std::move(image), 0, {}};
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
