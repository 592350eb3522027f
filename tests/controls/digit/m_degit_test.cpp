// The digit cell widget: initial state, property limits, what redraws, reset, saved properties,
// the format dialog it is given and the double-click.
#include "controls/digit/m_degit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <functional>

#include "pixel_support.h"
#include "platform/color_ref.h"

namespace digit {
namespace {

// Drives M_Degit through its setters and compares three views of the result: the stored
// properties, the text of the last drawing, and the image itself, read either as pixels or by its
// cache key. Most tests start from a fresh cell, because one set can change the limit of another,
// as Keta does for FillZero and Shift. Table tests pair a setter lambda with the expected outcome.
// The format dialog is installed through a free function, not on a cell, so the fake that stands
// in for it removes itself when it is destroyed.
QColor ColorOf(ColorRef colorRef) { return QColor(platform::RgbOfColorRef(colorRef)); }

// The placeholder keeps a cell that has never drawn apart from one that drew a blank, which gives
// an empty text.
QString Shown(const M_Degit& cell) {
  return cell.LastDrawing() ? cell.LastDrawing()->shownText : QStringLiteral("<nothing drawn>");
}

// The pixels of the cell's image in the default unlit and lit colours.
int UnlitPixels(const M_Degit& cell) {
  // image.rect() is in device pixels, so the count grows with the screen's pixel ratio. The tests
  // therefore compare it with zero and not with a fixed number.
  const QImage& image = cell.Image();
  return static_cast<int>(testing_support::PixelsOf(image, ColorOf(0x969696), image.rect()).size());
}
// Matches the exact colour, so it works only while the cell still has its default DegitForeColor.
int LitPixels(const M_Degit& cell) {
  const QImage& image = cell.Image();
  return static_cast<int>(testing_support::PixelsOf(image, ColorOf(0x72D2F8), image.rect()).size());
}

TEST(M_DegitCreation, StartsWithTheInitialValuesShowingOnlyItsBackground) {
  M_Degit cell;
  EXPECT_TRUE(cell.UserSet());
  EXPECT_EQ(cell.BaseForeColor(), 0x969696);
  EXPECT_EQ(cell.DegitForeColor(), 0x72D2F8);
  EXPECT_EQ(cell.BackColor(), 0x808080);
  EXPECT_EQ(cell.FillZero(), 0);
  EXPECT_EQ(cell.ZeroMode(), 0);
  EXPECT_EQ(cell.Shift(), 0);
  EXPECT_EQ(cell.Keta(), 4);
  EXPECT_EQ(cell.DegitSize(), 0);
  EXPECT_EQ(cell.DegitStyle(), 0);
  // The type matters as well as the number: saving compares the value with a 16-bit zero, and a
  // text "0" counts as different.
  EXPECT_EQ(cell.Value().typeId(), QMetaType::Short);
  EXPECT_EQ(cell.Value().toInt(), 0);
  // Four positions of 13 pixels each give the width of 52.
  EXPECT_EQ(cell.size(), QSize(52, 20));
  EXPECT_EQ(cell.CharExtra(), PlatformRendering().charExtra);
  EXPECT_EQ(cell.BoldFace(), PlatformRendering().boldFace);
  // The creation drawing had no positions yet: nothing but the background.
  EXPECT_EQ(cell.Image().size(), QSize(52, 20));
  // Built in RGB32 like the cell's image, since QImage equality also compares the format. The
  // three bytes of this grey are equal, so the order of red and blue plays no part here.
  QImage background(cell.Image().size(), QImage::Format_RGB32);
  background.fill(QColor(0x80, 0x80, 0x80));
  EXPECT_EQ(cell.Image(), background);
  EXPECT_EQ(cell.property("Keta").toInt(), 4);  // the system's names work as Qt properties too
  EXPECT_EQ(cell.property("DegitForeColor").value<ColorRef>(), 0x72D2F8u);
}

TEST(M_DegitColors, LowByteIsRed) {
  // 0x72D2F8 splits into blue 72, green D2 and red F8, the reverse of the order QColor takes.
  EXPECT_EQ(ColorOf(0x72D2F8), QColor(0xF8, 0xD2, 0x72));
  // The top byte is dropped on the way in, and the colour comes out opaque.
  EXPECT_EQ(ColorOf(0xFF0000FFu), QColor(0xFF, 0, 0));
  EXPECT_EQ(platform::ColorRefOfRgb(QColor(0x12, 0x34, 0x56).rgb()), 0x563412u);
}

// One row of the limit table: set runs on a new cell, get reads one property back, and stored is
// what must be found there. The type is signed because some setters keep negative numbers.
struct LimitCase {
  const char* name;
  std::function<void(M_Degit&)> set;
  std::function<qint16(const M_Degit&)> get;
  qint16 stored;
};

TEST(M_DegitProperties, SetsApplyTheirLimits) {
  const auto fill = [](const M_Degit& c) { return c.FillZero(); };
  const auto shift = [](const M_Degit& c) { return c.Shift(); };
  const auto zero = [](const M_Degit& c) { return c.ZeroMode(); };
  const auto keta = [](const M_Degit& c) { return c.Keta(); };
  const auto size = [](const M_Degit& c) { return c.DegitSize(); };
  // Two kinds of limit appear here. FillZero and Shift are clamped against the current Keta: with
  // the initial Keta of 4, a 9 becomes 4 for FillZero and 3 for Shift. ZeroMode, Keta and
  // DegitSize fall back to their initial value instead, so a Keta of 16 becomes 4 and not 15.
  // Where a row sets Keta first, the order matters, because the clamp uses the Keta in force at
  // that moment.
  const LimitCase cases[] = {
      {"FillZeroAtMostKeta", [](M_Degit& c) { c.SetFillZero(9); }, fill, 4},
      {"FillZeroNoLowerBound", [](M_Degit& c) { c.SetFillZero(-3); }, fill, -3},
      {"FillZeroFollowsKetaAtSetTime", [](M_Degit& c) { c.SetKeta(2), c.SetFillZero(3); }, fill, 2},
      {"ShiftAtMostKetaMinusOne", [](M_Degit& c) { c.SetShift(9); }, shift, 3},
      {"ShiftAtLeastZero", [](M_Degit& c) { c.SetShift(-2); }, shift, 0},
      {"ShiftOnOnePositionCell", [](M_Degit& c) { c.SetKeta(1), c.SetShift(1); }, shift, 0},
      {"ZeroModeThreeKept", [](M_Degit& c) { c.SetZeroMode(3); }, zero, 3},
      {"ZeroModeFourBecomesZero", [](M_Degit& c) { c.SetZeroMode(4); }, zero, 0},
      {"ZeroModeSevenBecomesZero", [](M_Degit& c) { c.SetZeroMode(7); }, zero, 0},
      {"ZeroModeNegativeKept", [](M_Degit& c) { c.SetZeroMode(-1); }, zero, -1},
      {"KetaZeroBecomesFour", [](M_Degit& c) { c.SetKeta(2), c.SetKeta(0); }, keta, 4},
      {"KetaSixteenBecomesFour", [](M_Degit& c) { c.SetKeta(16); }, keta, 4},
      {"KetaFifteenKept", [](M_Degit& c) { c.SetKeta(15); }, keta, 15},
      {"KetaNegativeBecomesFour", [](M_Degit& c) { c.SetKeta(-5); }, keta, 4},
      {"DegitSizeThreeKept", [](M_Degit& c) { c.SetDegitSize(3); }, size, 3},
      {"DegitSizeFourBecomesZero", [](M_Degit& c) { c.SetDegitSize(4); }, size, 0},
      {"DegitSizeNegativeBecomesZero", [](M_Degit& c) { c.SetDegitSize(-1); }, size, 0},
      {"DegitStyleStoredUnchanged", [](M_Degit& c) { c.SetDegitStyle(5); },
       [](const M_Degit& c) { return c.DegitStyle(); }, 5},
  };
  for (const LimitCase& c : cases) {
    // A new cell for each row keeps a Keta changed by one case from moving the limits of the next.
    M_Degit cell;
    c.set(cell);
    EXPECT_EQ(c.get(cell), c.stored) << c.name;
  }
}

TEST(M_DegitProperties, SizeFollowsKetaAndTheSizeTable) {
  for (const DegitSizeRow& row : kDegitSizes) {
    // A twip is 1/1440 inch, so at 96 dots per inch one pixel is 15 twips. The check keeps the two
    // unit columns of the table in step.
    EXPECT_EQ(row.twipsWidth, row.pixelWidth * 15);
    EXPECT_EQ(row.twipsHeight, row.pixelHeight * 15);
    // 1 and 15 are the ends of the range that SetKeta keeps; anything outside would turn into 4
    // and spoil the expected width.
    for (const qint16 keta : {qint16{1}, qint16{2}, qint16{4}, qint16{15}}) {
      M_Degit cell;
      cell.SetDegitSize(row.degitSize);
      cell.SetKeta(keta);
      EXPECT_EQ(cell.size(), QSize(row.pixelWidth * keta, row.pixelHeight))
          << "size " << row.degitSize << " keta " << keta;
      // The widget's size is in logical pixels while the image holds device pixels, hence the
      // factor.
      EXPECT_EQ(cell.Image().size(), cell.size() * cell.devicePixelRatioF());
    }
  }
}

// One row of the redraw table: redraws says whether the set must leave the cell with a changed
// image.
struct RedrawCase {
  const char* name;
  std::function<void(M_Degit&)> set;
  bool redraws;
};

TEST(M_DegitRedraw, OnlyRedrawingSetsTouchTheImage) {
  const RedrawCase cases[] = {
      {"BaseForeColor", [](M_Degit& c) { c.SetBaseForeColor(0x102030); }, true},
      {"DegitForeColor", [](M_Degit& c) { c.SetDegitForeColor(0x102030); }, true},
      {"BackColor", [](M_Degit& c) { c.SetBackColor(0x102030); }, true},
      {"Keta", [](M_Degit& c) { c.SetKeta(5); }, true},
      {"DegitSize", [](M_Degit& c) { c.SetDegitSize(1); }, true},
      {"DegitStyle", [](M_Degit& c) { c.SetDegitStyle(2); }, true},
      {"Value", [](M_Degit& c) { c.SetValue(QVariant(6)); }, true},
      {"FillZero", [](M_Degit& c) { c.SetFillZero(3); }, false},
      {"ZeroMode", [](M_Degit& c) { c.SetZeroMode(1); }, false},
      {"Shift", [](M_Degit& c) { c.SetShift(1); }, false},
      {"UserSet", [](M_Degit& c) { c.SetUserSet(false); }, false},
      // A redrawing set that would draw the very same image leaves it alone.
      {"SameValueAgain", [](M_Degit& c) { c.SetValue(QVariant::fromValue<qint16>(5)); }, false},
      {"SameTextOfTheNumber", [](M_Degit& c) { c.SetValue(QStringLiteral("5")); }, false},
  };
  for (const RedrawCase& c : cases) {
    M_Degit cell;
    // The starting value has to be 5, since the last two rows set 5 again, once as a number and
    // once as text, and expect the same drawing.
    cell.SetValue(QVariant::fromValue<qint16>(5));
    // QImage's cache key changes when the image is replaced or modified, so it reveals a redraw
    // even if the new pixels happen to equal the old ones.
    const qint64 before = cell.Image().cacheKey();
    // A deep copy, not a shared one: a second QImage sharing the data would make the next drawing
    // detach and could disturb what is measured.
    const QImage pixels = cell.Image().copy();
    c.set(cell);
    EXPECT_EQ(cell.Image().cacheKey() != before, c.redraws) << c.name;
    if (!c.redraws) {
      EXPECT_EQ(cell.Image(), pixels) << c.name;
    }
  }
}

// A holder's memory, the cell's place at (3, 2) in a larger image: the cell moves its pixels
// there and draws there until it needs an image of its own; any other image is refused.
TEST(M_DegitDrawInto, DrawsIntoTheHoldersMemoryUntilItNeedsAnImageOfItsOwn) {
  M_Degit cell;
  cell.SetValue(QVariant::fromValue<qint16>(120));
  const QImage drawn = cell.Image().copy();
  const QSize size = drawn.size();
  // Six pixels wider and four taller than the cell, so that a margin is left on each side of the
  // place at (3, 2) and stray writes show up.
  QImage holder(size + QSize(6, 4), QImage::Format_RGB32);
  holder.fill(Qt::black);
  const QImage untouched = holder.copy();
  // Skips two whole rows, then three pixels of four bytes each. The pointer stays valid only while
  // the holder keeps its buffer, so the test takes deep copies of the holder and never shares it.
  uchar* const placeBits = holder.bits() + 2 * holder.bytesPerLine() + 3 * 4;
  const auto placeOf = [&holder, placeBits](QSize placeSize, QImage::Format format, qreal ratio) {
    // Wraps the holder's memory without owning it. Passing the holder's bytesPerLine as the stride
    // makes each row of the place start under the one above, stepping over the holder's margins.
    QImage place(placeBits, placeSize.width(), placeSize.height(), holder.bytesPerLine(), format);
    place.setDevicePixelRatio(ratio);
    return place;
  };
  const qreal ratio = drawn.devicePixelRatio();
  struct Refused {
    const char* name;
    QImage place;
  };
  // Each place differs from the cell's image in exactly one respect, so a refusal can be put down
  // to that respect.
  Refused refused[] = {
      {"OtherSize", placeOf(size - QSize(1, 0), QImage::Format_RGB32, ratio)},
      {"OtherFormat", placeOf(size, QImage::Format_ARGB32, ratio)},
      {"OtherRatio", placeOf(size, QImage::Format_RGB32, ratio * 2)},
  };
  for (Refused& r : refused) {
    // Moved in so that the test keeps no second QImage on the same data.
    EXPECT_FALSE(cell.DrawInto(std::move(r.place))) << r.name;
    // A refusal must have no side effects: neither the cell's image nor the holder's memory may
    // change.
    EXPECT_EQ(cell.Image(), drawn) << r.name;
    EXPECT_EQ(holder, untouched) << r.name;
  }

  const QRect place(QPoint(3, 2), size);
  ASSERT_TRUE(cell.DrawInto(placeOf(size, QImage::Format_RGB32, ratio)));
  EXPECT_EQ(holder.copy(place), drawn);
  // A second cell that keeps its own image supplies the reference drawing of 4560.
  M_Degit fresh;
  fresh.SetValue(QVariant::fromValue<qint16>(4560));
  cell.SetValue(QVariant::fromValue<qint16>(4560));
  // constBits does not detach, so comparing the pointers shows that the new value was drawn in
  // place and not into a new buffer.
  EXPECT_EQ(cell.Image().constBits(), placeBits);
  EXPECT_EQ(holder.copy(place), fresh.Image());

  // A copy of its image taken meanwhile, or another size: the cell draws into an image of its
  // own, and the holder's memory keeps what it showed.
  const QImage copied = cell.Image();
  cell.SetValue(QVariant::fromValue<qint16>(78));
  EXPECT_NE(cell.Image().constBits(), placeBits);
  EXPECT_EQ(holder.copy(place), fresh.Image());
  EXPECT_EQ(copied, fresh.Image());
  ASSERT_TRUE(cell.DrawInto(placeOf(size, QImage::Format_RGB32, ratio)));
  // A null image is accepted, unlike the refused ones, and ends the arrangement: the cell carries
  // the current pixels over into an image of its own.
  ASSERT_TRUE(cell.DrawInto(QImage()));  // taken back
  EXPECT_NE(cell.Image().constBits(), placeBits);
  EXPECT_EQ(cell.Image(), holder.copy(place));
  ASSERT_TRUE(cell.DrawInto(placeOf(size, QImage::Format_RGB32, ratio)));
  // Five positions make the cell 65 pixels wide, which no longer fits the place.
  cell.SetKeta(5);
  EXPECT_NE(cell.Image().constBits(), placeBits);
  EXPECT_EQ(cell.Image().size(), QSize(65, 20) * ratio);
}

TEST(M_DegitRedraw, FormatChangesShowOnlyWithTheNextValue) {
  M_Degit cell;
  cell.SetValue(QVariant::fromValue<qint16>(5));
  cell.SetFillZero(3);
  cell.SetShift(1);
  cell.SetZeroMode(1);
  // Three format sets have been stored, yet the drawing still dates from before them.
  EXPECT_EQ(Shown(cell), QStringLiteral("5"));
  cell.SetValue(QVariant::fromValue<qint16>(5));
  // FillZero 3 pads the 5 to "005" and Shift 1 adds a blank position on the right, filling all
  // four. The value is the same 5 as before, so a repeated value is not skipped when its drawing
  // would differ.
  EXPECT_EQ(Shown(cell), QStringLiteral("005 "));
}

// Counts the paint events the window system delivers.
class PaintCountingDegit : public M_Degit {
 public:
  int paints = 0;

