// Following the focus and painting the frame around it.
#include "focus_ring.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>

namespace panel {

// Lays a transparent child over the window and paints a frame around the control that has the
// focus. The application's focusChanged signal drives Follow, which moves the event filter from
// the old target to the new one and shows or hides the ring. From then on eventFilter repaints as
// the target moves, and paintEvent draws the rectangle that Frame works out.
FocusRing::FocusRing(QWidget& window) : QWidget(&window), window_(window) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
  setFocusPolicy(Qt::NoFocus);
  setGeometry(window.rect());
  window.installEventFilter(this);
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { Follow(now); });
  hide();
}

QRect FocusRing::Frame() const {
  if (target_ == nullptr) return {};
  // Window coordinates serve as the ring's own, since the ring covers the window from its origin.
  // A 100 × 20 control at (10, 10) gets a 104 × 24 frame at (8, 8).
  const QRect control(target_->mapTo(&window_, QPoint(0, 0)), target_->size());
  return control.adjusted(-kWidth, -kWidth, kWidth, kWidth);
}

void FocusRing::Follow(QWidget* focused) {
  const bool ours = focused != nullptr && focused != &window_ && window_.isAncestorOf(focused);
  if (target_ != nullptr) target_->removeEventFilter(this);
  target_ = ours ? focused : nullptr;
  if (target_ != nullptr) target_->installEventFilter(this);
  setVisible(target_ != nullptr);
  if (target_ != nullptr) raise();
  update();
}

bool FocusRing::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (watched == &window_ && type == QEvent::Resize) setGeometry(window_.rect());
  // A control that moves, resizes or hides takes the frame with it.
  if (watched == target_ &&
      (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Hide)) {
    if (type == QEvent::Hide) {
      Follow(nullptr);
    } else {
      update();
    }
  }
  return QWidget::eventFilter(watched, event);
}

void FocusRing::paintEvent(QPaintEvent*) {
  if (target_ == nullptr) return;
  QPainter painter(this);
  const QRect frame = Frame();
  const QColor color = QColor::fromRgb(kColor);
  for (int i = 0; i < kWidth; ++i) {
    painter.setPen(color);
    // drawRect with a one-pixel pen covers one pixel more than the given width and height, hence
    // the extra -1. i = 0 draws the outer line, i = 1 the one inside it.
    painter.drawRect(frame.adjusted(i, i, -1 - i, -1 - i));
  }
}

}  // namespace panel
