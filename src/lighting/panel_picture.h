// Loading a user's panel picture with the error numbers its message reports, and that message.
#pragma once

#include <QImage>
#include <QString>

#include "platform/file_error.h"

namespace lighting {

// What loading a picture file gave: the picture, or the error number of the failure.
//
// | number | cause                                                              |
// |--------|--------------------------------------------------------------------|
// | 53     | the file is not there (gone between the check and the load)         |
// | 75     | the path names a folder, a FIFO, a device or a socket, or the file   |
// |        | may not be opened                                                  |
// | 76     | the path is empty or its folder does not exist                      |
// | 57     | reading the file failed part way                                    |
// | 68     | the device holding the file is out of resources or not ready        |
// | 481    | not a bmp, gif, jpg or png picture, a broken one, or one too large   |
// |        | (a file over kMaxPictureFileBytes, or a picture over kMaxPicturePixels) |
struct PictureLoad {
  QImage image;
  int errorNumber = 0;        // 0 when the picture loaded
  platform::FileError error;  // the file, and the byte offset and field where known, on failure
};

// Pictures above this many pixels are refused before decoding (481), so memory stays bounded.
inline constexpr qint64 kMaxPicturePixels = 4096LL * 4096LL;
// Files above this size are refused unread (481).
inline constexpr qint64 kMaxPictureFileBytes = 64LL * 1024 * 1024;

PictureLoad LoadPanelPicture(const QString& path);

// -1 when a file of that name exists, else 0.
qint16 FileExists(const QString& path);

// The lines of the picture error message, separated by CR LF, for an error number.
QString PictureErrorText(int errorNumber);

}  // namespace lighting
