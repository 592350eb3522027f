// Pixel helpers shared by the drawing tests: which pixels of an image have a colour.
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QSet>
#include <utility>

namespace digit::testing_support {

using PixelSet = QSet<std::pair<int, int>>;

// The pixels inside `area` (device pixels) that are not `background`.
inline PixelSet InkPixels(const QImage& image, QColor background, QRect area) {
  PixelSet pixels;
  const QRect clipped = area.intersected(image.rect());
  for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
    for (int x = clipped.left(); x <= clipped.right(); ++x) {
      if (image.pixelColor(x, y) != background) pixels.insert({x, y});
    }
  }
  return pixels;
}

// The pixels inside `area` that have exactly `color`.
inline PixelSet PixelsOf(const QImage& image, QColor color, QRect area) {
  PixelSet pixels;
  const QRect clipped = area.intersected(image.rect());
  for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
    for (int x = clipped.left(); x <= clipped.right(); ++x) {
      if (image.pixelColor(x, y) == color) pixels.insert({x, y});
    }
  }
  return pixels;
}

inline PixelSet Shifted(const PixelSet& pixels, int dx) {
  PixelSet shifted;
  for (const auto& [x, y] : pixels) shifted.insert({x + dx, y});
  return shifted;
}

}  // namespace digit::testing_support
