// DrawDegit through the drawing surface, and the pixels of the lit text over the unlit eights.
#include "controls/digit/degit_drawing.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QTransform>
#include <cmath>
#include <functional>

#include "controls/digit/m_degit.h"
#include "controls/digit/position_faces.h"
#include "pixel_support.h"

namespace digit {
namespace {

using testing_support::InkPixels;
using testing_support::PixelSet;
using testing_support::PixelsOf;
using testing_support::Shifted;

// Records the surface operations; every glyph is 12 pixels wide.
class RecordingSurface final : public DegitSurface {
 public:
  // The calls in the order they arrive, one text per call, so a test can compare the whole
  // sequence as well as single calls.
  QStringList log;

  // QColor::name() gives "#rrggbb" without alpha, so a translucent colour is logged like its
  // opaque one.
  void Clear(QColor color) override { log << QStringLiteral("clear ") + color.name(); }
  void SelectFont(const QString& faceName, int pointSize, bool bold) override {
    log << QStringLiteral("font %1 %2 %3")
               .arg(faceName)
               .arg(pointSize)
               .arg(QLatin1String(bold ? "bold" : "regular"));
  }
  // The spacing is kept as well as logged, because later widths depend on it: with an extra of 1 a
  // glyph counts 13 pixels instead of 12.
  void SetTextCharacterExtra(int pixels) override {
    extra_ = pixels;
    log << QStringLiteral("extra %1").arg(pixels);
  }
  // Measuring leaves no entry in the log. The extra spacing is counted after the last character
  // too, which moves right-aligned text left by that pixel as well.
  int TextWidth(const QString& text) const override {
    return static_cast<int>(text.size()) * (12 + extra_);
  }
  void DrawText(QPoint at, const QString& text, QColor color) override {
    log << QStringLiteral("draw %1,%2 '%3' %4").arg(at.x()).arg(at.y()).arg(text, color.name());
  }

 private:
  int extra_ = 0;
};

// Builds a drawing with the width the cell is designed to have. Tests that want a resized cell or
// another lit colour change the returned fields afterwards.
DegitDrawing Drawing(const QString& shown, qint16 keta, qint16 size, qint16 style,
                     DegitRendering rendering) {
  DegitDrawing drawing;
  drawing.shownText = shown;
  drawing.keta = keta;
  drawing.degitSize = size;
  drawing.degitStyle = style;
  drawing.charExtra = rendering.charExtra;
  drawing.boldFace = rendering.boldFace;
  drawing.cellWidth = CellPixelSize(keta, size).width();
  drawing.backColor = QColor(0x80, 0x80, 0x80);
  drawing.unlitColor = QColor(0x96, 0x96, 0x96);
  drawing.litColor = QColor(0xF8, 0xD2, 0x72);
  return drawing;
}

// The order in the log is part of what is checked: the lit text must come after the eights, or the
// unlit segments would paint over it. The left edge of the lit text follows from its measured
// width, 68 − 3 × 13 = 29, while the eights start at 0.
TEST(DrawDegit, ClearsThenDrawsUnlitEightsAndRightAlignedLitTextFromOneRowAbove) {
  RecordingSurface surface;
  DrawDegit(surface, Drawing(QStringLiteral("120"), 4, 1, 1, kSpacedRendering));
  EXPECT_EQ(surface.log, QStringList({
                             QStringLiteral("font M_DegitB 24 regular"),
                             QStringLiteral("clear #808080"),
                             QStringLiteral("extra 1"),
                             QStringLiteral("draw 0,-1 '8888' #969696"),
                             // 68 wide, three glyphs of 12 + 1 extra pixel each
                             QStringLiteral("draw 29,-1 '120' #f8d272"),
                         }));
}

// Style and size fall back separately. Style 5 with size 3 takes face A but keeps that size's 14
// points; style -1 with size 7 gives face A at 18 points, the same as style 0 with size 0.
TEST(DrawDegit, FontByStyleAndSizeWithDefaultsForOtherValues) {
  struct Case {
    qint16 style;
    qint16 size;
    const char* font;
  };
  const Case cases[] = {{0, 0, "font M_DegitA 18 bold"},
                        {1, 1, "font M_DegitB 24 bold"},
                        {2, 2, "font M_DegitC 27 bold"},
                        {5, 3, "font M_DegitA 14 bold"},
                        {-1, 7, "font M_DegitA 18 bold"}};
  for (const Case& c : cases) {
    RecordingSurface surface;
    DrawDegit(surface, Drawing(QString(), 4, c.size, c.style, kBoldRendering));
    // Only the first log entry is compared, so selecting the font has to stay the first call
    // DrawDegit makes on the surface.
    EXPECT_EQ(surface.log.first(), QLatin1String(c.font)) << c.style << "/" << c.size;
  }
}

// The regular face advances 12 pixels, so three characters take 36, and 39 once each has 1 extra.
// The last width is 3 × 14: the bold advance of 13 plus the extra of 1, which stays in force
// across the change of font.
TEST(SegmentImageSurface, TextWidthCountsTheExtraSpacingOfEveryCharacter) {
  QImage image(52, 20, QImage::Format_RGB32);
  SegmentImageSurface surface(&image);
  surface.SelectFont(QStringLiteral("M_DegitA"), 18, false);
  EXPECT_EQ(surface.TextWidth(QStringLiteral("120")), 36);
  surface.SetTextCharacterExtra(1);
  EXPECT_EQ(surface.TextWidth(QStringLiteral("120")), 39);
  surface.SelectFont(QStringLiteral("no such face"), 18, true);  // substituted, still measures
  EXPECT_EQ(surface.TextWidth(QStringLiteral("120")), 42);
}

// One face, size, rendering and pixel ratio, drawn by a cell or straight into an image.
struct PixelConfig {
  qint16 style;
  qint16 size;
  DegitRendering rendering;
  qreal ratio;

