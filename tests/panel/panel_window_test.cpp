// The panel window: fixed layout, outline, the cell-format action, labels drawn once per change,
// pictures at their own size, and the backlight through SetProp.
#include "panel/panel_window.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QHash>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QTemporaryDir>

#include "controls/digit/m_degit.h"
#include "controls/stopname/chimei_ctl_a.h"
#include "lighting/label_caption.h"
#include "lighting/panel_artwork.h"
#include "panel/panel_setup.h"

namespace panel {
namespace {

TEST(PanelWindowLayout, CellsLabelsAndStripAtTheirPlaces) {
  PanelWindow window;
  EXPECT_EQ(window.size(), QSize(938, 284));
  struct Place {
    int cell;
    QRect cellRect;
    QRect labelRect;
  };
  const Place places[] = {{1, {129, 47, 52, 20}, {129, 30, 52, 16}},
                          {14, {865, 47, 52, 20}, {865, 30, 52, 16}},
                          {15, {129, 86, 52, 20}, {129, 68, 52, 16}},
                          {84, {865, 241, 52, 20}, {865, 223, 52, 16}}};
  for (const Place& place : places) {
    SCOPED_TRACE(place.cell);
    EXPECT_EQ(window.Degit(place.cell)->geometry(), place.cellRect);
    EXPECT_EQ(LabelRect(place.cell), place.labelRect);
  }
  EXPECT_EQ(window.ChimeiCtl()->pos(), QPoint(32, 43));
  EXPECT_EQ(window.ChimeiCtl()->width(), 37);
  EXPECT_EQ(window.TimeDegit(0).geometry, QRect(363, 2, 26, 20));
  EXPECT_EQ(window.TimeDegit(1).geometry, QRect(390, 2, 26, 20));
  // The first frame creates only what it shows: 84 cells and the strip, no label widgets.
  EXPECT_EQ(window.findChildren<digit::M_Degit*>(Qt::FindDirectChildrenOnly).size(), 84);
  EXPECT_FALSE(window.Labels()[0].visible);
}

TEST(PanelWindowShape, RoundedOutlineCutsTheCorners) {
  PanelWindow window;
  window.ShapeWindow();
  const QRegion mask = window.mask();
  EXPECT_FALSE(mask.contains(QPoint(0, 0)));
  EXPECT_FALSE(mask.contains(QPoint(937, 283)));
  EXPECT_TRUE(mask.contains(QPoint(469, 142)));
  EXPECT_TRUE(mask.contains(QPoint(6, 0)));
}

class CellFormat : public ::testing::Test {
 protected:
  CellFormat() {
    QObject::connect(&window, &PanelWindow::FormatDialogShown,
                     [this](bool shown) { dialogShownLog << shown; });
    window.showSetDlg = [this](digit::M_Degit& cell) {
      ++dialogs;
      cell.SetFillZero(3);
      return qint32(accept ? 1 : 2);
    };
    for (int cell = 1; cell <= 84; ++cell) window.Degit(cell)->SetValue(qint16(cell));
  }
  QString Shown(int cell) { return window.Degit(cell)->LastDrawing()->shownText; }

