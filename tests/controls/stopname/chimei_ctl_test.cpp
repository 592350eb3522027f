// The strip control's surfaces, properties, saved properties and its image at any pixel ratio.
#include <gtest/gtest.h>

#include "controls/stopname/chimei_ctl_a.h"
#include "controls/stopname/strip_image.h"
#include "platform/event_clock.h"

namespace stopname {
namespace {

// Exercises the strip control from outside through its two nested surfaces: Picture2 is the
// bordered frame and Picture1 the strip of dots, which can be taller than the frame and is moved
// by its top. Tests draw a name, change a property and then count or look up dots by colour.
// Colours set on the control have red in the low byte, while colours read from the strip have red
// in the high byte, so 0x00BEFF comes back as 0xFFBE00. The last test works on the strip's image
// class alone.
QStringList Names(std::initializer_list<const char*> names) {
  QStringList list;
  for (const char* name : names) list.append(QLatin1String(name));
  return list;
}

// Scans the strip's full height, including rows scrolled out of view. The colour must be given
// without an alpha byte, as Point returns it.
int ForePixels(const ChimeiCtl_A& control, QRgb fore) {
  int n = 0;
  for (int y = 0; y < control.Picture1()->StripHeight(); ++y) {
    for (int x = 0; x < 37; ++x) n += control.Picture1()->Point(x, y) == fore ? 1 : 0;
  }
  return n;
}

TEST(ChimeiCtl_A, StartsWithItsDefaultsAndSurfaces) {
  ChimeiCtl_A control;
  EXPECT_EQ(control.BackColor(), 0x808080u);
  EXPECT_EQ(control.ForeColor(), 0x00BEFFu);
  EXPECT_EQ(control.Speed(), 5);
  EXPECT_EQ(control.ScrollStartWait(), 1500);
  EXPECT_EQ(control.Mode(), 0);
  EXPECT_EQ(control.Appearance(), 1);
  EXPECT_EQ(control.FontMode(), 0);
  EXPECT_FALSE(control.FontBold());
  EXPECT_FALSE(control.StopScroll());
  EXPECT_EQ(control.size(), QSize(37, 196));
  // The sunken border takes two pixels on each side: 37 by 196 outside leaves 33 by 192 inside.
  EXPECT_EQ(control.Picture2()->geometry(), QRect(0, 0, 37, 196));
  EXPECT_EQ(control.Picture1()->geometry(), QRect(0, 0, 37, 192));
  EXPECT_EQ(control.Picture1()->parentWidget()->geometry(), QRect(2, 2, 33, 192))
      << "the strip sits inside the sunken border";
  EXPECT_EQ(control.Picture1()->Point(10, 10), 0x808080u);
  platform::PropertyBag written;
  control.WriteProperties(written);
  // An untouched control has nothing to save, as its values all equal the defaults.
  EXPECT_TRUE(written.Entries().isEmpty());
}

TEST(ChimeiCtl_A, AppearanceErasesTheStripAndResizesTheWindow) {
  ChimeiCtl_A control;
  // The conversion also yields an alpha byte, which is masked off to match what Point returns.
  const QRgb fore = platform::RgbOfColorRef(control.ForeColor()) & 0xFFFFFFu;
  for (const auto& [appearance, size] :
       {std::pair{qint16(0), QSize(35, 185)}, std::pair{qint16(1), QSize(37, 195)}}) {
    // Drawn again in each round, because the previous appearance change erased the strip. Setting
    // 1 follows 0 here, so both rounds are real changes.
    control.DrawChimei(QStringLiteral("港"));
    // Without dots to begin with, the zero expected after the change would prove nothing.
    ASSERT_GT(ForePixels(control, fore), 0);
    control.SetAppearance(appearance);
    EXPECT_EQ(control.Appearance(), appearance);
    EXPECT_EQ(control.Picture2()->size(), size);
    EXPECT_EQ(ForePixels(control, fore), 0) << "appearance " << appearance;
  }
}

TEST(ChimeiCtl_A, BackColourErasesForeColourKeepsDrawnDots) {
  ChimeiCtl_A control;
  control.DrawChimei(QStringLiteral("港"));
  const int dots = ForePixels(control, 0xFFBE00);
  ASSERT_GT(dots, 0);

  control.SetForeColor(0x00FF00);
  EXPECT_EQ(ForePixels(control, 0xFFBE00), dots) << "drawn dots keep their colour";
  // Draws the same character in another cell, at the top of the strip and clear of the first one.
  // The equal count therefore shows that the new glyph is complete and uses only the new colour.
  control.DrawDot16(2, 0, QStringLiteral("港"));
  EXPECT_EQ(ForePixels(control, 0x00FF00), dots) << "new dots take the new colour";

  // The background change wipes dots of both colours, since the strip is refilled and not
  // recoloured.
  control.SetBackColor(0xFF0000);  // blue
  EXPECT_EQ(ForePixels(control, 0xFFBE00) + ForePixels(control, 0x00FF00), 0);
  EXPECT_EQ(control.Picture1()->Point(0, 0), 0x0000FFu);
  EXPECT_EQ(control.Picture2()->ClientArea()->palette().color(QPalette::Window), QColor(0, 0, 255));
}

TEST(ChimeiCtl_A, EmptyTextClearsButKeepsTheStripsTopAndHeight) {
  // Declared before the control, so it is destroyed after it and the pointer handed over stays
  // valid for the control's whole life.
  platform::InstantEventClock clock;
  ChimeiCtl_A control;
  control.SetEventClock(&clock);
  control.DrawChimei(QStringLiteral("国際展示場正門"));
  control.Picture1()->SetTop(-40);
  control.SetChimei(QString());
  // Seven characters of 32 rows each make 224, more than the initial 192. Clearing the text does
  // not bring the strip back to its initial height.
  EXPECT_EQ(control.Picture1()->StripHeight(), 224);
  EXPECT_EQ(control.Picture1()->Top(), -40);
  EXPECT_EQ(ForePixels(control, 0xFFBE00), 0);
  EXPECT_FALSE(control.StopScroll()) << "no name was drawn";
}

TEST(ChimeiCtl_A, SavedPropertiesSkipDefaultsKeepTheirOrderAndReadBack) {
  ChimeiCtl_A control;
  QStringList changed;
  QObject::connect(&control, &ChimeiCtl_A::PropertyChanged,
                   [&](const QString& name) { changed.append(name); });
  control.SetBackColor(0x000000);
  // Setting the default still reports a change, so ForeColor appears in the list of reports but
  // not among the saved names.
  control.SetForeColor(0x00BEFF);  // the default: set, but not written
  control.SetSpeed(40);
  control.SetScrollStartWait(0);
  control.SetMode(2);
  control.SetAppearance(0);
  control.SetFontMode(3);
  control.SetFontBold(true);
  EXPECT_EQ(changed, Names({"BackColor", "ForeColor", "Speed", "ScrollStartWait", "Mode",
                            "Appearance", "FontMode", "FontBold"}));

  platform::PropertyBag bag;
  control.WriteProperties(bag);
  QStringList names;
  for (const auto& [name, value] : bag.Entries()) names.append(name);
  EXPECT_EQ(names, Names({"BackColor", "Speed", "ScrollStartWait", "Mode", "Appearance", "FontMode",
                          "FontBold"}));

  // Saving and loading must agree: the loaded control shows the same values and writes the same
  // entries again.
  ChimeiCtl_A loaded;
  loaded.ReadProperties(bag);
  EXPECT_EQ(loaded.BackColor(), 0u);
  EXPECT_EQ(loaded.ForeColor(), 0x00BEFFu);
  EXPECT_EQ(loaded.Speed(), 40);
  EXPECT_EQ(loaded.ScrollStartWait(), 0);
  EXPECT_EQ(loaded.Mode(), 2);
  EXPECT_EQ(loaded.Appearance(), 0);
  // SetAppearance(0) would have resized the frame; reading the same value only stores it.
  EXPECT_EQ(loaded.Picture2()->size(), QSize(37, 196)) << "loading does not resize";
  EXPECT_EQ(loaded.FontMode(), 3);
  EXPECT_TRUE(loaded.FontBold());
  platform::PropertyBag again;
  loaded.WriteProperties(again);
  EXPECT_EQ(again.Entries(), bag.Entries());
}

TEST(ChimeiCtl_A, PaintsTheStripInsideItsBorderWhereverItIsMoved) {
  ChimeiCtl_A control;
  control.DrawChimei(QStringLiteral("港"));
  const QRgb fore = 0xFFBE00;
  // The first dot of the cell at (2, 80), as the window shows it: the strip starts inside the
  // two-pixel border.
  int dotX = -1;
  int dotY = -1;
  // A single 32-row character sits in the middle of the 192 rows, with 80 rows free above and
  // below it.
  for (int y = 80; y < 112 && dotX < 0; ++y) {
    for (int x = 2; x < 34 && dotX < 0; ++x) {
      if (control.Picture1()->Point(x, y) == fore) {
        dotX = x;
        dotY = y;
      }
    }
  }
  ASSERT_GE(dotX, 0);
  // Moving the strip up by 40 puts a dot from row 80 at row 40 of the frame's inside, still in
  // view.
  for (const int top : {0, -40}) {
    control.Picture1()->SetTop(top);
    // Brings the moved strip to the window before it is grabbed.
    control.Picture1()->Present();
    const QImage shown = control.grab().toImage();
    // The border shifts the dot by two pixels in both directions, and the strip's top shifts it
    // vertically.
    EXPECT_EQ(shown.pixel(2 + dotX, 2 + dotY + top) & 0xFFFFFF, fore) << "top " << top;
    // Both border columns have one colour, and it differs from the background, so the strip has
    // not painted over them.
    EXPECT_EQ(shown.pixel(1, 100) & 0xFFFFFF, shown.pixel(0, 100) & 0xFFFFFF) << "border";
    EXPECT_NE(shown.pixel(1, 100) & 0xFFFFFF, 0x808080u) << "border";
  }
}

TEST(StripImage, EveryStripPixelIsASharpBlockAtAnyPixelRatioAndARoundLampZoomed) {
  for (const qreal ratio : {1.0, 1.25, 1.5, 2.0, 3.0}) {
    stopname::StripImage image(37, 64, 1.0, 0x808080);
    for (int y = 0; y < 64; y += 2) {
      // Lit pixels alternate with background ones, and every other drawn row starts one pixel
      // further right, so a block that is misplaced or blended shows up.
      for (int x = (y / 2) % 2; x < 37; x += 2) image.SetPixel(x, y, 0xFFBE00);
    }
    // Taken before the ratio changes, as the reference for what the strip must read back.
    const QImage logical = image.LogicalImage();
    image.SetDevicePixelRatio(ratio);
    // With a fractional ratio the blocks cannot all be equally wide: 37 pixels at 1.5 make 55.5,
    // rounded to 56.
    EXPECT_EQ(image.image().size(), QSize(qRound(37 * ratio), qRound(64 * ratio)));
    EXPECT_EQ(image.image().devicePixelRatio(), ratio);
    EXPECT_EQ(image.LogicalImage(), logical) << "ratio " << ratio;
    // No blending: every device pixel is one of the two colours.
    for (int dy = 0; dy < image.image().height(); ++dy) {
      for (int dx = 0; dx < image.image().width(); ++dx) {
        const QRgb pixel = image.image().pixel(dx, dy) & 0xFFFFFF;
        ASSERT_TRUE(pixel == 0x808080 || pixel == 0xFFBE00) << ratio << " " << dx << "," << dy;
      }
    }
  }
  // Zoomed, a lit pixel is a round lamp: its block's corners keep the background from ×3 on,
  // and the strip still reads back the same pixels.
  for (const qreal ratio : {2.0, 3.0, 4.0}) {
    stopname::StripImage image(37, 64, 1.0, 0x808080);
    image.SetPixel(4, 6, 0xFFBE00);
    const QImage logical = image.LogicalImage();
    image.SetDotShape(ratio, true, 0x808080);
    EXPECT_TRUE(image.RoundDots());
    EXPECT_EQ(image.LogicalImage(), logical) << "ratio " << ratio;
    // These ratios are whole numbers, so the block of pixel (4, 6) starts exactly at 4 and 6 times
    // the ratio and is pitch pixels wide and high.
    const int left = qRound(4 * ratio);
    const int top = qRound(6 * ratio);
    const int pitch = int(ratio);
    int lit = 0;
    for (int dy = 0; dy < pitch; ++dy) {
      for (int dx = 0; dx < pitch; ++dx)
        lit += (image.image().pixel(left + dx, top + dy) & 0xFFFFFF) == 0xFFBE00;
    }
    const QRgb corner = image.image().pixel(left, top) & 0xFFFFFF;
    const QRgb centre = image.image().pixel(left + pitch / 2, top + pitch / 2) & 0xFFFFFF;
    EXPECT_EQ(centre, 0xFFBE00u) << "ratio " << ratio;
    EXPECT_EQ(corner, ratio >= 3 ? 0x808080u : 0xFFBE00u) << "ratio " << ratio;
    // At 2 the block is too small for a round shape and all 4 pixels light. At 3 the four corners
    // drop out of 9, leaving a cross of 5; at 4 they drop out of 16, leaving 12.
    const int expected = ratio == 2.0 ? 4 : ratio == 3.0 ? 5 : 12;
    EXPECT_EQ(lit, expected) << "ratio " << ratio;
    EXPECT_EQ(image.image().pixel(left - 1, top) & 0xFFFFFF, 0x808080u) << "neighbour";
  }
  stopname::StripImage image(37, 192, 2.0, 0);
  // Rows run from 0 to 191 and columns from 0 to 36. A pixel outside is refused with false and not
  // clamped to the edge.
  EXPECT_FALSE(image.SetPixel(0, 192, 0xFFFFFF));
  EXPECT_FALSE(image.SetPixel(-1, 0, 0xFFFFFF));
  EXPECT_FALSE(image.SetPixel(37, 0, 0xFFFFFF));
}

}  // namespace
}  // namespace stopname
