// The 16-dot characters on the strip: vertical forms, offsets, font modes, faces and dot colours.
#include "controls/stopname/dot16_glyph.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <array>

#include "controls/stopname/bitmap_faces.h"
#include "controls/stopname/chimei_ctl_a.h"
#include "controls/stopname/glyph_canvas.h"
#include "platform/cp932.h"

namespace stopname {
namespace {

using DotGrid = std::array<std::array<bool, 16>, 16>;  // [row][column]

// The place of a full cell for a one-character name: x 2, and y 80 because (192 - 32) / 2 = 80.
constexpr int kCellX = 2;
constexpr int kCellY = 80;

// The dots of one cell drawn on a cleared strip.
DotGrid DrawnDots(ChimeiCtl_A& control, const QString& text) {
  // Showing the empty name first wipes the strip, so dots of an earlier call on the same control
  // are not counted.
  control.DrawChimei(QString());
  control.DrawDot16(kCellX, kCellY, text);
  // The mask drops the alpha byte, as Point gives the colour without it.
  const QRgb fore = platform::RgbOfColorRef(control.ForeColor()) & 0xFFFFFFu;
  DotGrid grid{};
  for (int gy = 0; gy < 16; ++gy) {
    for (int gx = 0; gx < 16; ++gx) {
      // A dot is one pixel and dots lie two pixels apart, so dot (gx, gy) is read at (2 + 2 * gx,
      // 80 + 2 * gy); the last one is at (32, 110).
      grid[gy][gx] = control.Picture1()->Point(kCellX + 2 * gx, kCellY + 2 * gy) == fore;
    }
  }
  return grid;
}

// The character as the canvas renders it, read back without any vertical form applied.
DotGrid CanvasDots(const QString& text, BitmapFace face, int offsetX = 0, int offsetY = 0) {
  stopname::GlyphCanvas canvas;
  canvas.SetFace(face);
  canvas.SetCurrentPosition(offsetX, offsetY);
  canvas.Print(text);
  DotGrid grid{};
  for (int gy = 0; gy < 16; ++gy) {
    // Black marks a dot on the canvas, whatever fore colour the control uses.
    for (int gx = 0; gx < 16; ++gx) grid[gy][gx] = canvas.Point(gx, gy) == 0x000000;
  }
  return grid;
}

// Mirrors the grid on its main diagonal, which is not a quarter turn: the dot at row 3, column 12
// goes to row 12, column 3. The right end of "→" therefore becomes its lower end.
DotGrid Transposed(const DotGrid& grid) {
  DotGrid result{};
  for (int r = 0; r < 16; ++r) {
    for (int c = 0; c < 16; ++c) result[c][r] = grid[r][c];
  }
  return result;
}

int Count(const DotGrid& grid) {
  int n = 0;
  for (const auto& row : grid) {
    for (bool dot : row) n += dot ? 1 : 0;
  }
  return n;
}

// Starts inside out, so the first dot sets all four sides. With no dots it stays that way, with
// right and bottom at -1, which callers must rule out before trusting the sides.
struct Box {
  int left = 16, top = 16, right = -1, bottom = -1;
};

// Both column limits are inclusive, so 0 to 7 and 8 to 15 measure the two halves of a cell apart.
Box BoundingBox(const DotGrid& grid, int fromColumn = 0, int toColumn = 15) {
  Box box;
  for (int r = 0; r < 16; ++r) {
    for (int c = fromColumn; c <= toColumn; ++c) {
      if (!grid[r][c]) continue;
      box.left = std::min(box.left, c);
      box.right = std::max(box.right, c);
      box.top = std::min(box.top, r);
      box.bottom = std::max(box.bottom, r);
    }
  }
  return box;
}

TEST(DrawDot16, LongMarkStandsAsAVerticalLine) {
  ChimeiCtl_A control;
  const DotGrid dots = DrawnDots(control, QStringLiteral("ー"));
  // The long mark is replaced by another character and not transposed, so the expected dots are
  // those of "丨" drawn upright.
  EXPECT_EQ(dots, CanvasDots(QStringLiteral("丨"), BitmapFace::Gothic));
  const Box box = BoundingBox(dots);
  EXPECT_LE(box.right - box.left, 1) << "one stroke wide";
  EXPECT_GE(box.bottom - box.top, 10) << "and tall";

  // DrawDot16 changes its argument here, so the piece has to be a variable that can be read again
  // afterwards.
  QString piece = QStringLiteral("ー");
  control.DrawDot16(2, 0, piece);
  EXPECT_EQ(piece, QStringLiteral("丨")) << "the substitution is written back";
}

TEST(DrawDot16, BracketsAndArrowsAreTurnedOtherCharactersAreNot) {
  struct Case {
    const char16_t* text;
    bool turned;
  };
  for (const Case& c : {Case{u"（", true}, Case{u"→", true}, Case{u"～", true}, Case{u"ア", false},
                        Case{u"系", false}}) {
    const QString text = QString::fromUtf16(c.text);
    ChimeiCtl_A control;
    const DotGrid upright = CanvasDots(text, BitmapFace::Gothic);
    // Each case gets a fresh control in the default font mode, which draws these characters in
    // Gothic like the reference grid.
    EXPECT_EQ(DrawnDots(control, text), c.turned ? Transposed(upright) : upright)
        << text.toStdString();
  }

  // Turned, "→" points down: its head, the widest row, is in the lower half.
  ChimeiCtl_A control;
  const DotGrid arrow = DrawnDots(control, QStringLiteral("→"));
  int widestRow = 0;
  int widest = 0;
  for (int r = 0; r < 16; ++r) {
    int width = 0;
    for (bool dot : arrow[r]) width += dot ? 1 : 0;
    // The strict comparison keeps the uppermost of equally wide rows, which makes the check for
    // the lower half the harder one to pass.
    if (width > widest) {
      widest = width;
      widestRow = r;
    }
  }
  const Box box = BoundingBox(arrow);
  EXPECT_GT(box.bottom - box.top, box.right - box.left) << "the shaft stands";
  EXPECT_GE(widestRow, 8);
}

TEST(DrawDot16, SmallStopsSitInTheUpperRightQuarter) {
  for (const char16_t* text : {u"。", u"、"}) {
    ChimeiCtl_A control;
    const DotGrid dots = DrawnDots(control, QString::fromUtf16(text));
    // Without dots the box would have left 16 and bottom -1 and pass both checks below, so an
    // empty drawing must stop the test here.
    ASSERT_GT(Count(dots), 0);
    const Box box = BoundingBox(dots);
    EXPECT_GE(box.left, 8);
    EXPECT_LT(box.bottom, 8);
  }
}

// Mode 0 and mode 2 both draw these kanji in Gothic, so the one-dot shift is the only difference
// left between the two grids.
TEST(DrawDot16, ShinAndYamaMoveOneDotRightInTheAllGothicMode) {
  for (const char16_t* text : {u"申", u"山"}) {
    ChimeiCtl_A allGothic;
    ChimeiCtl_A kanjiGothic;
    kanjiGothic.SetFontMode(2);
    const DotGrid shifted = DrawnDots(allGothic, QString::fromUtf16(text));
    const DotGrid plain = DrawnDots(kanjiGothic, QString::fromUtf16(text));
    EXPECT_EQ(kanjiGothic.Picture3().FontName(), stopname::GothicFaceName());
    DotGrid moved{};
    for (int r = 0; r < 16; ++r) {
      // Column 0 stays empty and whatever stood in column 15 falls off the cell.
      for (int c = 1; c < 16; ++c) moved[r][c] = plain[r][c - 1];
    }
    EXPECT_EQ(shifted, moved);
    // Two blank grids would be equal too; the count shows that a character was really drawn.
    EXPECT_GT(Count(shifted), 20);
  }
}

TEST(DrawDot16, FontModeChoosesTheFacePerCharacter) {
  struct Case {
    qint16 fontMode;
    const char16_t* text;
    bool gothic;
  };
  // In these rows mode 2 gives kanji Gothic and kana Mincho, and mode 3 the reverse. Mode 4 tells
  // the full-width "Ａ", Gothic, from the half-width "A", Mincho. Mode 9 draws "え" in Gothic, as
  // mode 0 does.
  const Case cases[] = {
      {0, u"え", true},  {1, u"系", false}, {2, u"系", true}, {2, u"駅", true}, {2, u"え", false},
      {3, u"系", false}, {3, u"駅", false}, {3, u"え", true}, {4, u"Ａ", true}, {4, u"系", false},
      {4, u"駅", false}, {4, u"A", false},  {2, u"A", true},  {9, u"え", true},
  };
  for (const Case& c : cases) {
    const QString text = QString::fromUtf16(c.text);
    ChimeiCtl_A control;
    control.SetFontMode(c.fontMode);
    const BitmapFace face = c.gothic ? BitmapFace::Gothic : BitmapFace::Mincho;
    EXPECT_EQ(DrawnDots(control, text), CanvasDots(text, face))
        << "mode " << c.fontMode << " " << text.toStdString();
    // The face must also be left set on Picture3, which the dots alone do not show.
    EXPECT_EQ(control.Picture3().FontName(), FaceName(face))
        << "mode " << c.fontMode << " " << text.toStdString();
  }
  // The two faces really differ for these characters.
  for (const char16_t* text : {u"駅", u"え"}) {
    // If both faces drew the same dots, the comparisons above would pass with the wrong face.
    EXPECT_NE(CanvasDots(QString::fromUtf16(text), BitmapFace::Gothic),
              CanvasDots(QString::fromUtf16(text), BitmapFace::Mincho));
  }
}

// A two-byte code is read as a signed 16-bit number: 0x889F is 34975, and 34975 - 65536 = -30561.
// A single byte stays positive, even 0xB1, and only the first character counts, so "AB" gives 65.
TEST(ChimeiCharCode, IsTheSignedCodePage932Code) {
  const auto code = [](const QString& text) { return ChimeiCharCode(cp932::Encode(text)); };
  EXPECT_EQ(code(QStringLiteral("亜")), -30561);  // 0x889F
  EXPECT_EQ(code(QStringLiteral("０")), -32177);  // 0x824F
  EXPECT_EQ(code(QStringLiteral("ｚ")), -32102);  // 0x829A
  EXPECT_EQ(code(QStringLiteral("AB")), 65);
  EXPECT_EQ(code(QStringLiteral("ｱ")), 0xB1);
  EXPECT_EQ(code(QStringLiteral("\U0001F68C")), 63) << "no form: '?'";
  // 0x83 is a lead byte with its trail byte cut off; it must not disturb the code of the "A"
  // before it.
  EXPECT_EQ(ChimeiCharCode(QByteArray("A\x83")), 65) << "a split byte after the first";
}

TEST(DrawDot16, TwoHalfWidthCharactersShareACellEightDotsEach) {
  ChimeiCtl_A control;
  const DotGrid dots = DrawnDots(control, QStringLiteral("AB"));
  const Box a = BoundingBox(dots, 0, 7);
  const Box b = BoundingBox(dots, 8, 15);
  // An empty half would leave right at -1 and make the widths below meaningless, so both halves
  // must hold dots first.
  ASSERT_GE(a.right, 0);
  ASSERT_GE(b.right, 8);
  EXPECT_GE(a.right - a.left + 1, 5);
  EXPECT_GE(b.right - b.left + 1, 5);
}

TEST(DrawDot16, BoldDrawsHeavierStrokes) {
  ChimeiCtl_A regular;
  ChimeiCtl_A bold;
  bold.SetFontBold(true);
  EXPECT_GT(Count(DrawnDots(bold, QStringLiteral("系"))),
            Count(DrawnDots(regular, QStringLiteral("系"))));
  // The bold setting has to reach the canvas the characters are rendered on, not only the control.
  EXPECT_TRUE(bold.Picture3().FontBold());
}

TEST(DrawDot16, CharactersTheBitmapFacesLackComeFromTheOutlineFace) {
  // "①" is in the code page's extension rows, which the bitmap faces do not have.
  ChimeiCtl_A control;
  EXPECT_GT(Count(DrawnDots(control, QStringLiteral("①"))), 10);
}

TEST(DrawDot16, EveryDotIsExactlyTheForeColourTwoPixelsApart) {
  ChimeiCtl_A control;
  // Colours are set with red in the low byte, so 0x102030 is read back from the strip as 0x302010.
  control.SetBackColor(0x102030);
  control.SetForeColor(0x0000FF);  // red, in the low byte
  control.DrawChimei(QStringLiteral("系統ＡＢ（。"));
  const QRgb back = 0x302010;
  const QRgb fore = 0xFF0000;
  int dots = 0;
  for (int y = 0; y < 192; ++y) {
    for (int x = 0; x < 37; ++x) {
      const QRgb pixel = control.Picture1()->Point(x, y);
      if (pixel == back) continue;
      // Each pixel is either the exact back colour or the exact fore colour; a smoothed edge in a
      // blended shade would stop the test here.
      ASSERT_EQ(pixel, fore) << x << "," << y;
      // Six cells start at x 2 and rows 32k: dots fall on even pixels only.
      EXPECT_TRUE(x % 2 == 0 && y % 2 == 0) << x << "," << y;
      ++dots;
    }
  }
  // The count matches the pixels found only if no dot was counted twice or counted outside the
  // strip.
  EXPECT_EQ(dots, control.DotsDrawn());
  EXPECT_GT(dots, 200);
}

TEST(DrawDot16, EmptyTextDrawsNothingAndCellsBelowTheStripAreLost) {
  ChimeiCtl_A control;
  control.DrawChimei(QStringLiteral("港"));
  const int before = control.DotsDrawn();
  QString empty;
  control.DrawDot16(2, 0, empty);
  // The strip of a one-piece name has 192 rows, so a cell starting at 208 lies wholly below it and
  // none of its dots may be counted.
  control.DrawDot16(2, 208, QStringLiteral("港"));
  EXPECT_EQ(control.DotsDrawn(), before);
}

// BitmapFaces is one shared instance, so a folder set here holds for whatever draws afterwards.
// The checks after the change are EXPECTs, which let the test run on to the line that puts the
// default folder back.
TEST(BitmapFaces, ReadsTheFacesFromTheFolderItIsGiven) {
  BitmapFaces& faces = BitmapFaces::Instance();
  ASSERT_EQ(faces.FontFolder(), BitmapFaces::DefaultFontFolder());
  QImage canvas(16, 16, QImage::Format_RGB32);
  const QByteArray a("\x82\xa0");  // あ
  // DrawCharacter returns 16 when the face has the character and 0 when it could not be drawn, as
  // with the empty folder below.
  EXPECT_EQ(faces.DrawCharacter(canvas, BitmapFace::Gothic, false, a, 0, 0), 16);

  const QTemporaryDir empty;
  faces.SetFontFolder(empty.path());
  EXPECT_EQ(faces.DrawCharacter(canvas, BitmapFace::Gothic, false, a, 0, 0), 0);
  // Without the bitmap faces the strip still draws, from the outline face.
  ChimeiCtl_A control;
  EXPECT_GT(Count(DrawnDots(control, QStringLiteral("あ"))), 10);

  faces.SetFontFolder(BitmapFaces::DefaultFontFolder());
  // Drawing again proves that the faces are read anew after a folder without them.
  EXPECT_EQ(faces.DrawCharacter(canvas, BitmapFace::Gothic, false, a, 0, 0), 16);
}

TEST(JisCodeOfCp932, RowAndCellFromTheShiftJisBytes) {
  struct Case {
    quint8 lead, trail;
    quint16 jis;
  };
  // Each lead byte covers two JIS rows, and a trail byte from 0x9F up belongs to the second. For
  // 0x82 0xA0 the first row is (0x82 - 0x81) * 2 + 0x21 = 0x23, so the row is 0x24, and the cell
  // is 0xA0 - 0x7E = 0x22. Pairs without a JIS code give 0.
  const Case cases[] = {
      {0x82, 0xA0, 0x2422},  // あ
      {0x88, 0x9F, 0x3021},  // 亜
      {0x81, 0x60, 0x2141},  // ～, the wave dash of the code page
      {0x81, 0x7C, 0x215D},  // －
      {0xEA, 0xA4, 0x7426},  // 熙, the last of JIS X 0208
      {0x87, 0x40, 0x2D21},  // ①, row 13 (the faces lack it)
      {0xFA, 0x40, 0x0000},  // IBM extension
      {0x82, 0x7F, 0x0000},  // no such trail byte
      {0x41, 0x41, 0x0000},  // not a lead byte
  };
  for (const Case& c : cases) {
    EXPECT_EQ(stopname::JisCodeOfCp932(c.lead, c.trail), c.jis)
        << std::hex << int(c.lead) << " " << int(c.trail);
  }
}

}  // namespace
}  // namespace stopname
