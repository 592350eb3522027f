// The one colour type of the program: a colour reference 0x00BBGGRR, red in the low byte, as the
// controls' properties, the options and the settings file hold it.
#pragma once

#include <QtGlobal>

namespace platform {

// A colour reference as stored and as the properties take it. It is made from its stored 32 bits
// (a literal 0x00BBGGRR reads as one) and gives them back only by value(), so that it is never
// mistaken for Qt's 0xAARRGGBB: the two conversions below go between them.
class ColorRef {
 public:
  constexpr ColorRef() = default;
  constexpr ColorRef(quint32 bgr) : bgr_(bgr) {}  // NOLINT: the stored form, read as it is
  constexpr quint32 value() const { return bgr_; }
  friend constexpr bool operator==(ColorRef, ColorRef) = default;

 private:
  quint32 bgr_ = 0;
};

// The opaque 0xFFRRGGBB form Qt draws with (a QRgb); the reference's high byte is ignored.
constexpr quint32 RgbOfColorRef(ColorRef colorRef) {
  const quint32 bgr = colorRef.value();
  return 0xFF000000u | ((bgr & 0xFFu) << 16) | (bgr & 0xFF00u) | ((bgr >> 16) & 0xFFu);
}

// The colour reference of a 0xAARRGGBB colour (a QRgb); its alpha is dropped.
constexpr ColorRef ColorRefOfRgb(quint32 rgb) {
  return ColorRef(((rgb >> 16) & 0xFFu) | (rgb & 0xFF00u) | ((rgb & 0xFFu) << 16));
}

}  // namespace platform
