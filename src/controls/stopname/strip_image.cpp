// Logical pixels of the strip mapped onto device pixels without smoothing.
#include "strip_image.h"

#include <algorithm>
#include <cmath>

namespace stopname {

// Negative sizes become 0 and a ratio that is not positive becomes 1, so the edge calculations
// always work with a positive scale.
StripImage::StripImage(int width, int height, qreal devicePixelRatio, QRgb background)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      devicePixelRatio_(devicePixelRatio > 0 ? devicePixelRatio : 1.0) {
  Allocate(background);
}

// Blocks are bounded by rounded edges, not by a rounded width, so neighbours meet without gap or
// overlap. At a ratio of 1.5 the edges are 0, 2, 3, 5, giving blocks 2, 1 and 2 device pixels
// wide.
int StripImage::DeviceEdge(int logical) const {
  return int(std::lround(double(logical) * devicePixelRatio_));
}

// Replaces the image, so everything drawn is lost. Rows past kMaxKeptRows get no memory, although
// height_ still holds the full height.
void StripImage::Allocate(QRgb background) {
  const int keptRows = std::min(height_, kMaxKeptRows);
  image_ = QImage(DeviceEdge(width_), DeviceEdge(keptRows), QImage::Format_RGB32);
  image_.setDevicePixelRatio(devicePixelRatio_);
  image_.fill(background);
}

void StripImage::Fill(QRgb colour) { image_.fill(colour); }

void StripImage::Reset(int height, QRgb background) {
  height_ = std::max(0, height);
  Allocate(background);
}

// Returns false when the pixel lies outside the strip or below the kept rows, and then draws
// nothing.
bool StripImage::SetPixel(int x, int y, QRgb colour) {
  if (x < 0 || y < 0 || x >= width_ || y >= std::min(height_, kMaxKeptRows)) return false;
  const int left = DeviceEdge(x);
  const int right = std::min(DeviceEdge(x + 1), image_.width());
  const int top = DeviceEdge(y);
  const int bottom = std::min(DeviceEdge(y + 1), image_.height());
  // A block of fewer than three device pixels a side is too small to round.
  if (!roundDots_ || right - left < 3 || bottom - top < 3) {
    for (int dy = top; dy < bottom; ++dy) {
      auto* line = reinterpret_cast<QRgb*>(image_.scanLine(dy));
      std::fill(line + left, line + right, colour | 0xFF000000u);
    }
    return true;
  }
  // A lamp: the device pixels whose centres lie in a disc of nine tenths of the pitch, centred
  // in the pixel's block; the block's corners keep the background between neighbouring lamps.
  const double centreX = (left + right) / 2.0;
  const double centreY = (top + bottom) / 2.0;
  // At a ratio of 4 the radius is 1.8: a corner centre at (1.5, 1.5) has 4.5 against 3.24 and
  // stays unlit, one at (0.5, 1.5) has 2.5 and is lit, so 12 of the 16 pixels light up.
  const double radius = 0.45 * devicePixelRatio_;
  for (int dy = top; dy < bottom; ++dy) {
    auto* line = reinterpret_cast<QRgb*>(image_.scanLine(dy));
    const double offsetY = dy + 0.5 - centreY;
    for (int dx = left; dx < right; ++dx) {
      const double offsetX = dx + 0.5 - centreX;
      if (offsetX * offsetX + offsetY * offsetY <= radius * radius) line[dx] = colour | 0xFF000000u;
    }
  }
  return true;
}

// Gives the colour without alpha, and 0 outside the kept area, which cannot be told from black.
QRgb StripImage::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= std::min(height_, kMaxKeptRows)) return 0;
  // The middle of the pixel's block, where a round lamp is lit too.
  const int deviceX = (DeviceEdge(x) + std::max(DeviceEdge(x + 1) - 1, DeviceEdge(x))) / 2;
  // The inner max keeps the index from falling before the block when a ratio below 1 leaves the
  // block empty.
  const int deviceY = (DeviceEdge(y) + std::max(DeviceEdge(y + 1) - 1, DeviceEdge(y))) / 2;
  return image_.pixel(std::min(deviceX, image_.width() - 1),
                      std::min(deviceY, image_.height() - 1)) &
         0xFFFFFFu;
}

void StripImage::Redraw(const QImage& logical, QRgb background) {
  Allocate(background);
  for (int y = 0; y < logical.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(logical.constScanLine(y));
    for (int x = 0; x < logical.width(); ++x) {
      // Pixels of the background colour are already there from the fill. The alpha byte is masked
      // off because the two values may differ in it.
      if ((line[x] & 0xFFFFFFu) != (background & 0xFFFFFFu)) SetPixel(x, y, line[x]);
    }
  }
}

void StripImage::SetDevicePixelRatio(qreal devicePixelRatio) {
  if (devicePixelRatio <= 0 || devicePixelRatio == devicePixelRatio_) return;
  // Must be read before the ratio changes, since Pixel finds each block through the current ratio.
  const QImage logical = LogicalImage();
  devicePixelRatio_ = devicePixelRatio;
  Allocate(0);
  for (int y = 0; y < logical.height(); ++y) {
    for (int x = 0; x < logical.width(); ++x) SetPixel(x, y, logical.pixel(x, y));
  }
}

// Does nothing for a ratio that is not positive or when neither ratio nor shape changes. Otherwise
// `background` fills the new image, and so the corners around round lamps.
void StripImage::SetDotShape(qreal devicePixelRatio, bool round, QRgb background) {
  if (devicePixelRatio <= 0) return;
  if (devicePixelRatio == devicePixelRatio_ && round == roundDots_) return;
  const QImage logical = LogicalImage();
  devicePixelRatio_ = devicePixelRatio;
  roundDots_ = round;
  Redraw(logical, background);
}

// One pixel per logical pixel, whatever the ratio or dot shape, so the picture can be drawn again
// in another form. It covers the kept rows only.
QImage StripImage::LogicalImage() const {
  const int keptRows = std::min(height_, kMaxKeptRows);
  QImage logical(width_, keptRows, QImage::Format_RGB32);
  for (int y = 0; y < keptRows; ++y) {
    for (int x = 0; x < width_; ++x) logical.setPixel(x, y, Pixel(x, y) | 0xFF000000u);
  }
  return logical;
}

}  // namespace stopname
