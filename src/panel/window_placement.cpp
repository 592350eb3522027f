// Placing a window by its frame's corner and keeping it on one screen.
#include "window_placement.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace panel {
namespace {

constexpr int kFramedWaitMs = 2000;

qint64 Area(const QRect& rect) { return rect.isEmpty() ? 0 : qint64(rect.width()) * rect.height(); }

}  // namespace

QRect FrameInside(const QRect& frame, const QRect& area) {
  if (area.isEmpty()) return frame;
  QRect placed = frame;
  placed.moveLeft(std::max(area.left(), std::min(frame.left(), area.right() + 1 - frame.width())));
  placed.moveTop(std::max(area.top(), std::min(frame.top(), area.bottom() + 1 - frame.height())));
  return placed;
}

QRect AvailableAreaFor(const QRect& frame) {
  const QScreen* best = nullptr;
  qint64 bestArea = 0;
  for (const QScreen* screen : QGuiApplication::screens()) {
    const qint64 shared = Area(screen->geometry().intersected(frame));
    if (shared > bestArea) {
      best = screen;
      bestArea = shared;
    }
  }
  if (best == nullptr) best = QGuiApplication::primaryScreen();
  return best != nullptr ? best->availableGeometry() : QRect();
}

QPoint FrameCorner(const QWidget& window) { return window.frameGeometry().topLeft(); }

void PlaceFrame(QWidget& window, const QPoint& corner) {
  const QRect frame = window.frameGeometry();
  const QRect wanted(corner, frame.size());
  const QRect placed = FrameInside(wanted, AvailableAreaFor(wanted));
  // The client area is set, not the frame: before the window manager's frame sizes reach Qt a
  // framed move would put the client area where the frame belongs.
  const QPoint clientOffset = window.geometry().topLeft() - frame.topLeft();
  window.setGeometry(QRect(placed.topLeft() + clientOffset, window.size()));
}

void KeepFrameOnScreen(QWidget& window) {
  const QRect frame = window.frameGeometry();
  const QRect placed = FrameInside(frame, AvailableAreaFor(frame));
  if (placed != frame) PlaceFrame(window, placed.topLeft());
}

namespace {

// Ends a wait as soon as the window it watches is exposed, not at the next look.
class ExposeWatch final : public QObject {
 public:
  ExposeWatch(QWindow& window, QEventLoop& loop) : window_(window), loop_(loop) {
    window_.installEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Expose && window_.isExposed()) loop_.quit();
    return false;
  }

 private:
  QWindow& window_;
  QEventLoop& loop_;
};

}  // namespace

void WaitUntilFramed(QWidget& window) {
  QWindow* handle = window.windowHandle();
  if (!window.isVisible() || handle == nullptr || handle->isExposed()) return;
  QEventLoop loop;
  const ExposeWatch watch(*handle, loop);
  QTimer::singleShot(kFramedWaitMs, &loop, &QEventLoop::quit);
  loop.exec(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace panel