 protected:
  // Still calls the base class, so the cell paints as usual while being counted.
  void paintEvent(QPaintEvent* event) override {
    ++paints;
    M_Degit::paintEvent(event);
  }
};

TEST(M_DegitRedraw, RepaintsTheWindowOnlyWhenTheImageChanged) {
  PaintCountingDegit cell;
  cell.SetValue(QVariant::fromValue<qint16>(120));
  cell.show();
  // Delivers the paints caused by showing the window, so that the counter can start from zero.
  QApplication::processEvents();
  cell.paints = 0;

  // 120 already has three digits, so a FillZero of 2 adds nothing and the drawing of the same
  // value stays identical.
  cell.SetZeroMode(1);
  cell.SetFillZero(2);
  cell.SetValue(QVariant::fromValue<qint16>(120));  // same drawing
  QApplication::processEvents();
  EXPECT_EQ(cell.paints, 0);

  cell.SetValue(QVariant::fromValue<qint16>(121));
  QApplication::processEvents();
  EXPECT_EQ(cell.paints, 1);
}

TEST(M_DegitReset, LitShowsAllEightsAndKeepsTheFormat) {
  M_Degit cell;
  cell.SetFillZero(3);
  cell.SetShift(1);
  cell.SetZeroMode(1);
  // The 16-bit -1 is the number that means on.
  qint16 on = -1;
  cell.ResetDegit(on);
  // All four positions show an 8 although Shift is 1: the reset bypasses the stored format.
  EXPECT_EQ(Shown(cell), QStringLiteral("8888"));
  EXPECT_GT(LitPixels(cell), 0);
  EXPECT_EQ(UnlitPixels(cell), 0);  // every segment of every position lit
  EXPECT_EQ(cell.FillZero(), 3);
  EXPECT_EQ(cell.Shift(), 1);
  EXPECT_EQ(cell.ZeroMode(), 1);
  // The reset also replaces the value, and it does so with a text, not a number.
  EXPECT_EQ(cell.Value(), QVariant(QStringLiteral("8888")));
}

TEST(M_DegitReset, BlankShowsNothingLitAndTheNextValueUsesTheOldZeroMode) {
  M_Degit cell;
  cell.SetZeroMode(1);
  cell.ResetDegit(false);
  // With ZeroMode 1 a value of 0 is shown as "0", as the set further down confirms, so the blank
  // cannot come from simply setting 0.
  EXPECT_EQ(Shown(cell), QString());  // blank, not "0"
  EXPECT_EQ(LitPixels(cell), 0);
  EXPECT_GT(UnlitPixels(cell), 0);
  EXPECT_EQ(cell.ZeroMode(), 1);
  cell.SetValue(QVariant::fromValue<qint16>(0));
  EXPECT_EQ(Shown(cell), QStringLiteral("0"));
  EXPECT_GT(LitPixels(cell), 0);

  // A bool and a number are treated differently here: true lights the cell, while the number 1
  // blanks it.
  qint16 notMinusOne = 1;  // only -1 lights
  cell.ResetDegit(notMinusOne);
  EXPECT_EQ(Shown(cell), QString());
}

TEST(M_DegitReset, TwoPositionCellLightsTwoEights) {
  M_Degit cell;
  cell.SetKeta(2);
  cell.ResetDegit(true);
  // The number of eights follows Keta.
  EXPECT_EQ(Shown(cell), QStringLiteral("88"));
}

TEST(M_DegitSavedProperties, ReadingStoresRawValuesWithoutRedrawOrResize) {
  M_Degit cell;
  cell.SetValue(QVariant::fromValue<qint16>(7));
  // DegitSize 7 and ZeroMode 9 lie outside what the setters keep; both would have become 0 there.
  // Keta 2 would normally shrink the cell to 26 pixels.
  const PropertyBag bag{
      {QStringLiteral("Keta"), 2},        {QStringLiteral("DegitSize"), 7},
      {QStringLiteral("ZeroMode"), 9},    {QStringLiteral("Value"), QStringLiteral("1")},
      {QStringLiteral("UserSet"), false}, {QStringLiteral("BackColor"), 0x112233}};
  cell.ReadProperties(bag);
  // Not redrawn: the image shows only the window's new background colour.
  QImage background(cell.Image().size(), QImage::Format_RGB32);
  // As a colour reference 0x112233 is red 33, green 22 and blue 11. The old 7 is gone from the
  // image, and the new value "1" is not drawn.
  background.fill(ColorOf(0x112233));
  EXPECT_EQ(cell.Image(), background);
  EXPECT_EQ(cell.size(), QSize(52, 20));
  EXPECT_EQ(cell.Keta(), 2);
  EXPECT_EQ(cell.DegitSize(), 7);  // not corrected on reading
  EXPECT_EQ(cell.ZeroMode(), 9);
  EXPECT_EQ(cell.Value(), QVariant(QStringLiteral("1")));
  EXPECT_FALSE(cell.UserSet());
  EXPECT_EQ(cell.BackColor(), 0x112233);
  EXPECT_EQ(cell.BaseForeColor(), 0x969696);  // absent: the default
  // Reading the same background again leaves the image alone.
  const qint64 before = cell.Image().cacheKey();
  cell.ReadProperties(bag);
  EXPECT_EQ(cell.Image().cacheKey(), before);

  // The next Keta set sizes the cell by row 0 and draws at 18 points.
  cell.SetKeta(2);
  EXPECT_EQ(cell.size(), QSize(26, 20));
  EXPECT_EQ(cell.LastDrawing()->degitSize, 7);
  EXPECT_EQ(PointSizeForDegitSize(cell.LastDrawing()->degitSize), 18);
}

TEST(M_DegitSavedProperties, WritingLeavesOutDefaultsAndKeepsTheTableOrder) {
  // A cell with nothing changed writes an empty bag.
  M_Degit fresh;
  PropertyBag empty;
  fresh.WriteProperties(empty);
  EXPECT_TRUE(empty.Entries().isEmpty());

  M_Degit cell;
  // The sets run in a different order from the names expected below, which shows that the writing
  // order is fixed and independent of the order of the sets.
  cell.SetBackColor(0x000001);
  cell.SetValue(QStringLiteral("0"));  // a text is not the default number 0
  cell.SetKeta(2);
  cell.SetUserSet(false);
  cell.SetBaseForeColor(0x010101);
  PropertyBag bag;
  cell.WriteProperties(bag);
  QStringList names;
  for (const auto& [name, value] : bag.Entries()) names << name;
  EXPECT_EQ(names, QStringList({QStringLiteral("BaseForeColor"), QStringLiteral("Keta"),
                                QStringLiteral("Value"), QStringLiteral("UserSet"),
                                QStringLiteral("BackColor")}));
  // The second argument is what a missing entry would return. An invalid QVariant there cannot be
  // mistaken for a saved value in this check or the type checks below.
  EXPECT_EQ(bag.ReadProperty(QStringLiteral("Value"), {}), QVariant(QStringLiteral("0")));
  // The types of the table: 32-bit colour references, 16-bit fields, a boolean.
  EXPECT_EQ(bag.ReadProperty(QStringLiteral("BaseForeColor"), {}).typeId(), QMetaType::UInt);
  EXPECT_EQ(bag.ReadProperty(QStringLiteral("Keta"), {}).typeId(), QMetaType::Short);
  EXPECT_EQ(bag.ReadProperty(QStringLiteral("UserSet"), {}).typeId(), QMetaType::Bool);
  EXPECT_EQ(bag.ReadProperty(QStringLiteral("BackColor"), {}).typeId(), QMetaType::UInt);

  // A full round trip: a cell loaded from the bag must write the same entries in the same order.
  M_Degit copy;
  copy.ReadProperties(bag);
  PropertyBag again;
  copy.WriteProperties(again);
  EXPECT_EQ(again.Entries(), bag.Entries());
}

TEST(M_DegitSignals, SetsReportChangesAndDoubleClickIsRaised) {
  M_Degit cell;
  QStringList changed;
  int clicked = 0;
  QObject::connect(&cell, &M_Degit::PropertyChanged, [&](const QString& name) { changed << name; });
  QObject::connect(&cell, &M_Degit::DblClick, [&] { ++clicked; });
  cell.SetShift(1);
  cell.SetValue(QVariant(3));
  // One report per set, carrying the property's name, in the order of the calls.
  EXPECT_EQ(changed, QStringList({QStringLiteral("Shift"), QStringLiteral("Value")}));

  QMouseEvent doubleClick(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
  // sendEvent delivers synchronously, so the count can be checked at once without running the
  // event loop or showing the window.
  QApplication::sendEvent(&cell, &doubleClick);
  EXPECT_EQ(clicked, 1);
}

// A format dialog that records what the cell hands it and answers as told.
struct FakeFormatDialog {
  qint32 result = 1;
  // The answers the fake writes back into the cell's format.
  qint16 zeroMode = 0, shift = 0, fillZero = 0;
  QWidget* owner = nullptr;
  // -99 is a value no test hands in, so a dialog that was never called cannot pass for one that
  // received 0 or 1.
  qint16 keta = 0, zeroModeIn = -99, shiftIn = -99, fillZeroIn = -99;

  void Install() {
    // Captures this, so the fake must stay where it is while installed. The three references carry
    // values both ways: they are recorded first and overwritten afterwards, otherwise the fake
    // would record its own answers.
    SetFormatDialog([this](QWidget* ownerWindow, qint16 positions, qint16& zero, qint16& shiftBy,
                           qint16& fill) {
      owner = ownerWindow;
      keta = positions;
      zeroModeIn = zero;
      shiftIn = shiftBy;
      fillZeroIn = fill;
      zero = zeroMode;
      shiftBy = shift;
      fill = fillZero;
      return result;
    });
  }
  // Takes the dialog away again; the installed function would otherwise hold a dangling pointer
  // and be seen by later tests.
  ~FakeFormatDialog() { SetFormatDialog({}); }
};

TEST(M_DegitFormatDialog, HandsTheDialogItsFormatAndStoresWhatComesBackUnchecked) {
  M_Degit cell;
  // Keta comes first because Shift 2 and FillZero 3 are the highest values allowed for three
  // positions.
  cell.SetKeta(3);
  cell.SetZeroMode(1);
  cell.SetShift(2);
  cell.SetFillZero(3);
  cell.SetValue(QVariant::fromValue<qint16>(7));
  FakeFormatDialog dialog;
  dialog.Install();
  // Outside what the property sets allow: the dialog's answer is stored as it is.
  dialog.zeroMode = 9;
  dialog.shift = 0;
  dialog.fillZero = 2;
  int changed = 0;
  // Connected after the sets above, so only reports made during the dialog are counted.
  QObject::connect(&cell, &M_Degit::PropertyChanged, [&] { ++changed; });
  EXPECT_EQ(cell.ShowSetDlg(), 1);
  EXPECT_EQ(dialog.owner, cell.hwnd());
  EXPECT_EQ(dialog.keta, 3);
  EXPECT_EQ(dialog.zeroModeIn, 1);
  EXPECT_EQ(dialog.shiftIn, 2);
  EXPECT_EQ(dialog.fillZeroIn, 3);
  EXPECT_EQ(cell.ZeroMode(), 9);
  EXPECT_EQ(cell.Shift(), 0);
  EXPECT_EQ(cell.FillZero(), 2);
  EXPECT_EQ(Shown(cell), QStringLiteral("07"));  // redrawn with the new format
  EXPECT_EQ(changed, 0);                         // the dialog's values are not marked as changed
}

TEST(M_DegitFormatDialog, AnyResultIsReturnedAndWithoutADialogNothingChanges) {
  M_Degit cell;
  cell.SetShift(1);
  {
    // The inner scope ends the fake's life, so the second call to ShowSetDlg runs with no dialog
    // installed.
    FakeFormatDialog dialog;
    dialog.Install();
    dialog.result = 0;  // a cancelled dialog hands its values back unchanged
    // The fake writes its answers whatever the result is, so it has to be told the cell's own
    // Shift to act like a cancelled dialog.
    dialog.shift = 1;
    EXPECT_EQ(cell.ShowSetDlg(), 0);
    EXPECT_EQ(cell.Shift(), 1);
  }
  EXPECT_EQ(cell.ShowSetDlg(), 0);
  EXPECT_EQ(cell.Shift(), 1);
}

}  // namespace
}  // namespace digit
