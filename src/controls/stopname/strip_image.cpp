// Logical pixels of the strip mapped onto device pixels without smoothing.
#include "strip_image.h"

#include <algorithm>
#include <cmath>

namespace stopname {

StripImage::StripImage(int width, int height, qreal devicePixelRatio, QRgb background)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      devicePixelRatio_(devicePixelRatio > 0 ? devicePixelRatio : 1.0) {
  Allocate(background);
}

int StripImage::DeviceEdge(int logical) const {
  return int(std::lround(double(logical) * devicePixelRatio_));
}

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

bool StripImage::SetPixel(int x, int y, QRgb colour) {
  if (x < 0 || y < 0 || x >= width_ || y >= std::min(height_, kMaxKeptRows)) return false;
  const int left = DeviceEdge(x);
  const int right = std::min(DeviceEdge(x + 1), image_.width());
  const int bottom = std::min(DeviceEdge(y + 1), image_.height());
  for (int dy = DeviceEdge(y); dy < bottom; ++dy) {
    auto* line = reinterpret_cast<QRgb*>(image_.scanLine(dy));
    std::fill(line + left, line + right, colour | 0xFF000000u);
  }
  return true;
}

QRgb StripImage::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= std::min(height_, kMaxKeptRows)) return 0;
  return image_.pixel(DeviceEdge(x), DeviceEdge(y)) & 0xFFFFFFu;
}

void StripImage::SetDevicePixelRatio(qreal devicePixelRatio) {
  if (devicePixelRatio <= 0 || devicePixelRatio == devicePixelRatio_) return;
  const QImage logical = LogicalImage();
  devicePixelRatio_ = devicePixelRatio;
  Allocate(0);
  for (int y = 0; y < logical.height(); ++y) {
    for (int x = 0; x < logical.width(); ++x) SetPixel(x, y, logical.pixel(x, y));
  }
}

QImage StripImage::LogicalImage() const {
  const int keptRows = std::min(height_, kMaxKeptRows);
  QImage logical(width_, keptRows, QImage::Format_RGB32);
  for (int y = 0; y < keptRows; ++y) {
    for (int x = 0; x < width_; ++x) logical.setPixel(x, y, Pixel(x, y) | 0xFF000000u);
  }
  return logical;
}

}  // namespace stopname
