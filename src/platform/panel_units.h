// The display's fixed numbers that every floor shares: how many fare cells it has, and how a
// position in twips (1/1440 inch) stands to one in pixels.
#pragma once

#include <QtGlobal>
#include <cmath>

namespace platform {

// Fare cells 1 to 84, each with its ticket-number label.
inline constexpr int kFareCellCount = 84;

// Positions are stored in twips: 15 to a pixel at 96 dots per inch.
inline constexpr int kTwipsPerPixel = 15;

constexpr qint32 TwipsFromPixels(int pixels) {
  return static_cast<qint32>(pixels) * kTwipsPerPixel;
}

// The nearest whole pixel.
inline int PixelsFromTwips(qint32 twips) {
  return static_cast<int>(std::lround(static_cast<double>(twips) / kTwipsPerPixel));
}

}  // namespace platform