  PanelWindow window;
  QList<bool> dialogShownLog;
  int dialogs = 0;
  bool accept = true;
};

TEST_F(CellFormat, AcceptedFormatOfCell10GoesToEveryCell) {
  window.FormatCellsLike(10);
  EXPECT_EQ(dialogs, 1);
  EXPECT_EQ(dialogShownLog, (QList<bool>{true, false}));
  EXPECT_EQ(Shown(1), QStringLiteral("001"));
  EXPECT_EQ(Shown(10), QStringLiteral("010"));
  EXPECT_EQ(Shown(84), QStringLiteral("084"));
  EXPECT_EQ(window.Degit(84)->Value().toInt(), 84);  // the values stay
}

TEST_F(CellFormat, ADoubleClickOnACellsPlaceOpensItsDialog) {
  const QPoint inCell10 = window.Degit(10)->geometry().center();
  QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(inCell10), QPointF(inCell10),
                    window.mapToGlobal(QPointF(inCell10)), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(&window, &click);
  EXPECT_EQ(dialogs, 1);
  EXPECT_EQ(window.Degit(84)->FillZero(), 3);
}

TEST_F(CellFormat, CancelledDialogChangesOnlyTheDoubleClickedCell) {
  accept = false;
  window.FormatCellsLike(10);
  EXPECT_EQ(window.Degit(10)->FillZero(), 3);
  EXPECT_EQ(window.Degit(11)->FillZero(), 0);
  EXPECT_EQ(Shown(11), QStringLiteral("11"));
}

TEST_F(CellFormat, CellWithoutUserSetOpensNothing) {
  window.Degit(10)->SetUserSet(false);
  window.FormatCellsLike(10);
  EXPECT_EQ(dialogs, 0);
  EXPECT_TRUE(dialogShownLog.isEmpty());
}

// Counts the paint events each watched widget receives.
struct PaintCounter : QObject {
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      ++paints[watched];
      regions[watched] = static_cast<QPaintEvent*>(event)->region();
    }
    return false;
  }
  QHash<QObject*, int> paints;
  QHash<QObject*, QRegion> regions;  // of the last paint
};

// A change of all 84 cells is one paint of the window, of one rectangle a row, which draws every
// cell; no cell paints itself, and nothing is painted when no cell changed.
TEST(PanelWindowCells, AreAllPaintedInOnePassOfTheWindow) {
  PanelWindow window;
  window.show();
  QCoreApplication::processEvents();
  PaintCounter counter;
  window.installEventFilter(&counter);
  for (int cell = 1; cell <= 84; ++cell) window.Degit(cell)->installEventFilter(&counter);
  const auto changeAll = [&window](qint16 fare) {
    for (int cell = 1; cell <= 84; ++cell) window.Degit(cell)->SetValue(fare);
    QCoreApplication::processEvents();
  };
  changeAll(230);
  EXPECT_EQ(counter.paints.value(&window), 1);
  EXPECT_EQ(counter.paints.size(), 1) << "a cell painted itself";
  QRegion rows;
  for (int first = 1; first <= 84; first += 14) {
    rows += window.Degit(first)->geometry().united(window.Degit(first + 13)->geometry());
  }
  EXPECT_EQ(counter.regions.value(&window), rows) << "not one rectangle a row";
  const QImage shown = window.grab().toImage();
  const QRect cell84 = window.Degit(84)->geometry();
  EXPECT_EQ(shown.copy(cell84), window.Degit(84)->Image().convertToFormat(shown.format()));
  const int afterGrab = counter.paints.value(&window);  // the grab paints once itself
  changeAll(230);                                       // the same fares again
  EXPECT_EQ(counter.paints.value(&window), afterGrab);
}

// A few changed cells repaint what joins them in each row, and nothing of the rows between.
TEST(PanelWindowCells, RepaintTheChangedPartOfEachRowAsOneRectangle) {
  PanelWindow window;
  window.show();
  QCoreApplication::processEvents();
  PaintCounter counter;
  window.installEventFilter(&counter);
  for (const int cell : {7, 3, 5, 20, 84}) window.Degit(cell)->SetValue(qint16(120));
  QCoreApplication::processEvents();
  const auto span = [&window](int first, int last) {
    return window.Degit(first)->geometry().united(window.Degit(last)->geometry());
  };
  EXPECT_EQ(counter.regions.value(&window), QRegion(span(3, 7)) + span(20, 20) + span(84, 84));
}

