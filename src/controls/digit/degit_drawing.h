// Drawing one digit cell: the drawing surface it works through, the face and size tables, and the
// two-pass DrawDegit (unlit eights, then the lit text right-aligned over them).
#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QtGlobal>

#include "platform/panel_units.h"
#include "segment_faces.h"
#include "segment_sprites.h"

namespace digit {

// The few operations a cell's drawing needs from a pixel surface.
class DegitSurface {
 public:
  virtual ~DegitSurface() = default;
  virtual void Clear(QColor color) = 0;
  virtual void SelectFont(const QString& faceName, int pointSize, bool bold) = 0;
  // Extra pixels after every drawn character, counted by TextWidth too.
  virtual void SetTextCharacterExtra(int pixels) = 0;
  virtual int TextWidth(const QString& text) const = 0;
  // Draws with a transparent background: only the glyphs' own pixels change. `at` is the top left
  // of the text line.
  virtual void DrawText(QPoint at, const QString& text, QColor color) = 0;
};

// The surface over a cell's image, drawing the segment faces from their pixel runs. Unknown face
// names fall back to "M_DegitA", as a font substitution would.
class SegmentImageSurface final : public DegitSurface {
 public:
  explicit SegmentImageSurface(QImage* image);

  void Clear(QColor color) override;
  void SelectFont(const QString& faceName, int pointSize, bool bold) override;
  void SetTextCharacterExtra(int pixels) override;
  int TextWidth(const QString& text) const override;
  void DrawText(QPoint at, const QString& text, QColor color) override;

 private:
  QImage* image_;
  DegitFace face_ = DegitFace::A;
  FaceStrike strike_ = kFaceStrikes[0];
  bool bold_ = false;
  int extra_ = 0;
};

// Face by DegitStyle: 1 "M_DegitB", 2 "M_DegitC", anything else "M_DegitA".
DegitFace FaceForStyle(qint16 degitStyle);
inline QString FaceNameForStyle(qint16 degitStyle) { return FaceName(FaceForStyle(degitStyle)); }

// Point size by DegitSize: 1 24, 2 27, 3 14, anything else 18.
int PointSizeForDegitSize(qint16 degitSize);

// The size of one digit position; a DegitSize other than 1, 2, 3 uses row 0.
struct DegitSizeRow {
  qint16 degitSize;
  int twipsWidth;
  int twipsHeight;
  int pixelWidth;
  int pixelHeight;
};
inline constexpr DegitSizeRow kDegitSizes[] = {
    {0, 195, 300, 13, 20},
    {1, 255, 390, 17, 26},
    {2, 285, 435, 19, 29},
    {3, 165, 225, 11, 15},
};
static_assert(
    [] {
      for (const DegitSizeRow& row : kDegitSizes) {
        if (row.twipsWidth != platform::TwipsFromPixels(row.pixelWidth) ||
            row.twipsHeight != platform::TwipsFromPixels(row.pixelHeight)) {
          return false;
        }
      }
      return true;
    }(),
    "each size's pixels are its twips at the twips rule");
const DegitSizeRow& DegitSizeRowFor(qint16 degitSize);

// The cell's size in pixels for a number of positions.
QSize CellPixelSize(qint16 keta, qint16 degitSize);

// Everything one drawing depends on; two equal drawings give the same image.
struct DegitDrawing {
  QString shownText;
  qint16 keta = 0;
  qint16 degitSize = 0;
  qint16 degitStyle = 0;
  qint32 charExtra = 0;
  bool boldFace = false;
  int cellWidth = 0;
  QColor backColor;
  QColor unlitColor;
  QColor litColor;

  bool operator==(const DegitDrawing&) const = default;
};

// Clears the surface and draws `Keta` unlit eights, then the shown text in the lit colour so that
// it ends at the cell's right edge. Both passes start one pixel above the top edge.
void DrawDegit(DegitSurface& surface, const DegitDrawing& drawing);

// Draws into `image`, whose size and device pixel ratio the caller has set: from the kept faces of
// its positions where they give the same pixels, else through the segment surface. `shown`, when
// given, is the drawing the image holds, so that positions that stay the same are not drawn.
void RenderDegit(QImage& image, const DegitDrawing& drawing, const DegitDrawing* shown = nullptr);

}  // namespace digit
