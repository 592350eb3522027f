// The built-in panel picture as the program carries it: runs of equal pixels, made from the
// painting at build time, and the two conversions between a picture and its runs.
#pragma once

#include <QImage>
#include <QRgb>
#include <span>
#include <vector>

namespace lighting {

// One run of the picture's pixels in reading order (left to right, then top to bottom; a run may
// go on into the next row).
//
// | field  | size | meaning                                            |
// |--------|------|----------------------------------------------------|
// | length | 4    | pixels in the run, at least 1                      |
// | color  | 4    | the pixels' colour as 0xFFRRGGBB (opaque 32-bit)   |
struct PixelRun {
  quint32 length;
  QRgb color;
};

// The runs of an opaque 32-bit picture.
std::vector<PixelRun> EncodePixelRuns(const QImage& picture);

// The opaque 32-bit picture of `size` the runs describe; pixels the runs do not reach stay black
// and runs beyond the picture's end are cut off.
QImage DecodePixelRuns(std::span<const PixelRun> runs, QSize size);

// The runs of the built-in picture, made at build time from the painting code.
extern const std::span<const PixelRun> kBuiltInPictureRuns;

}  // namespace lighting