// A stop change asks for its repaint once, at its first cell: cells changed while the window is
// hidden, or hidden before the repaint was made, show when it is shown again, and a change after
// that is repainted as at any other time.
TEST(PanelWindowCells, ChangesAroundAHiddenWindowAreShownAndLaterOnesRepainted) {
  PanelWindow window;
  window.show();
  QCoreApplication::processEvents();
  window.Degit(3)->SetValue(qint16(120));  // asks for a repaint, then the window hides
  window.hide();
  QCoreApplication::processEvents();
  window.Degit(5)->SetValue(qint16(340));
  window.show();
  QCoreApplication::processEvents();
  PaintCounter counter;
  window.installEventFilter(&counter);
  window.Degit(20)->SetValue(qint16(560));
  QCoreApplication::processEvents();
  EXPECT_EQ(counter.regions.value(&window), QRegion(window.Degit(20)->geometry()));
  const QImage shown = window.grab().toImage();
  for (const int cell : {3, 5, 20}) {
    const digit::M_Degit& degit = *window.Degit(cell);
    EXPECT_EQ(shown.copy(degit.geometry()), degit.Image().convertToFormat(shown.format()))
        << "cell " << cell;
  }
}

// A cell changed after the window was shown is drawn into, or copied into, what the window
// keeps: the window then shows what a window drawn afresh in the same state shows, at a zoom and
// in full screen.
TEST(PanelWindowCells, AChangedCellShowsAsInAWindowDrawnAfresh) {
  struct Case {
    qreal zoom;
    QSize fullScreen;
  };
  const Case cases[] = {{1.0, {}}, {1.5, {}}, {3.0, {}}, {1.0, {1200, 500}}, {2.5, {2600, 800}}};
  for (const Case& c : cases) {
    const auto setUp = [&c](PanelWindow& window) {
      window.SetZoom(c.zoom);
      window.SetFullScreenArea(c.fullScreen);
      for (int cell = 1; cell <= 84; ++cell) window.Degit(cell)->SetValue(qint16(cell * 10));
    };
    PanelWindow changed;
    setUp(changed);
    changed.show();
    QCoreApplication::processEvents();
    // A copy of a cell's image held elsewhere: that cell no longer draws into its row.
    const QImage held = changed.Degit(40)->Image();
    for (const int cell : {1, 40, 84}) changed.Degit(cell)->SetValue(qint16(8888));
    changed.Degit(41)->ResetDegit(false);
    QCoreApplication::processEvents();
    PanelWindow afresh;
    setUp(afresh);
    for (const int cell : {1, 40, 84}) afresh.Degit(cell)->SetValue(qint16(8888));
    afresh.Degit(41)->ResetDegit(false);
    EXPECT_EQ(changed.grab().toImage(), afresh.grab().toImage())
        << "zoom " << c.zoom << " full screen " << c.fullScreen.width();
  }
}

TEST(PanelWindowLabels, AreDrawnIntoTheImageOnlyWhenTheyChange) {
  PanelWindow window;
  window.ModifyLabels([](lighting::SeiriLabelSet& labels) {
    lighting::SeirikenNumSet(labels, 0, 0);
    lighting::SetLabelColor(labels, 0x000000FF);  // red
  });
  const qint64 composed = window.LabelRow(0).cacheKey();
  window.SetLabelColor(0x000000FF);  // the same colour again: nothing to draw
  EXPECT_EQ(window.LabelRow(0).cacheKey(), composed);

  // Some pixel of label 1's box is red, and none once the labels are hidden.
  auto redPixels = [&window] {
    int red = 0;
    const QRect box = LabelRect(1);
    const QImage shown = window.Shown();
    for (int y = box.top(); y <= box.bottom(); ++y) {
      for (int x = box.left(); x <= box.right(); ++x) {
        const QRgb p = shown.pixel(x, y);
        red += qRed(p) > 200 && qGreen(p) < 80 && qBlue(p) < 80;
      }
    }
    return red;
  };
  EXPECT_GT(redPixels(), 5);
  window.ModifyLabels([](lighting::SeiriLabelSet& labels) {
    for (auto& label : labels) label.visible = false;
  });
  EXPECT_EQ(redPixels(), 0);
}

