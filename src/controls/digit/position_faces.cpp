// Composing the face of each position once per look, and drawing a cell by copying faces.
#include "position_faces.h"

#include <QColor>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <vector>

#include "degit_drawing.h"

namespace digit {

namespace {

constexpr size_t kLooksKept = 16;
// Keta is at most 15.
constexpr int kMostPositions = 16;

// Calls `copy` with `pixels` as a constant when it is one of `Widths`; false when it is none.
template <int... Widths, typename Copy>
bool WithDesignedWidth(int pixels, const Copy& copy) {
  return ((pixels == Widths && (copy(std::integral_constant<int, Widths>()), true)) || ...);
}

}  // namespace

PositionFaces::PositionFaces(const PositionLook& look)
    : look_(look), sprites_(SegmentSprites::For(look.font)) {
  width_ = static_cast<int>(std::ceil(look.step * look.font.ratio));
  for (int segment = 0; segment < kSegmentCount; ++segment) {
    for (const PixelRun& run : sprites_->Runs(segment)) {
      if (run.left < 0) inkRight_ = INT_MAX;
      inkRight_ = std::max(inkRight_, run.right);
    }
  }
}

PositionFaces& PositionFaces::For(const PositionLook& look) {
  static std::vector<std::unique_ptr<PositionFaces>> looks;
  if (!looks.empty() && looks.back()->look_ == look) return *looks.back();
  for (auto it = looks.begin(); it != looks.end(); ++it) {
    if ((*it)->look_ == look) {
      // The look in use moves to the back: found first next time, evicted last.
      std::rotate(it, it + 1, looks.end());
      return *looks.back();
    }
  }
  if (looks.size() == kLooksKept) looks.erase(looks.begin());
  looks.push_back(std::make_unique<PositionFaces>(look));
  return *looks.back();
}

const QImage& PositionFaces::Face(quint8 segments) {
  QImage& face = faces_[segments & kAllSegments];
  if (face.isNull()) {
    // Composed as the cell's two passes draw one position: the background, the unlit eight, the
    // lit segments over it, all from the glyph's origin one row above the top edge.
    face = QImage(width_, look_.height, QImage::Format_RGB32);
    face.setDevicePixelRatio(look_.font.ratio);
    face.fill(QColor::fromRgba(look_.back));
    const QPoint origin(0, static_cast<int>(std::lround((kLeadingRows - 1) * look_.font.ratio)));
    sprites_->Fill(face, origin, kAllSegments, QColor::fromRgba(look_.unlit));
    sprites_->Fill(face, origin, segments & kAllSegments, QColor::fromRgba(look_.lit));
  }
  return face;
}

namespace {

// The lit segments of each position: the shown text right-aligned, its last character lighting the
// last position.
std::array<quint8, kMostPositions> LitPositions(const QString& text, int keta) {
  std::array<quint8, kMostPositions> lit{};
  const qsizetype first = keta - text.size();
  for (qsizetype index = std::max<qsizetype>(0, -first); index < text.size(); ++index) {
    lit[size_t(first + index)] = SegmentsOf(text[index]).value_or(0);
  }
  return lit;
}

// Two drawings that differ at most in their shown text: every other field compared, including any
// the drawing gains later.
bool SameLook(const DegitDrawing& a, const DegitDrawing& b) {
  DegitDrawing withTextOfB = a;
  withTextOfB.shownText = b.shownText;
  return withTextOfB == b;
}

}  // namespace

bool DrawFromPositionFaces(QImage& image, const DegitDrawing& drawing, const DegitDrawing* shown) {
  const int keta = drawing.keta;
  if (keta < 1 || keta > kMostPositions || image.isNull() ||
      image.format() != QImage::Format_RGB32) {
    return false;
  }
  if (drawing.unlitColor.alpha() != 255 || drawing.litColor.alpha() != 255) return false;
  const FaceStrike strike = StrikeFor(PointSizeForDegitSize(drawing.degitSize));
  const int step = AdvanceOf(strike, drawing.boldFace) + drawing.charExtra;
  // The lit text lands on the unlit eights only when the cell is Keta positions wide.
  if (step <= 0 || drawing.cellWidth % keta != 0 || drawing.cellWidth / keta != step) {
    return false;
  }
  const qreal ratio = image.devicePixelRatio();
  PositionFaces& faces = PositionFaces::For(
      {{FaceForStyle(drawing.degitStyle), strike.pointSize, drawing.boldFace, ratio},
       step,
       image.height(),
       drawing.backColor.rgba(),
       drawing.unlitColor.rgba(),
       drawing.litColor.rgba()});
  // Every glyph starts on the whole device pixel nearest to its logical place.
  std::array<int, kMostPositions + 1> left{};
  for (int position = 0; position <= keta; ++position) {
    left[size_t(position)] = static_cast<int>(std::lround(position * step * ratio));
  }
  if (faces.InkRight() > faces.Width()) return false;
  for (int position = 0; position + 1 < keta; ++position) {
    if (left[size_t(position) + 1] - left[size_t(position)] < faces.InkRight()) return false;
  }

  const std::array<quint8, kMostPositions> lit = LitPositions(drawing.shownText, keta);
  // Over the same look, a position whose lit segments stay the same already shows its face.
  std::array<bool, kMostPositions> shows{};
  if (shown != nullptr && SameLook(*shown, drawing)) {
    const std::array<quint8, kMostPositions> litBefore = LitPositions(shown->shownText, keta);
    for (int position = 0; position < keta; ++position) {
      shows[size_t(position)] = litBefore[size_t(position)] == lit[size_t(position)];
    }
  }

  struct Column {
    const uchar* face;
    int left;
    int width;
  };
  std::array<Column, kMostPositions> columns{};
  int columnCount = 0;
  const int width = image.width();
  for (int position = 0; position < keta && left[size_t(position)] < width; ++position) {
    const int right = position + 1 < keta ? std::min(left[size_t(position) + 1], width) : width;
    // An image wider than the cell has background right of the last face.
    if (right - left[size_t(position)] > faces.Width()) return false;
    if (shows[size_t(position)]) continue;
    columns[size_t(columnCount++)] = {faces.Face(lit[size_t(position)]).constBits(),
                                      left[size_t(position)], right - left[size_t(position)]};
  }
  if (columnCount == 0) return true;
  const qsizetype faceBytesPerLine = faces.Face(0).bytesPerLine();
  uchar* const bits = image.bits();
  const qsizetype bytesPerLine = image.bytesPerLine();
  const bool sameWidths = std::all_of(columns.begin(), columns.begin() + columnCount,
                                      [&](const Column& c) { return c.width == columns[0].width; });
  const int height = image.height();
  const auto copyRows = [&](auto copy) {
    for (int y = 0; y < height; ++y) {
      auto* line = reinterpret_cast<QRgb*>(bits + y * bytesPerLine);
      for (int index = 0; index < columnCount; ++index) {
        const Column& column = columns[size_t(index)];
        copy(line + column.left, column.face + y * faceBytesPerLine, column.width);
      }
    }
  };
  // The designed widths of a position at pixel ratios 1 and 2 are copied by a fixed size, which
  // the compiler turns into a few moves: a position is too small for a call to pay.
  const auto fixed = [&](auto pixels) {
    copyRows([](QRgb* to, const uchar* from, int) {
      std::memcpy(to, from, decltype(pixels)::value * sizeof(QRgb));
    });
  };
  if (!WithDesignedWidth<11, 13, 17, 19, 22, 26, 34, 38>(sameWidths ? columns[0].width : 0,
                                                         fixed)) {
    copyRows([](QRgb* to, const uchar* from, int pixels) {
      std::memcpy(to, from, size_t(pixels) * sizeof(QRgb));
    });
  }
  return true;
}

}  // namespace digit
