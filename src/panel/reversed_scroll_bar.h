// A horizontal scroll bar whose largest value lies at its left end.
#pragma once

#include <QScrollBar>

namespace panel {

// The bar itself runs as usual from the left; its value is mirrored, so arrows, track clicks,
// keys and the thumb all move the same way on the screen. Use Value, SetValue and ValueChanged:
// QScrollBar's own value is the thumb's position from the left end.
class ReversedScrollBar final : public QScrollBar {
  Q_OBJECT
 public:
  ReversedScrollBar(int minimum, int maximum, QWidget* parent);

  int Value() const { return Mirrored(value()); }
  void SetValue(int value) { setValue(Mirrored(value)); }

 signals:
  void ValueChanged(int value);

 private:
  int Mirrored(int value) const { return minimum() + maximum() - value; }
};

}  // namespace panel