TEST(PanelWindowPicture, LargerPictureIsCutAtTheRightAndBottomSmallerLeavesGrey) {
  PanelWindow window;
  QImage large(1200, 400, QImage::Format_RGB32);
  large.fill(Qt::blue);
  large.setPixel(937, 283, qRgb(255, 0, 0));
  window.SetPanelPicture(large);
  EXPECT_EQ(window.Shown().pixel(937, 283), qRgb(255, 0, 0));  // drawn at its own size
  QImage small(100, 50, QImage::Format_RGB32);
  small.fill(Qt::blue);
  window.SetPanelPicture(small);
  EXPECT_EQ(window.Shown().pixel(99, 49), qRgb(0, 0, 255));
  EXPECT_EQ(window.Shown().pixel(100, 50), qRgb(0xC0, 0xC0, 0xC0));
  // A translucent picture lies over the grey; labels are drawn over either.
  QImage translucent(kPanelSize, QImage::Format_ARGB32_Premultiplied);
  translucent.fill(Qt::transparent);
  window.SetPanelPicture(translucent);
  EXPECT_EQ(window.Shown().pixel(500, 150), qRgb(0xC0, 0xC0, 0xC0));
}

TEST(PanelWindowFormInfo, PositionInTwips) {
  PanelWindow window;
  window.SetFormInfo({150, 300});
  EXPECT_EQ(window.pos(), QPoint(10, 20));
  EXPECT_EQ(window.GetFormInfo(), (settings::FormInfo{150, 300}));
}

// SetProp through the panel's side: labels, cell and strip colours, the selected backlight.
class RecordingBacklight final : public BacklightPort {
 public:
  QList<qint16> states;
  void Option4_Click(qint16 state) override { states << state; }
};

TEST(SetProp, AppliesTheOptionsToThePanel) {
  PanelWindow window;
  settings::Options options = settings::DefaultOptions(QDate(2026, 4, 1));
  options.SeiriNumStyle = 3;
  options.SeiriNumColor[2] = 0x00FF0000;
  options.DegitLitColor = 0x00123456;
  options.ChimeiFontBold = 1;
  options.ChimeiFontMode = 2;
  RecordingBacklight backlight;
  PanelAppearance appearance(
      window, [] { return qint16(2); }, backlight);
  appearance.SetProp(options);
  EXPECT_EQ(window.Labels()[1].caption, QStringLiteral("な し"));
  EXPECT_EQ(window.Labels()[84].color, 0x00FF0000u);
  EXPECT_TRUE(window.Labels()[84].visible);
  EXPECT_EQ(window.Degit(42)->DegitForeColor(), 0x00123456);
  EXPECT_EQ(window.TimeDegit(1).DegitForeColor, 0x00123456);
  EXPECT_TRUE(window.ChimeiCtl()->FontBold());
  EXPECT_EQ(window.ChimeiCtl()->FontMode(), 2);
  EXPECT_EQ(backlight.states, QList<qint16>{2});

  options.SeiriNumAuto = 0;
  appearance.SetProp(options);
  for (int cell = 1; cell <= 84; ++cell) EXPECT_FALSE(window.Labels()[size_t(cell)].visible);
}

}  // namespace
}  // namespace panel

