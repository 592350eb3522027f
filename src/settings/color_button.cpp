// The colour button: its colour as its background.
#include "settings/color_button.h"

namespace settings {

ColorButton::ColorButton(ColorRef color, QWidget* parent) : QPushButton(parent), color_(color) {
  setFixedSize(48, 22);
  ShowColor();
}

void ColorButton::SetColor(ColorRef color) {
  if (color == color_) return;
  color_ = color;
  ShowColor();
  emit ColorChanged(color_);
}

void ColorButton::ShowColor() {
  const int red = static_cast<int>(color_ & 0xFFu);
  const int green = static_cast<int>((color_ >> 8) & 0xFFu);
  const int blue = static_cast<int>((color_ >> 16) & 0xFFu);
  setStyleSheet(QStringLiteral("QPushButton { background-color: rgb(%1, %2, %3); border: 1px solid "
                               "#404040; } QPushButton:disabled { border-color: #A0A0A0; }")
                    .arg(red)
                    .arg(green)
                    .arg(blue));
}

}  // namespace settings
