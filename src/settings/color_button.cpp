// The colour button: its colour as its background.
#include "settings/color_button.h"

#include <QColor>

namespace settings {

// Keeps one colour and paints the background from it through a style sheet; the constructor shows
// the first colour without emitting ColorChanged, and SetColor stores the new value before
// emitting, so listeners that read Color() get it.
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
  const QColor color(platform::RgbOfColorRef(color_));
  setStyleSheet(QStringLiteral("QPushButton { background-color: %1; border: 1px solid #404040; } "
                               "QPushButton:disabled { border-color: #A0A0A0; }")
                    .arg(color.name()));
}

}  // namespace settings