namespace panel {
namespace {

// Offscreen has no window system move, so the window follows the mouse itself. The press goes to
// the widget under the pointer, and reaches the window only if that widget passes it on.
void Drag(PanelWindow& window, Qt::MouseButton button, QPoint from, QPoint to) {
  QWidget* pressed = window.childAt(from);
  if (pressed == nullptr) pressed = &window;
  const QPoint local = pressed->mapFrom(&window, from);
  QMouseEvent press(QEvent::MouseButtonPress, local, window.mapToGlobal(from), button, button,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(pressed, &press);
  QMouseEvent move(QEvent::MouseMove, to, window.mapToGlobal(to), Qt::NoButton, button,
                   Qt::NoModifier);
  QCoreApplication::sendEvent(&window, &move);
  QMouseEvent release(QEvent::MouseButtonRelease, to, window.mapToGlobal(to), button, Qt::NoButton,
                      Qt::NoModifier);
  QCoreApplication::sendEvent(&window, &release);
}

TEST(PanelWindowDrag, LeftButtonOnTheBackgroundMovesTheWindowOtherButtonsDoNot) {
  PanelWindow window;
  window.move(100, 100);
  window.show();
  Drag(window, Qt::RightButton, QPoint(10, 270), QPoint(60, 290));
  EXPECT_EQ(window.pos(), QPoint(100, 100));
  Drag(window, Qt::LeftButton, QPoint(10, 270), QPoint(60, 290));
  EXPECT_EQ(window.pos(), QPoint(150, 120));
  // Labels, cells and the strip are not background.
  window.ModifyLabels([](lighting::SeiriLabelSet& labels) { labels[1].visible = true; });
  const QPoint strip = window.ChimeiCtl()->geometry().center();
  for (const QPoint from :
       {LabelRect(1).center(), CellRect(1).center(), CellRect(84).center(), strip}) {
    Drag(window, Qt::LeftButton, from, from + QPoint(30, 0));
    EXPECT_EQ(window.pos(), QPoint(150, 120)) << from.x() << "," << from.y();
  }
}

// Every part sits where it sits at ×1, times the zoom, and is drawn at that size; going back to
// ×1 gives the window of ×1 pixel for pixel.
TEST(PanelWindowZoom, PartsAtTheirPlacesTimesTheZoomAndBackToOne) {
  PanelWindow window;
  window.SetPanelPicture(lighting::BuiltInPanelPicture());
  window.ShapeWindow();
  for (int cell = 1; cell <= 84; ++cell) window.Degit(cell)->SetValue(qint16(cell * 10));
  window.ChimeiCtl()->DrawChimei(QStringLiteral("市役所前"));
  window.show();
  const QImage atOne = window.grab().toImage();
  const QRegion maskAtOne = window.mask();

  struct Zoomed {
    qreal zoom;
    QSize window;
    QRect cell1;
    QRect cell84;
    QRect strip;
    QSize stripWindow;
  };
  const Zoomed cases[] = {
      {1.5, {1407, 426}, {194, 71, 78, 30}, {1298, 362, 78, 30}, {48, 65, 56, 294}, {56, 294}},
      {2, {1876, 568}, {258, 94, 104, 40}, {1730, 482, 104, 40}, {64, 86, 74, 392}, {74, 392}},
      {3, {2814, 852}, {387, 141, 156, 60}, {2595, 723, 156, 60}, {96, 129, 111, 588}, {111, 588}},
  };
  for (const Zoomed& zoomed : cases) {
    SCOPED_TRACE(zoomed.zoom);
    window.SetZoom(zoomed.zoom);
    EXPECT_EQ(window.size(), zoomed.window);
    EXPECT_EQ(window.Degit(1)->geometry(), zoomed.cell1);
    EXPECT_EQ(window.Degit(84)->geometry(), zoomed.cell84);
    EXPECT_EQ(window.Degit(84)->DesignSize(), QSize(52, 20));
    EXPECT_EQ(window.Degit(84)->Image().size(), zoomed.cell84.size() * window.devicePixelRatioF());
    EXPECT_EQ(window.ChimeiCtl()->geometry(), zoomed.strip);
    EXPECT_EQ(window.ChimeiCtl()->Picture2()->size(), zoomed.stripWindow);
    EXPECT_EQ(window.ChimeiCtl()->Picture2()->DesignSize(), QSize(37, 196));
    // The labels' rows are drawn at the new size, and the outline's corners grow with it.
    EXPECT_GE(window.LabelRow(0).height(), qFloor(16 * zoomed.zoom * window.devicePixelRatioF()));
    EXPECT_EQ(window.Shown().size(), zoomed.window * window.devicePixelRatioF());
    EXPECT_FALSE(window.mask().contains(QPoint(1, 1)));
    EXPECT_TRUE(window.mask().contains(QPoint(qCeil(6 * zoomed.zoom), 0)));
    EXPECT_FALSE(window.mask().contains(QPoint(zoomed.window.width() - 2, 1)));
    // The strip's dots and the cells' texts are those of ×1.
    EXPECT_EQ(window.ChimeiCtl()->Picture1()->Point(2, 2),
              window.ChimeiCtl()->Picture1()->Point(2, 2));
    EXPECT_EQ(window.Degit(3)->LastDrawing()->shownText, QStringLiteral("30"));
  }
  window.SetZoom(1);
  EXPECT_EQ(window.size(), QSize(938, 284));
  EXPECT_EQ(window.mask(), maskAtOne);
  const QImage back = window.grab().toImage();
  int differing = 0;
  QPoint first(-1, -1);
  for (int y = 0; y < back.height(); ++y) {
    for (int x = 0; x < back.width(); ++x) {
      if (back.pixel(x, y) != atOne.pixel(x, y)) {
        if (differing++ == 0) first = QPoint(x, y);
      }
    }
  }
  EXPECT_EQ(differing, 0) << "first at " << first.x() << "," << first.y();
}

// A label is hit where it lies at the zoom; the background around it still drags.
TEST(PanelWindowZoom, DragAndLabelsFollowTheZoom) {
  PanelWindow window;
  window.SetZoom(2);
  window.move(100, 100);
  window.show();
  window.ModifyLabels([](lighting::SeiriLabelSet& labels) { labels[1].visible = true; });
  const QPoint label = LabelRect(1).center() * 2;
  Drag(window, Qt::LeftButton, label, label + QPoint(30, 0));
  EXPECT_EQ(window.pos(), QPoint(100, 100));
  Drag(window, Qt::LeftButton, QPoint(20, 540), QPoint(70, 560));
  EXPECT_EQ(window.pos(), QPoint(150, 120));
}

}  // namespace
}  // namespace panel

namespace panel {
namespace {

// Also run at pixel ratio 2: the picture and labels are drawn at the screen's ratio, the window
// keeps its logical size and layout.
TEST(PanelWindowHighDensity, ComposedAtTheScreensPixelRatio) {
  PanelWindow window;
  window.show();
  const qreal ratio = window.devicePixelRatioF();
  EXPECT_EQ(window.size(), QSize(938, 284));
  const QImage image = window.Shown();
  EXPECT_EQ(image.devicePixelRatio(), ratio);
  EXPECT_EQ(image.size(), (QSizeF(938, 284) * ratio).toSize());
  EXPECT_EQ(window.LabelRow(5).devicePixelRatio(), ratio);

  // The window keeps only its label rows composed; shown, they must give the pixels of the whole
  // window drawn in one image at the same ratio: the picture, then every label over it.
  window.SetPanelPicture(lighting::BuiltInPanelPicture());
  window.ModifyLabels([](lighting::SeiriLabelSet& labels) {
    lighting::SeirikenNumSet(labels, 4, 1);  // a word in label 1, zero-filled numbers after it
    lighting::SetLabelColor(labels, 0x0000C000);
  });
  QImage whole(image.size(), QImage::Format_RGB32);
  whole.setDevicePixelRatio(ratio);
  {
    QPainter painter(&whole);
    painter.drawImage(QPoint(0, 0), window.Picture());
    // At ratio 1 every caption comes from its glyphs' coverage, at other ratios from its font.
    for (int cell = 1; cell <= PanelWindow::kCellCount && ratio != 1.0; ++cell) {
      lighting::DrawLabelCaption(painter, LabelRect(cell), window.Labels()[size_t(cell)]);
    }
  }
  for (int cell = 1; cell <= PanelWindow::kCellCount && ratio == 1.0; ++cell) {
    lighting::ComposeCaption(whole, LabelRect(cell).topLeft(), window.Labels()[size_t(cell)]);
  }
  const QImage shown = window.Shown();
  int differing = 0;
  for (int y = 0; y < shown.height(); ++y) {
    for (int x = 0; x < shown.width(); ++x) differing += shown.pixel(x, y) != whole.pixel(x, y);
  }
  EXPECT_EQ(differing, 0);
  EXPECT_EQ(window.Degit(84)->geometry(), QRect(865, 241, 52, 20));
}

}  // namespace
}  // namespace panel
