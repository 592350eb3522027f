// Placing a window by its frame's corner: kept whole on the screen's available area, read back
// as the same point it was set to.
#include "panel/window_placement.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace panel {
namespace {

TEST(WindowPlacement, FrameInsideTheAvailableArea) {
  const QRect area(0, 0, 1280, 1000);  // a panel below the area takes the screen's last rows
  struct Case {
    const char* name;
    QRect frame;
    QPoint placed;
  };
  const Case cases[] = {
      {"InsideStaysPut", {100, 200, 355, 196}, {100, 200}},
      {"PastTheRightEdgeMovesLeft", {1000, 200, 355, 196}, {925, 200}},
      {"PastTheBottomMovesUp", {100, 900, 355, 196}, {100, 804}},
      {"TitleBarAboveTheTopComesDown", {100, -20, 355, 196}, {100, 0}},
      {"LeftOfTheScreenComesIn", {-400, 300, 355, 196}, {0, 300}},
      {"WiderThanTheAreaKeepsItsLeftEdge", {-50, 10, 1400, 196}, {0, 10}},
      {"TallerThanTheAreaKeepsItsTop", {10, 500, 355, 1200}, {10, 0}},
  };
  for (const Case& c : cases) {
    const QRect placed = FrameInside(c.frame, area);
    EXPECT_EQ(placed.topLeft(), c.placed) << c.name;
    EXPECT_EQ(placed.size(), c.frame.size()) << c.name;
  }
}

TEST(WindowPlacement, APlacedCornerReadsBackTheSame) {
  QWidget window(nullptr, Qt::Window);
  window.resize(200, 100);
  window.show();
  const QRect area = AvailableAreaFor(window.frameGeometry());
  for (const QPoint corner : {area.topLeft() + QPoint(30, 40), area.topLeft() + QPoint(7, 3)}) {
    PlaceFrame(window, corner);
    EXPECT_EQ(FrameCorner(window), corner);
  }
  // Past the bottom-right corner it stops at the area's edges.
  PlaceFrame(window, area.bottomRight());
  EXPECT_EQ(window.frameGeometry().bottomRight(), area.bottomRight());
}

}  // namespace
}  // namespace panel
