// Where the two windows go on the desktop: a window's place is the top-left corner of its frame,
// the same point whether it is read or set, and a placed window lies whole on one screen.
#pragma once

#include <QPoint>
#include <QRect>

class QWidget;

namespace panel {

// `frame` moved as little as needed to lie inside `area`; a frame larger than the area keeps the
// area's top or left edge, so its title bar stays on the screen.
QRect FrameInside(const QRect& frame, const QRect& area);

// The available area of the screen that holds the largest part of `frame`, or the primary
// screen's when no screen holds any of it.
QRect AvailableAreaFor(const QRect& frame);

// The top-left corner of the window's frame (the window manager's decoration included).
QPoint FrameCorner(const QWidget& window);

// Puts the window's frame corner at `corner`, or as near as keeps the whole frame on one screen's
// available area.
void PlaceFrame(QWidget& window, const QPoint& corner);

// Moves the window left or up as little as keeps its frame on its screen's available area.
void KeepFrameOnScreen(QWidget& window);

// Waits, at most a second or two, until a shown window is on the screen, so its frame (and with
// it the frame's size) is known. Only repaints and the window manager's events run meanwhile.
void WaitUntilFramed(QWidget& window);

}  // namespace panel
