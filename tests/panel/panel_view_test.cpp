// The panel window's zoom, full screen and the hidden control panel: the saved choice, the keys,
// the context menu and what each does to the window.
#include "panel/panel_view.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QShortcut>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "../support/test_files.h"
#include "controls/digit/m_degit.h"
#include "panel/panel_window.h"
#include "platform/key_value_file.h"

namespace panel {
namespace {

// The result is dereferenced without a check, so the bytes must be well-formed key lines. A value
// that is not offered, such as PanelZoom=7, still passes here and is judged by
// ReadPanelViewChoice.
platform::KeyValueFile Parse(const QByteArray& bytes) {
  platform::FileError error;
  return *platform::KeyValueFile::Parse(bytes, QStringLiteral("SRM-84.conf"), &error);
}

TEST(PanelViewChoice, ReadFromTheKeyValueFileAndWrittenBackBesideTheOtherKeys) {
  struct Case {
    const char* name;
    QByteArray file;
    PanelViewChoice choice;
    bool problem;
  };
  // The choice lists zoom, fit, full screen and screen name. Fit carries a zoom of 1.0, and a
  // value that is refused gives the default choice together with a problem text.
  const Case cases[] = {
      {"nothing saved", "", {}, false},
      {"a zoom", "PanelZoom=1.5\n", {1.5, false, false, {}}, false},
      {"fit", "PanelZoom=fit\n", {1.0, true, false, {}}, false},
      {"full screen on a screen",
       "PanelZoom=3\nFullScreen=1\nFullScreenScreen=HDMI-1\n",
       {3.0, false, true, QStringLiteral("HDMI-1")},
       false},
      {"a zoom not offered", "PanelZoom=7\n", {}, true},
      {"full screen neither 0 nor 1", "FullScreen=yes\n", {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QString problem;
    EXPECT_EQ(ReadPanelViewChoice(Parse(c.file), &problem), c.choice);
    EXPECT_EQ(!problem.isEmpty(), c.problem) << problem.toStdString();
  }

  // Keys already present keep their line and new ones follow at the end, so Remote stays first.
  // The second write turns full screen off, and the FullScreenScreen line must go with it.
  platform::KeyValueFile file = Parse("Remote=1\nPanelZoom=1\n");
  WritePanelViewChoice({2.0, false, true, QStringLiteral("DP-2")}, file);
  EXPECT_EQ(file.Bytes(), "Remote=1\nPanelZoom=2\nFullScreen=1\nFullScreenScreen=DP-2\n");
  WritePanelViewChoice({1.0, true, false, {}}, file);
  EXPECT_EQ(file.Bytes(), "Remote=1\nPanelZoom=fit\nFullScreen=0\n");
}

// Each test builds its own PanelView as a local, so the view is destroyed before the window,
// control panel and folder it works on.
class PanelViewTest : public ::testing::Test {
 protected:
  PanelViewTest() {
    path = QDir(folder.path()).filePath(QStringLiteral("SRM-84.conf"));
    // Gives the window its rounded mask, which full screen has to remove and leaving it has to
    // bring back.
    window.ShapeWindow();
    window.move(40, 30);
    window.show();
    controlPanel.show();
  }
  // A missing file and an empty one both give empty bytes.
  QByteArray Saved() const {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  QScreen& screen() { return *QGuiApplication::primaryScreen(); }

  QTemporaryDir folder;
  QString path;
  PanelWindow window;
  QWidget controlPanel;
};

TEST_F(PanelViewTest, ZoomsFitAndFullScreenChangeTheWindowAndAreSaved) {
  // A key the view does not own is in the file first, so the saved bytes show that it survives.
  testsupport::WriteTestFile(folder.path(), QStringLiteral("SRM-84.conf"), "Remote=1\n");
  PanelView view(window, controlPanel, path);
  view.SetZoom(2.0);
  EXPECT_EQ(window.Zoom(), 2.0);
  EXPECT_EQ(window.size(), QSize(1876, 568));
  EXPECT_EQ(Saved(), "Remote=1\nPanelZoom=2\nFullScreen=0\n");

  // The steps run through the offered zooms: 2 down to 1.5, then up to 2, to 3, and a third step
  // up that changes nothing.
  view.ZoomStep(-1);
  EXPECT_EQ(window.Zoom(), 1.5);
  view.ZoomStep(1);
  view.ZoomStep(1);
  view.ZoomStep(1);
  EXPECT_EQ(window.Zoom(), 3.0) << "the largest step stays";

  view.FitToScreen();
  // Fit measures the available area, while full screen below measures the whole screen.
  const QRect area = screen().availableGeometry();
  EXPECT_DOUBLE_EQ(window.Zoom(), FitZoom(area.size()));
  EXPECT_TRUE(area.contains(window.frameGeometry())) << "moved back onto the screen";
  EXPECT_TRUE(Saved().contains("PanelZoom=fit\n"));

  view.SetZoom(1.5);
  // Taken after the zoom, because fitting may have moved the window. Leaving full screen must
  // return to this position.
  const QPoint windowed = window.pos();
  view.ShowFullScreen(&screen());
  const QRect whole = screen().geometry();
  EXPECT_EQ(window.size(), whole.size());
  EXPECT_TRUE(window.mask().isEmpty()) << "no rounded shape";
  EXPECT_DOUBLE_EQ(window.Zoom(), FitZoom(whole.size()));
  // The panel keeps its proportions, so what the screen has left over is split evenly on both
  // sides of each axis.
  const QSize panel = (QSizeF(938, 284) * window.Zoom()).toSize();
  EXPECT_EQ(window.PanelOrigin(),
            QPoint((whole.width() - panel.width()) / 2, (whole.height() - panel.height()) / 2));
  EXPECT_EQ(window.Degit(1)->pos(), window.ToWindow(QPoint(129, 47)));
  // The bit mask drops alpha, so only the colour is compared.
  EXPECT_EQ(window.grab().toImage().pixel(0, 0) & 0xFFFFFF, 0u) << "black around the panel";
  EXPECT_TRUE(Saved().contains("FullScreen=1\n"));
  EXPECT_EQ(view.choice().screenName, screen().name());
  // While full screen, the form information still reports the windowed position, in twips, and not
  // the corner of the screen.
  EXPECT_EQ(window.GetFormInfo().PanelLeft, windowed.x() * kTwipsPerPixel) << "kept position";

  view.LeaveFullScreen();
  // The zoom from before full screen is back: 938 × 1.5 = 1407 and 284 × 1.5 = 426.
  EXPECT_EQ(window.size(), QSize(1407, 426));
  EXPECT_EQ(window.PanelOrigin(), QPoint());
  EXPECT_FALSE(window.mask().isEmpty()) << "the shape is back";
  EXPECT_EQ(window.pos(), windowed);

  // The next start finds the choice where it was left.
  PanelWindow next;
  PanelView restored(next, controlPanel, path);
  restored.Restore();
  EXPECT_EQ(restored.choice(), view.choice());
  EXPECT_EQ(next.Zoom(), 1.5);
}

TEST_F(PanelViewTest, AFileThatCannotBeReadIsNotOverwritten) {
  // The second line spoils the file as a whole, so the valid zoom of 2 above it is not applied
  // either.
  const QByteArray broken = "PanelZoom=2\nthis line is not a key\n";
  testsupport::WriteTestFile(folder.path(), QStringLiteral("SRM-84.conf"), broken);
  PanelView view(window, controlPanel, path);
  view.Restore();
  EXPECT_EQ(window.Zoom(), 1.0);
  view.SetZoom(3.0);
  // The zoom still works for this session; only the saving is withheld.
  EXPECT_EQ(window.Zoom(), 3.0);
  EXPECT_EQ(Saved(), broken);
}

TEST_F(PanelViewTest, KeysOfThePanelWindow) {
  PanelView view(window, controlPanel, QString());
  window.activateWindow();
  // Shortcuts fire only in an active window, so without this wait the key clicks below could do
  // nothing.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  struct Key {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    qreal zoom;
    bool fullScreen;
  };
  // The rows run in order on one window and each starts from the zoom the last one left: Ctrl+-
  // steps from 2 to 1.5, and Esc returns to the 1.5 set before F11.
  const Key keys[] = {
      {"Ctrl+2", Qt::Key_2, Qt::ControlModifier, 2.0, false},
      {"Ctrl+-", Qt::Key_Minus, Qt::ControlModifier, 1.5, false},
      {"Ctrl+3", Qt::Key_3, Qt::ControlModifier, 3.0, false},
      {"Ctrl+1", Qt::Key_1, Qt::ControlModifier, 1.0, false},
      {"Ctrl++", Qt::Key_Plus, Qt::ControlModifier, 1.5, false},
      {"F11", Qt::Key_F11, Qt::NoModifier, FitZoom(screen().geometry().size()), true},
      {"Esc", Qt::Key_Escape, Qt::NoModifier, 1.5, false},
  };
  for (const Key& key : keys) {
    SCOPED_TRACE(key.name);
    QTest::keyClick(&window, key.key, key.modifiers);
    EXPECT_DOUBLE_EQ(window.Zoom(), key.zoom);
    EXPECT_EQ(view.choice().fullScreen, key.fullScreen);
  }
  // The control panel's own keys work from the panel window, hidden or not.
  int stepped = 0;
  // Belongs to the control panel and is made after the view, so the view cannot rely on a list of
  // shortcuts taken when it was constructed.
  auto* step = new QShortcut(QKeySequence(Qt::Key_Right), &controlPanel);
  QObject::connect(step, &QShortcut::activated, [&stepped] { ++stepped; });
  // Hidden first, since Qt does not fire a shortcut whose own window is hidden; the count below
  // rises only if the panel window passes the key on.
  QTest::keyClick(&window, Qt::Key_H, Qt::ControlModifier);
  EXPECT_FALSE(controlPanel.isVisible());
  QTest::keyClick(&window, Qt::Key_Right);
  EXPECT_EQ(stepped, 1);
  step->setEnabled(false);
  QTest::keyClick(&window, Qt::Key_Right);
  EXPECT_EQ(stepped, 1) << "a key switched off stays off";
  QTest::keyClick(&window, Qt::Key_H, Qt::ControlModifier);
  EXPECT_TRUE(controlPanel.isVisible());
}

TEST_F(PanelViewTest, ContextMenuOffersEveryChoiceWithItsKey) {
  PanelView view(window, controlPanel, QString());
  view.SetZoom(2.0);
  const std::unique_ptr<QMenu> menu = view.BuildMenu();
  QStringList items;
  QString checked;
  for (QAction* action : menu->actions()) {
    if (action->isSeparator()) continue;
    // ×1.5 has no key, so nothing follows its bar.
    items << action->text() + u'|' + action->shortcut().toString();
    if (action->isChecked()) checked = action->text();
  }
  EXPECT_EQ(items, (QStringList{"×1|Ctrl+1", "×1.5|", "×2|Ctrl+2", "×3|Ctrl+3",
                                "画面に合わせる|Ctrl+0", "全画面表示|F11", "操作盤を隠す|Ctrl+H"}));
  EXPECT_EQ(checked, QStringLiteral("×2"));
  // The index counts separators too, so this reaches ×3 only while none stands among the zooms.
  menu->actions().at(3)->trigger();
  EXPECT_EQ(window.Zoom(), 3.0);
  // "操作盤を隠す", then the menu offers to show it again.
  menu->actions().last()->trigger();
  EXPECT_FALSE(controlPanel.isVisible());
  // The menu is built anew, as its last text depends on whether the control panel is visible at
  // that moment.
  EXPECT_EQ(view.BuildMenu()->actions().last()->text(), QStringLiteral("操作盤を表示"));
}

}  // namespace
}  // namespace panel
