// The seven-segment faces: segment maps, strikes and segment outlines.
#include "segment_faces.h"

#include <QLineF>
#include <QPointF>
#include <algorithm>
#include <cmath>

namespace digit {

namespace {

struct FaceNameEntry {
  const char* name;
  DegitFace face;
};
constexpr FaceNameEntry kFaceNames[] = {
    {"M_DegitA", DegitFace::A},
    {"M_DegitB", DegitFace::B},
    {"M_DegitC", DegitFace::C},
};

// How each face is drawn. Lengths are fractions of the glyph box width and are fitted to whole
// device pixels, so that segments and the holes between them stay crisp at every size and ratio.
struct FaceDesign {
  double marginX;    // left and right margin
  double marginY;    // top and bottom margin, of the box height
  double thickness;  // regular segment thickness
  double boldExtra;  // added stroke width of the bold weight (at least one pixel)
  double gap;        // device pixels (at ratio 1) between a segment's tip and its corner
  double slant;      // horizontal shift per row upwards (0 = upright)
  bool rounded;      // round bars between the corners instead of pointed ends into them
};
// A: classic slanted segments with pointed ends; B: the same upright; C: upright rounded bars.
constexpr FaceDesign kFaceDesigns[] = {
    {0.08, 0.05, 0.16, 0.07, 0.5, 0.10, false},
    {0.08, 0.05, 0.16, 0.07, 0.5, 0.00, false},
    {0.08, 0.05, 0.16, 0.07, 0.5, 0.00, true},
};

int Pixels(double length) { return std::max(1, static_cast<int>(std::lround(length))); }

// A horizontal or vertical bar between `from` and `to` (the tips on its centre line), `half` its
// half thickness, with 45-degree pointed ends.
QPolygonF PointedBar(QPointF from, QPointF to, double half) {
  const QLineF line(from, to);
  const QPointF along = (to - from) / line.length();
  const QPointF normal(-along.y(), along.x());
  const double tip = std::min(half, line.length() / 2);
  return QPolygonF({from, from + along * tip + normal * half, to - along * tip + normal * half, to,
                    to - along * tip - normal * half, from + along * tip - normal * half});
}

// The same bar with round ends of at most `radius`, reaching from `from` to `to`. The arcs get
// about one vertex per pixel of radius: round enough at any ratio, and few vertices to fill.
QPolygonF RoundedBar(QPointF from, QPointF to, double half, double radius) {
  QRectF bar = QRectF(from, to).normalized();
  if (bar.width() >= bar.height()) {
    bar.adjust(0, -half, 0, half);
  } else {
    bar.adjust(-half, 0, half, 0);
  }
  const double round = std::min(radius, std::min(bar.width(), bar.height()) / 2);
  const int steps = std::clamp(static_cast<int>(std::ceil(round)), 1, 8);
  const QPointF centres[4] = {{bar.right() - round, bar.top() + round},
                              {bar.right() - round, bar.bottom() - round},
                              {bar.left() + round, bar.bottom() - round},
                              {bar.left() + round, bar.top() + round}};
  QPolygonF polygon;
  for (int corner = 0; corner < 4; ++corner) {
    // Corner arcs clockwise from the top right, each a quarter turn.
    for (int i = 0; i <= steps; ++i) {
      const double angle = (corner - 1 + static_cast<double>(i) / steps) * M_PI / 2;
      polygon << centres[corner] + QPointF(std::cos(angle), std::sin(angle)) * round;
    }
  }
  return polygon;
}

}  // namespace

std::optional<quint8> SegmentsOf(QChar character) {
  for (const SegmentGlyph& glyph : kSegmentGlyphs) {
    if (glyph.character == character.unicode()) return glyph.segments;
  }
  return std::nullopt;
}

std::optional<DegitFace> FaceByName(const QString& faceName) {
  for (const FaceNameEntry& entry : kFaceNames) {
    if (faceName == QLatin1String(entry.name)) return entry.face;
  }
  return std::nullopt;
}

QString FaceName(DegitFace face) {
  for (const FaceNameEntry& entry : kFaceNames) {
    if (entry.face == face) return QLatin1String(entry.name);
  }
  return QLatin1String(kFaceNames[0].name);
}

FaceStrike StrikeFor(int pointSize) {
  for (const FaceStrike& strike : kFaceStrikes) {
    if (strike.pointSize == pointSize) return strike;
  }
  const FaceStrike& base = kFaceStrikes[0];
  const double scale = std::max(pointSize, 1) / static_cast<double>(base.pointSize);
  return {pointSize, std::max(1, static_cast<int>(std::lround(base.advance * scale))),
          std::max(1, static_cast<int>(std::lround(base.height * scale)))};
}

int AdvanceOf(const FaceStrike& strike, bool bold) { return strike.advance + (bold ? 1 : 0); }

std::array<QPolygonF, kSegmentCount> SegmentOutlines(DegitFace face, QSize box, bool bold,
                                                     qreal ratio) {
  const FaceDesign& design = kFaceDesigns[static_cast<int>(face)];
  const double width = box.width();
  const double height = box.height();
  // Bold widens the strokes sideways, as emboldening a font does: the upright bars get the extra
  // pixels, the horizontal bars only half of them.
  // Proportions come from the regular advance, so that bold differs only by its extra stroke.
  const double regularWidth = bold ? width - ratio : width;
  const int regular = Pixels(regularWidth * design.thickness);
  const int extra = bold ? Pixels(regularWidth * design.boldExtra) : 0;
  const int upright = regular + extra;    // width of the vertical bars
  const int level = regular + extra / 2;  // height of the horizontal bars
  const double gap = design.gap * ratio;

  // The frame of the digit on whole pixels. A slanted face leans its top right and its bottom
  // left, so its frame is narrower by the lean.
  const int top = Pixels(height * design.marginY);
  const int bottom = box.height() - top;
  const int lean = static_cast<int>(std::floor(design.slant * (bottom - top) / 2));
  const int margin = Pixels(regularWidth * design.marginX);
  const int left = margin + lean;
  const int right = box.width() - margin - lean;
  // Rows of the middle bar: halfway, rounded up, so that the lower hole is the taller one.
  const int middle = top + (bottom - top - level) / 2;

  // Centre lines of the bars.
  const double xl = left + upright / 2.0;
  const double xr = right - upright / 2.0;
  const double yt = top + level / 2.0;
  const double ym = middle + level / 2.0;
  const double yb = bottom - level / 2.0;
  const double centreY = (top + bottom) / 2.0;

  // A bar along its centre line between two corners; `half` is its own half thickness and
  // `cornerHalf` that of the bars it meets.
  auto bar = [&](QPointF from, QPointF to, double half, double cornerHalf) {
    const QLineF line(from, to);
    const QPointF along = (to - from) / line.length();
    QPolygonF polygon;
    if (design.rounded) {
      // Round tips stop short of the corner just enough that neighbouring bars stay apart; the
      // ends are as round in bold as in regular, so bold only adds ink.
      const double inset = 0.5 * std::max(half, cornerHalf) + gap;
      polygon = RoundedBar(from + along * inset, to - along * inset, half, regular / 2.0);
    } else {
      polygon = PointedBar(from + along * gap, to - along * gap, half);
    }
    if (design.slant != 0.0) {
      for (QPointF& point : polygon) point.rx() += design.slant * (centreY - point.y());
    }
    return polygon;
  };
  const double h = level / 2.0;
  const double v = upright / 2.0;

  std::array<QPolygonF, kSegmentCount> outlines;
  outlines[0] = bar({xl, yt}, {xr, yt}, h, v);  // top
  outlines[1] = bar({xr, yt}, {xr, ym}, v, h);  // upper right
  outlines[2] = bar({xr, ym}, {xr, yb}, v, h);  // lower right
  outlines[3] = bar({xl, yb}, {xr, yb}, h, v);  // bottom
  outlines[4] = bar({xl, ym}, {xl, yb}, v, h);  // lower left
  outlines[5] = bar({xl, yt}, {xl, ym}, v, h);  // upper left
  outlines[6] = bar({xl, ym}, {xr, ym}, h, v);  // middle
  return outlines;
}

}  // namespace digit
