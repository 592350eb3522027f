// The one colour type of the program: a colour reference 0x00BBGGRR, red in the low byte, as the
// controls' properties, the options and the settings file hold it.
#pragma once

#include <QtGlobal>

namespace platform {

using ColorRef = quint32;

// The opaque 0xFFRRGGBB form Qt draws with (a QRgb); the reference's high byte is ignored.
constexpr quint32 RgbOfColorRef(ColorRef colorRef) {
  return 0xFF000000u | ((colorRef & 0xFFu) << 16) | (colorRef & 0xFF00u) |
         ((colorRef >> 16) & 0xFFu);
}

// The colour reference of a 0xAARRGGBB colour (a QRgb); its alpha is dropped.
constexpr ColorRef ColorRefOfRgb(quint32 rgb) {
  return ((rgb >> 16) & 0xFFu) | (rgb & 0xFF00u) | ((rgb & 0xFFu) << 16);
}

}  // namespace platform