  // Identifies the configuration in failure messages. The ratio is cut to a whole number, which
  // loses nothing for the ratios AllConfigs gives, 1 and 2.
  std::string Name() const {
    return "style " + std::to_string(style) + " size " + std::to_string(size) +
           (rendering.boldFace ? " bold" : " spaced") + " ratio " + std::to_string(int(ratio));
  }
};

// These repeat the colours set in Drawing. They must also equal the colours a new M_Degit starts
// with, since DrawCell sets none on the cell and the pixel sets are picked out by exact colour.
const QColor kBack(0x80, 0x80, 0x80);
const QColor kUnlit(0x96, 0x96, 0x96);
const QColor kLit(0xF8, 0xD2, 0x72);

// The cell's image for a shown text. At ratio 1 a real cell draws it through its property sets;
// other ratios draw the same drawing into an image of that ratio.
QImage DrawCell(const PixelConfig& config, qint16 keta, const QString& text) {
  // Both branches must give the same layout, because the tests run the same checks on either image
  // and locate positions through PositionRect.
  if (config.ratio == 1.0) {
    M_Degit cell(nullptr, config.rendering);
    cell.SetKeta(keta);
    cell.SetDegitSize(config.size);
    cell.SetDegitStyle(config.style);
    cell.SetValue(text);
    // The image is returned by value, so it outlives the cell, which is destroyed on return.
    return cell.Image();
  }
  const DegitDrawing drawing = Drawing(text, keta, config.size, config.style, config.rendering);
  QImage image((QSizeF(CellPixelSize(keta, config.size)) * config.ratio).toSize(),
               QImage::Format_RGB32);
  // The image is allocated in device pixels, while the drawing's sizes are logical. The ratio has
  // to be set before rendering, or the drawing would fill only part of the image.
  image.setDevicePixelRatio(config.ratio);
  RenderDegit(image, drawing);
  return image;
}

// Two ratios, two renderings, three styles and four sizes give 48 configurations. The styles and
// sizes stay within the valid range; the fallbacks for other values are covered by the font test.
std::vector<PixelConfig> AllConfigs() {
  std::vector<PixelConfig> configs;
  for (const qreal ratio : {1.0, 2.0}) {
    for (const DegitRendering rendering : {kBoldRendering, kSpacedRendering}) {
      for (qint16 style = 0; style < 3; ++style) {
        for (qint16 size = 0; size < 4; ++size) configs.push_back({style, size, rendering, ratio});
      }
    }
  }
  return configs;
}

// The area of one position in device pixels, counted from the left. At size 0 a position is 13 ×
// 20 logical pixels, so at ratio 2 position 3 starts at x = 78 and is 26 wide. The cast drops
// fractions, so the areas are exact only for ratios that give whole products.
QRect PositionRect(const PixelConfig& config, int position) {
  const DegitSizeRow& row = DegitSizeRowFor(config.size);
  const int step = static_cast<int>(row.pixelWidth * config.ratio);
  return {position * step, 0, step, static_cast<int>(row.pixelHeight * config.ratio)};
}

// The pixels of all seven outlines at the cell's origin, filled as the surface fills them.
PixelSet EightOutlinePixels(const PixelConfig& config) {
  // The box is the advance of one glyph without extra spacing, scaled to device pixels. The
  // outlines are asked for in that box, so they can be filled without a transform.
  const FaceStrike strike = StrikeFor(PointSizeForDegitSize(config.size));
  const bool bold = config.rendering.boldFace;
  const QSize box = (QSizeF(AdvanceOf(strike, bold), strike.height) * config.ratio).toSize();
  QImage image(box, QImage::Format_RGB32);
  image.fill(Qt::black);
  QPainter painter(&image);
  // A pen would stroke the edge of each polygon and add pixels around the fill, and the set would
  // no longer equal the cell's. Black and white serve only to tell filled pixels from the rest.
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::white);
  for (const QPolygonF& outline :
       SegmentOutlines(*FaceByName(FaceNameForStyle(config.style)), box, bold, config.ratio)) {
    painter.drawPolygon(outline);
  }
  painter.end();
  return InkPixels(image, Qt::black, image.rect());
}

// Position 0 is compared with the outlines themselves, and the others with position 0 moved right
// by their own left edge. The check in between requires each pixel that is not background to have
// exactly the unlit colour, so a blended edge pixel would fail.
TEST(DegitPixels, UnlitPassShowsEverySegmentOfEveryPositionInTheUnlitColour) {
  for (const PixelConfig& config : AllConfigs()) {
    const QImage blank = DrawCell(config, 4, QString());
    const PixelSet first = InkPixels(blank, kBack, PositionRect(config, 0));
    EXPECT_EQ(first, EightOutlinePixels(config)) << config.Name();
    EXPECT_EQ(InkPixels(blank, kBack, blank.rect()), PixelsOf(blank, kUnlit, blank.rect()))
        << config.Name() << ": a pixel that is neither background nor unlit";
    for (int position = 1; position < 4; ++position) {
      EXPECT_EQ(InkPixels(blank, kBack, PositionRect(config, position)),
                Shifted(first, PositionRect(config, position).left()))
          << config.Name() << " position " << position;
    }
  }
}

// An eight lights all seven segments, so the lit pixels must be exactly the ones the blank cell
// shows unlit. A lit glyph shifted by one pixel would fail twice: unlit pixels would show beside
// it and the sets would differ.
TEST(DegitPixels, EightsLightEverySegmentAndLeaveNoUnlitPixel) {
  for (const PixelConfig& config : AllConfigs()) {
    const QImage blank = DrawCell(config, 4, QString());
    const QImage full = DrawCell(config, 4, QStringLiteral("8888"));
    EXPECT_TRUE(PixelsOf(full, kUnlit, full.rect()).isEmpty()) << config.Name();
    EXPECT_EQ(PixelsOf(full, kLit, full.rect()), InkPixels(blank, kBack, blank.rect()))
        << config.Name();
  }
}

TEST(DegitPixels, LitTextLandsOnTheRightPositionsWithinTheirEights) {
  struct Case {
    qint16 keta;
    const char* text;
    // Needs one entry for each of the cell's keta positions, since the loop below indexes it by
    // position.
    std::vector<bool> lit;  // per position
  };
  const Case cases[] = {
      {4, "120", {false, true, true, true}},
      {4, "12 ", {false, true, true, false}},  // shifted by one
      {2, "5", {false, true}},                 // clock cell
      {4, "-1", {false, false, true, true}},
  };
  for (const PixelConfig& config : AllConfigs()) {
    for (const Case& c : cases) {
      // The blank cell is drawn with the case's own keta, as the two-position cell has a different
      // width from the four-position ones.
      const QImage blank = DrawCell(config, c.keta, QString());
      const QImage image = DrawCell(config, c.keta, QString::fromUtf8(c.text));
      for (int position = 0; position < c.keta; ++position) {
        const QRect area = PositionRect(config, position);
        const PixelSet lit = PixelsOf(image, kLit, area);
        const std::string where =
            config.Name() + " '" + c.text + "' position " + std::to_string(position);
        // Three checks per position: something is lit exactly where expected, the lit pixels lie
        // within the unlit eight, and the eight keeps its full shape. The last one catches a lit
        // pass that erases the segments it does not light, for example the unlit remainder around
        // a 1.
        EXPECT_EQ(!lit.isEmpty(), c.lit[position]) << where;
        EXPECT_TRUE(InkPixels(blank, kBack, area).contains(lit)) << where << ": lit off the eight";
        EXPECT_EQ(InkPixels(image, kBack, area), InkPixels(blank, kBack, area)) << where;
      }
    }
  }
}

// Right-aligned in four positions, "1.2" puts the 1 at position 1, the dot at 2 and the 2 at 3.
// The dot lights nothing but still takes up its position; the second check shows that drawing goes
// on after it.
TEST(DegitPixels, ACharacterTheFacesDoNotHoldDrawsNothing) {
  const PixelConfig config{0, 0, kBoldRendering, 1.0};
  const QImage image = DrawCell(config, 4, QStringLiteral("1.2"));
  EXPECT_TRUE(PixelsOf(image, kLit, PositionRect(config, 2)).isEmpty());
  EXPECT_FALSE(PixelsOf(image, kLit, PositionRect(config, 3)).isEmpty());
}

// The drawing as the outlines give it: every glyph's lit segments filled as polygons, aliased, on
// a whole device pixel. The cell's cached runs must reproduce it pixel for pixel.
class OutlineSurface final : public DegitSurface {
 public:
  // The surface does not own the image, which must stay alive as long as the surface is used.
  explicit OutlineSurface(QImage* image) : image_(image) {}
  void Clear(QColor color) override { image_->fill(color); }
  void SelectFont(const QString& faceName, int pointSize, bool bold) override {
    face_ = FaceByName(faceName).value_or(DegitFace::A);
    strike_ = StrikeFor(pointSize);
    bold_ = bold;
  }
  void SetTextCharacterExtra(int pixels) override { extra_ = pixels; }
  // Widths are logical pixels and take no account of the image's ratio, so DrawDegit places text
  // the same way at each ratio.
  int TextWidth(const QString& text) const override {
    return static_cast<int>(text.size()) * (AdvanceOf(strike_, bold_) + extra_);
  }
  void DrawText(QPoint at, const QString& text, QColor color) override {
    // Two units are in use here: the step from glyph to glyph is logical, while the box and the
    // outlines made for it are in device pixels.
    const int step = AdvanceOf(strike_, bold_) + extra_;
    const qreal ratio = image_->devicePixelRatio();
    const QSize box = (QSizeF(AdvanceOf(strike_, bold_), strike_.height) * ratio).toSize();
    const auto outlines = SegmentOutlines(face_, box, bold_, ratio);
    QPainter painter(image_);
    // Smoothed edges would mix colours, and the comparison below is exact.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    int x = at.x();
    for (const QChar character : text) {
      const int glyphLeft = x;
      // Advancing before the skip below keeps the later glyphs in place when one is left out.
      x += step;
      // Skips a glyph that lies wholly outside the image. In a bold cell 52 wide, "88888" starts
      // at 52 − 65 = −13, so its first glyph ends at 0 and is skipped. In a cell 57 wide it starts
      // at −8 and is drawn in part.
      if (glyphLeft >= image_->width() / ratio || glyphLeft + step <= 0) continue;
      // A character without segments paints nothing, but x has already moved past it.
      const quint8 segments = SegmentsOf(character).value_or(0);
      // Rounds the glyph's left edge to a whole device pixel and converts it back to logical
      // units. At ratio 1.25 a left edge of 13 is 16.25 device pixels, rounded to 16, which is
      // 12.8 logical.
      const double originX = std::round(glyphLeft * ratio) / ratio;
      const double originY = std::round((at.y() + kLeadingRows) * ratio) / ratio;
      // The painter scales by the image's ratio. Scaling by 1 / ratio cancels that, so one outline
      // unit is one device pixel. setTransform replaces the previous transform, so glyph offsets
      // do not add up.
      painter.setTransform(QTransform(1 / ratio, 0, 0, 1 / ratio, originX, originY));
      // Bit n of the segment mask belongs to outline n; the two orders must stay in step.
      for (int bit = 0; bit < kSegmentCount; ++bit) {
        if (segments & (1u << bit)) painter.drawPolygon(outlines[static_cast<size_t>(bit)]);
      }
    }
  }

