// The orange frame drawn around whichever control of a window has the keyboard focus.
#pragma once

#include <QPointer>
#include <QWidget>

namespace panel {

// A see-through child laid over the whole window that paints the frame around the focused
// control; it takes neither the mouse nor the focus. One ring serves every control, the ones the
// platform paints and the project's own painted ones alike, whatever their style sheet does.
class FocusRing final : public QWidget {
  Q_OBJECT
 public:
  explicit FocusRing(QWidget& window);

  // The control the ring is drawn around, or nullptr while no control of the window has focus.
  QWidget* Target() const { return target_; }
  // The frame's outer rectangle in the window, empty while there is no target.
  QRect Frame() const;

  static constexpr QRgb kColor = 0xFF8000;
  static constexpr int kWidth = 2;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void Follow(QWidget* focused);

  QWidget& window_;
  QPointer<QWidget> target_;
};

}  // namespace panel
