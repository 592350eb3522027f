// A button of the options dialog whose background is the colour setting it holds.
#pragma once

#include <QPushButton>

#include "settings/options.h"

namespace settings {

class ColorButton : public QPushButton {
  Q_OBJECT

 public:
  explicit ColorButton(ColorRef color, QWidget* parent = nullptr);

  ColorRef Color() const { return color_; }
  // Repaints and signals only when the colour really changes.
  void SetColor(ColorRef color);

 signals:
  void ColorChanged(ColorRef color);

 private:
  void ShowColor();

  ColorRef color_;
};

}  // namespace settings