 private:
  QImage* image_;
  DegitFace face_ = DegitFace::A;
  FaceStrike strike_ = kFaceStrikes[0];
  bool bold_ = false;
  int extra_ = 0;
};

// Both images get the same drawing, and here DrawDegit drives the outline surface while
// RenderDegit takes its own way. A difference therefore points at how glyphs become pixels, not at
// the text or its layout.
TEST(DegitPixels, CachedRunsDrawTheSamePixelsAsFillingTheOutlines) {
  // Every character the faces hold at every position, a text wider than its cell, and cells
  // narrower and wider than their positions (a resize from outside), at whole and odd ratios.
  const QStringList texts = {"",     "8888", "0123", "4567", "89 -", "_=Ab", "CcdE",
                             "FHLn", "oPrU", "1.2",  "7",    "-1",   "12 ",  "88888"};
  const QColor lit(0xF8, 0xD2, 0x72);
  const QColor translucent(0x10, 0xE0, 0x40, 0x80);
  for (const qreal ratio : {1.0, 1.25, 1.5, 2.0, 3.0}) {
    for (const DegitRendering rendering : {kBoldRendering, kSpacedRendering}) {
      for (qint16 style = 0; style < 3; ++style) {
        for (qint16 size = 0; size < 4; ++size) {
          for (const int widthChange : {0, -7, 5}) {
            for (const QString& text : texts) {
              DegitDrawing drawing = Drawing(text, 4, size, style, rendering);
              drawing.cellWidth += widthChange;
              // An opaque colour hides a pixel painted twice, whereas a translucent one mixes
              // twice and gives another colour. It also shows whether the unlit eight was there
              // underneath.
              if (text == "7") drawing.litColor = translucent;
              // The product is rounded to whole pixels, so at odd ratios the image need not match
              // the logical width exactly: 45 × 1.25 = 56.25 becomes 56.
              const QSize pixels =
                  (QSizeF(drawing.cellWidth, CellPixelSize(4, size).height()) * ratio).toSize();
              QImage expected(pixels, QImage::Format_RGB32);
              expected.setDevicePixelRatio(ratio);
              OutlineSurface outlines(&expected);
              DrawDegit(outlines, drawing);
              // A new QImage holds undefined pixels, so the images can only be relied on to match
              // if each drawing covers the whole image, including the strip beyond the positions
              // of a widened cell.
              QImage taken(pixels, QImage::Format_RGB32);
              taken.setDevicePixelRatio(ratio);
              RenderDegit(taken, drawing);
              ASSERT_EQ(taken, expected)
                  << "ratio " << ratio << (rendering.boldFace ? " bold" : " spaced") << " style "
                  << style << " size " << size << " width " << drawing.cellWidth << " '"
                  << text.toStdString() << "'";
            }
          }
        }
      }
    }
  }
}

// The designed cells are drawn by copying one kept face per position, giving what the segment
// surface draws; a cell whose positions do not each hold their own glyph is left to the surface.
TEST(PositionFaces, DrawTheDesignedCellsAsTheSegmentSurfaceDoes) {
  struct Case {
    const char* name;
    int widthChange;
    QColor lit;
    QImage::Format format;
    bool drawn;
  };
  // In the resized cell the eights still start at 0 while the lit text is aligned to the new right
  // edge. With three glyphs of 13 in a width of 57 it starts at 18 instead of 13, so lit glyphs
  // straddle two positions and no single face can hold them.
  const Case cases[] = {
      {"designed", 0, kLit, QImage::Format_RGB32, true},
      {"resized from outside", 5, kLit, QImage::Format_RGB32, false},
      {"translucent lit colour", 0, QColor(0x10, 0xE0, 0x40, 0x80), QImage::Format_RGB32, false},
      {"image with alpha", 0, kLit, QImage::Format_ARGB32_Premultiplied, false},
  };
  const QStringList texts = {"", "120", "8888", "1.2", "-45", "A b", "88888", "123456"};
  for (const qreal ratio : {1.0, 2.0, 3.0}) {
    for (const PixelConfig& config : AllConfigs()) {
      // The outer loop supplies the ratio, so the entries for ratio 2 would only repeat the same
      // combinations.
      if (config.ratio != 1.0) continue;
      for (const Case& c : cases) {
        for (const QString& text : texts) {
          DegitDrawing drawing = Drawing(text, 4, config.size, config.style, config.rendering);
          drawing.cellWidth += c.widthChange;
          drawing.litColor = c.lit;
          const QSize pixels =
              (QSizeF(drawing.cellWidth, CellPixelSize(4, config.size).height()) * ratio).toSize();
          QImage segments(pixels, c.format);
          segments.setDevicePixelRatio(ratio);
          SegmentImageSurface surface(&segments);
          DrawDegit(surface, drawing);
          QImage faces(pixels, c.format);
          faces.setDevicePixelRatio(ratio);
          // Black marks the image as untouched: it differs from the grey background, so a drawing
          // begun before the refusal would show at the corner pixel. A refusal must leave the
          // image alone, so that the surface can draw it instead.
          faces.fill(Qt::black);
          const std::string where = std::string(c.name) + " ratio " + std::to_string(ratio) + " " +
                                    config.Name() + " '" + text.toStdString() + "'";
          ASSERT_EQ(DrawFromPositionFaces(faces, drawing), c.drawn) << where;
          if (c.drawn) {
            ASSERT_EQ(faces, segments) << where;
          } else {
            ASSERT_EQ(faces.pixel(0, 0), QColor(Qt::black).rgb()) << where << ": touched";
          }
        }
      }
    }
  }
}

// Over the drawing an image holds, only the positions that change are drawn again: the image then
// is the one drawn afresh, and the last position, where it stays the same, is not touched.
TEST(PositionFaces, OverTheShownDrawingOnlyTheChangedPositionsAreDrawn) {
  struct Case {
    const char* name;
    QString before;
    QString after;
    QColor beforeLit;
    // Whether position 3 looks the same before and after. From "450" to "1230" it does, as both
    // end in a lit 0; with another lit colour it does not, though the text is unchanged.
    bool lastPositionStays;
  };
  const Case cases[] = {
      {"one digit changes", "230", "250", kLit, true},
      {"a longer fare", "450", "1230", kLit, true},
      {"another lit colour", "230", "230", QColor(0x10, 0xE0, 0x40), false},
      {"blanked", "8888", "", kLit, false},
  };
  for (const qreal ratio : {1.0, 2.0}) {
    const PixelConfig config{0, 0, kBoldRendering, ratio};
    const QSize pixels = (QSizeF(CellPixelSize(4, 0)) * ratio).toSize();
    for (const Case& c : cases) {
      const std::string where = std::string(c.name) + " ratio " + std::to_string(ratio);
      DegitDrawing before = Drawing(c.before, 4, 0, 0, kBoldRendering);
      before.litColor = c.beforeLit;
      const DegitDrawing after = Drawing(c.after, 4, 0, 0, kBoldRendering);
      QImage afresh(pixels, QImage::Format_RGB32);
      afresh.setDevicePixelRatio(ratio);
      // The reference is drawn without a previous drawing, so no position may be skipped.
      ASSERT_TRUE(DrawFromPositionFaces(afresh, after)) << where;
      QImage image(pixels, QImage::Format_RGB32);
      image.setDevicePixelRatio(ratio);
      ASSERT_TRUE(DrawFromPositionFaces(image, before)) << where;
      const QPoint mark = PositionRect(config, 3).center();
      const QRgb magenta = qRgb(0xFF, 0, 0xFF);
      // The magenta pixel stands in the last position, in device pixels: at ratio 1 at x = 45, y =
      // 9. It survives only if that position is not drawn again.
      image.setPixel(mark, magenta);
      // The third argument states what the image already holds; positions that are equal in both
      // drawings are left as they are.
      ASSERT_TRUE(DrawFromPositionFaces(image, after, &before)) << where;
      EXPECT_EQ(image.pixel(mark) == magenta, c.lastPositionStays) << where;
      // Puts the right colour back where the mark survived, so the whole image can be compared.
      // Where the position was redrawn, a correct image is not changed by this.
      image.setPixel(mark, afresh.pixel(mark));
      EXPECT_EQ(image, afresh) << where;
    }
  }
}

// ctest runs this a second time on a screen of pixel ratio 2 (QT_SCALE_FACTOR=2).
TEST(DegitPixels, CellDrawsAtItsScreensPixelRatioKeepingItsLogicalSize) {
  M_Degit cell;
  cell.SetValue(QVariant::fromValue<qint16>(120));
  const qreal ratio = cell.devicePixelRatioF();
  // Without the variable the screen's own ratio is taken as it is; with it, the ratio must equal
  // the factor, or the scaled run would pass without testing a scaled screen.
  if (const QByteArray factor = qgetenv("QT_SCALE_FACTOR"); !factor.isEmpty()) {
    ASSERT_EQ(ratio, factor.toDouble());
  }
  EXPECT_EQ(cell.size(), QSize(52, 20));
  EXPECT_EQ(cell.Image().devicePixelRatio(), ratio);
  EXPECT_EQ(cell.Image().size(), (QSizeF(52, 20) * ratio).toSize());
  // Drawn at the ratio, not scaled up from the logical size.
  QImage expected(cell.Image().size(), QImage::Format_RGB32);
  expected.setDevicePixelRatio(ratio);
  // The expected drawing spells out what a new cell starts with: four positions, size 0, style 0
  // and the platform's rendering. A change to one of those defaults shows up here.
  RenderDegit(expected, Drawing(QStringLiteral("120"), 4, 0, 0, PlatformRendering()));
  EXPECT_EQ(cell.Image(), expected);
}

}  // namespace
}  // namespace digit
