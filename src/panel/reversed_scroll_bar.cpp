// The mirrored value of the control panel's scroll bars.
#include "reversed_scroll_bar.h"

namespace panel {

ReversedScrollBar::ReversedScrollBar(int minimum, int maximum, QWidget* parent)
    : QScrollBar(Qt::Horizontal, parent) {
  setRange(minimum, maximum);
  setValue(maximum);  // the smallest value, at the right end
  connect(this, &QScrollBar::valueChanged, this,
          [this](int position) { emit ValueChanged(Mirrored(position)); });
}

}  // namespace panel
