// The display's fixed numbers that every floor shares: how many fare cells it has, where the
// panel window places its cells, labels, strip and clock, the two windows' sizes, and how a
// position in twips (1/1440 inch) stands to one in pixels.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QtGlobal>
#include <array>
#include <cmath>

namespace platform {

// Fare cells 1 to 84, each with its ticket-number label.
inline constexpr int kFareCellCount = 84;

// The fixed layout of the panel window, in pixels from its top-left corner: 14 columns of fare
// cells in 6 rows, a ticket-number label above each cell.
inline constexpr QSize kPanelSize{938, 284};
inline constexpr int kPanelColumns = 14;
inline constexpr int kPanelRows = 6;
inline constexpr std::array<int, kPanelColumns> kColumnLeft{129, 185, 242, 298, 355, 411, 467,
                                                            524, 581, 638, 695, 752, 808, 865};
inline constexpr std::array<int, kPanelRows> kRowTop{47, 86, 124, 163, 202, 241};
inline constexpr std::array<int, kPanelRows> kLabelTop{30, 68, 106, 145, 184, 223};
inline constexpr QSize kCellSize{52, 20};
inline constexpr QSize kLabelSize{kCellSize.width(), 16};  // as wide as its cell
static_assert(kPanelColumns * kPanelRows == kFareCellCount, "one cell in each place of the grid");
// The stop-name strip's window, left of the cells.
inline constexpr QRect kStripRect{32, 43, 37, 196};
// The two hidden clock cells TimeDegit(0) and (1).
inline constexpr std::array<QRect, 2> kClockCellRect{QRect(363, 2, 26, 20), QRect(390, 2, 26, 20)};
// The corner ellipses of the window's rounded outline.
inline constexpr int kOutlineCorner = 12;

// The control panel's client area while the ticket preview is closed.
inline constexpr QSize kControlPanelSize{353, 173};

// The place of fare cell 1 to 84 (Degit(1..84)) and of its label (lblSeiriNum(1..84)).
constexpr QRect CellRect(int cell) {
  return {QPoint(kColumnLeft[size_t((cell - 1) % kPanelColumns)],
                 kRowTop[size_t((cell - 1) / kPanelColumns)]),
          kCellSize};
}
constexpr QRect LabelRect(int cell) {
  return {QPoint(kColumnLeft[size_t((cell - 1) % kPanelColumns)],
                 kLabelTop[size_t((cell - 1) / kPanelColumns)]),
          kLabelSize};
}

// Positions are stored in twips: 15 to a pixel at 96 dots per inch.
inline constexpr int kTwipsPerPixel = 15;

constexpr qint32 TwipsFromPixels(int pixels) {
  return static_cast<qint32>(pixels) * kTwipsPerPixel;
}

// The nearest whole pixel.
inline int PixelsFromTwips(qint32 twips) {
  return static_cast<int>(std::lround(static_cast<double>(twips) / kTwipsPerPixel));
}

}  // namespace platform
