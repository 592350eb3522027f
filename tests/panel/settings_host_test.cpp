// The options dialog and the settings file on the real windows: "OK" reaches the panel, start-up
// without a file, a file that places the windows, and the file written at quit.
#include "panel/settings_host.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <algorithm>

#include "controls/digit/m_degit.h"
#include "controls/stopname/chimei_ctl_a.h"
#include "keypad.h"
#include "lighting/panel_artwork.h"
#include "panel/control_panel.h"
#include "panel/panel_window.h"
#include "panel/simulator.h"
#include "settings/color_button.h"
#include "settings/settings_file.h"
#include "ticket/ticket_preview.h"

namespace {

class SettingsHostTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::SetDefaultEventClock(&clock); }
  void TearDown() override {
    host.reset();
    simulator.reset();
    platform::SetDefaultEventClock(nullptr);
  }
  void StartProgram() {
    simulator = std::make_unique<panel::Simulator>(panel::SimulatorMode{true, true, &clock});
    host = std::make_unique<panel::SettingsHost>(
        *simulator, settings::SettingsLocation{dir.path(), QString(), QStringLiteral("SRM-84")},
        [this](const QString& text) { messages << text; });
    simulator->Start();
  }
  QString FilePath() const { return dir.filePath(QStringLiteral("SRM-84.in4")); }
  void WriteSettings(const settings::SettingsFile& file) {
    QFile out(FilePath());
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(settings::WriteSettingsFile(file));
  }
  // Presses "設定...", lets `inside` work on the open dialog, then presses "OK".
  void WithDialogOpen(const std::function<void(settings::FrmOption&)>& inside) {
    QTimer::singleShot(0, [this, inside] {
      inside(host->dialog());
      host->dialog().findChild<QPushButton*>(QStringLiteral("Command4"))->click();
    });
    simulator->controlPanel().OptionsButton()->click();
  }

  QTemporaryDir dir;
  platform::InstantEventClock clock;
  std::unique_ptr<panel::Simulator> simulator;
  std::unique_ptr<panel::SettingsHost> host;
  QStringList messages;
};

TEST_F(SettingsHostTest, WithoutAFileNoFontIsSelectedAndQuitWritesTheDefaultFile) {
  StartProgram();
  EXPECT_TRUE(messages.isEmpty());
  EXPECT_EQ(host->dialog().findChild<QComboBox*>(QStringLiteral("Combo3"))->currentIndex(), -1);
  EXPECT_EQ(simulator->panelWindow().ChimeiCtl()->FontMode(), -1);
  ASSERT_TRUE(simulator->controlPanelLogic().RequestQuit());
  EXPECT_TRUE(simulator->ended());
  EXPECT_EQ(QFileInfo(FilePath()).size(), 752);
}

// Start-up, a settings file with a plugin and the quit need no options dialog; "設定..." builds it
// and it shows the loaded settings and the plugin's page.
TEST_F(SettingsHostTest, TheOptionsDialogIsBuiltWhenItIsFirstShown) {
  settings::SettingsFile file = settings::DefaultSettingsFile(QDate(2026, 5, 6));
  file.options.FareDataDir = QStringLiteral("/fares");
  file.options.UseSeiriPrev = 1;
  file.options.SeiriPlgFile = QStringLiteral(SRM_SOURCE_DIR "/samples/tickets/seiriken.4SP");
  WriteSettings(file);
  const auto dialogs = [] {
    const QWidgetList widgets = QApplication::allWidgets();
    return std::count_if(widgets.begin(), widgets.end(),
                         [](QWidget* w) { return qobject_cast<settings::FrmOption*>(w); });
  };
  StartProgram();
  EXPECT_EQ(dialogs(), 0);
  EXPECT_EQ(simulator->options().FareDataDir, "/fares");
  WithDialogOpen([](settings::FrmOption& dialog) {
    EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("Text2(0)"))->text(), "/fares");
    EXPECT_GT(dialog.TicketPage().List1->count(), 0);
  });
  EXPECT_EQ(dialogs(), 1);
}

TEST_F(SettingsHostTest, AFailedSaveAtQuitShowsItsMessageAndTheProgramStillEnds) {
  // The program's folder and the configuration folder both lie under a plain file.
  QFile blocker(dir.filePath(QStringLiteral("blocker")));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  simulator = std::make_unique<panel::Simulator>(panel::SimulatorMode{true, true, &clock});
  host = std::make_unique<panel::SettingsHost>(
      *simulator,
      settings::SettingsLocation{blocker.fileName() + "/program", blocker.fileName() + "/config",
                                 QStringLiteral("SRM-84")},
      [this](const QString& text) { messages << text; });
  simulator->Start();
  ASSERT_TRUE(simulator->controlPanelLogic().RequestQuit());
  EXPECT_TRUE(simulator->ended());
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].startsWith("エラー Code:")) << messages[0].toStdString();
}

TEST_F(SettingsHostTest, TicketNumbersOffAndOkHidesAllLabels) {
  StartProgram();
  ASSERT_TRUE(simulator->panelWindow().Labels()[1].visible);
  WithDialogOpen([](settings::FrmOption& dialog) {
    dialog.findChild<QCheckBox*>(QStringLiteral("Check1"))->click();
  });
  for (int i = 1; i <= 84; ++i) EXPECT_FALSE(simulator->panelWindow().Labels()[i].visible) << i;
}

TEST_F(SettingsHostTest, ADigitColourReachesThePanelOnlyWithOk) {
  StartProgram();
  digit::M_Degit& cell = *simulator->panelWindow().Degit(1);
  const auto before = cell.BackColor();
  WithDialogOpen([&](settings::FrmOption& dialog) {
    dialog.findChild<settings::ColorButton*>(QStringLiteral("Command8(0)"))->SetColor(0x000000FF);
    EXPECT_EQ(cell.BackColor(), before);  // still open: only the preview shows it
  });
  EXPECT_EQ(cell.BackColor(), 0x000000FFu);
}

TEST_F(SettingsHostTest, AChangedFilePlacesTheWindowsAndRestoresTheSettings) {
  settings::SettingsFile file = settings::DefaultSettingsFile(QDate(2026, 1, 1));
  file.CtrlData.CtlLeft = 300 * 15;
  file.CtrlData.CtlTop = 200 * 15;
  file.CtrlData.ScrollSpeed = 500;
  file.Form = {40 * 15, 30 * 15};
  file.options.ChimeiFontMode = 1;
  file.CellFormat[9] = {1, 2, 3};
  WriteSettings(file);

  StartProgram();
  EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
  EXPECT_EQ(simulator->controlPanel().pos(), QPoint(300, 200));
  // The panel window is wider than the offscreen screen: it keeps its top and the screen's left.
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_EQ(simulator->panelWindow().pos(),
            QPoint(screen.width() >= 938 + 40 ? 40 : screen.left(), 30));
  EXPECT_EQ(simulator->controlPanelLogic().state().speed, 500);
  EXPECT_EQ(simulator->panelWindow().ChimeiCtl()->FontMode(), 1);
  EXPECT_EQ(simulator->options().ChimeiFontMode, 1);
  EXPECT_EQ(simulator->panelWindow().Degit(10)->ZeroMode(), 2);
}

// The saved picture settings are applied once at start-up: a user picture that cannot be read
// says so once, and the panel keeps the built-in picture.
TEST_F(SettingsHostTest, AnUnreadablePanelPictureInTheFileIsReportedOnceAtStartUp) {
  QFile notAPicture(dir.filePath(QStringLiteral("panel.bmp")));
  ASSERT_TRUE(notAPicture.open(QIODevice::WriteOnly));
  notAPicture.write("not a picture");
  notAPicture.close();
  settings::SettingsFile file = settings::DefaultSettingsFile(QDate(2026, 1, 1));
  file.options.PanelAssign = settings::PanelAssignChoice::Individual;
  file.options.PanelSource[0] = settings::PanelSourceChoice::UserPicture;
  file.options.PanelFile[0] = notAPicture.fileName();
  WriteSettings(file);

  StartProgram();
  EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
  ASSERT_EQ(simulator->messages().size(), 1) << simulator->messages().join('\n').toStdString();
  EXPECT_TRUE(simulator->messages()[0].contains("エラーコード：481"))
      << simulator->messages()[0].toStdString();
  EXPECT_FALSE(simulator->panelWindow()
                   .Picture()
                   .text(QString::fromLatin1(lighting::kArtworkKey))
                   .isEmpty());
}

// Counts the paint and show events a widget gets.
class PaintCounter final : public QObject {
 public:
  explicit PaintCounter(QWidget& widget) { widget.installEventFilter(this); }
  bool eventFilter(QObject*, QEvent* event) override {
    paints += event->type() == QEvent::Paint;
    shows += event->type() == QEvent::Show;
    return false;
  }
  int paints = 0;
  int shows = 0;
};

// Start-up draws the control panel once its state is restored: with the saved entry mode 0 the
// keypad comes to the front, and the list frame it covers is never shown, so never laid out or
// drawn.
TEST_F(SettingsHostTest, StartUpDrawsTheControlPanelAsTheSettingsLeaveIt) {
  settings::SettingsFile file = settings::DefaultSettingsFile(QDate(2026, 1, 1));
  file.CtrlData.CtlEntryMode = 0;
  WriteSettings(file);
  simulator = std::make_unique<panel::Simulator>(panel::SimulatorMode{false, true, &clock});
  host = std::make_unique<panel::SettingsHost>(
      *simulator, settings::SettingsLocation{dir.path(), QString(), QStringLiteral("SRM-84")},
      [this](const QString& text) { messages << text; });
  panel::FrmCtl& ctl = simulator->controlPanel();
  PaintCounter lists(*ctl.EntryFrame(0));
  PaintCounter keypad(*ctl.EntryFrame(1));
  simulator->Start();
  for (int pass = 0; pass < 50 && keypad.paints == 0; ++pass) QCoreApplication::processEvents();
  EXPECT_GT(keypad.paints, 0);
  EXPECT_EQ(lists.paints, 0);
  EXPECT_EQ(lists.shows, 0);
  EXPECT_FALSE(ctl.EntryFrame(0)->isVisible());
  EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
}

TEST_F(SettingsHostTest, ThePluginClearButtonEmptiesThePluginAndItsLists) {
  StartProgram();
  WithDialogOpen([](settings::FrmOption& dialog) {
    dialog.findChild<QCheckBox*>(QStringLiteral("chkUseSeiriPrev"))->click();
    const settings::TicketPageWidgets page = dialog.TicketPage();
    page.txtSeiriPlgDir->setText("a.4SP");
    page.List1->addItem("x");
    page.txtPlginComment->setPlainText("y");
    page.Command11->click();
    EXPECT_TRUE(page.txtSeiriPlgDir->text().isEmpty());
    EXPECT_EQ(page.List1->count(), 0);
    EXPECT_TRUE(page.txtPlginComment->toPlainText().isEmpty());
    EXPECT_TRUE(dialog.options().SeiriPlgFile.isEmpty());
  });
}

TEST_F(SettingsHostTest, TheSavedTicketPluginIsLoadedIntoPage5) {
  settings::SettingsFile file = settings::DefaultSettingsFile(QDate(2026, 1, 1));
  file.options.UseSeiriPrev = 1;
  file.options.SeiriPlgFile = QStringLiteral(SRM_SOURCE_DIR "/samples/tickets/seiriken.4SP");
  WriteSettings(file);

  StartProgram();
  EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
  EXPECT_GT(host->dialog().TicketPage().List1->count(), 0);
  EXPECT_EQ(simulator->options().SeiriPlgFile, file.options.SeiriPlgFile);

  // The companies reach the control panel's list, and the start stop of a route draws a ticket.
  ticket::TicketPreview& preview = simulator->ticketPreview();
  EXPECT_EQ(preview.Pane()->Combo1()->count(), 3);
  simulator->options().FareDataDir = QStringLiteral(SRM_SOURCE_DIR "/samples");
  panel_test::TypeRoute(simulator->controlPanel(), "12", "1");
  const QImage& ticket = preview.Surface();
  int ink = 0;
  for (int y = 0; y < ticket.height(); ++y) {
    for (int x = 0; x < ticket.width(); ++x) ink += qGray(ticket.pixel(x, y)) < 128;
  }
  EXPECT_GT(ink, 500);
}

}  // namespace

namespace {

// The options dialog asks the window manager for no minimise or maximise button, and stays
// above the control panel that opened it.
TEST_F(SettingsHostTest, TheOptionsDialogHasNoMinimiseOrMaximiseButton) {
  StartProgram();
  simulator->controlPanel().show();
  WithDialogOpen([this](settings::FrmOption& dialog) {
    const Qt::WindowFlags flags = dialog.windowFlags();
    EXPECT_TRUE(flags & Qt::CustomizeWindowHint);
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    ASSERT_NE(dialog.windowHandle(), nullptr);
    EXPECT_EQ(dialog.windowHandle()->transientParent(), simulator->controlPanel().windowHandle());
  });
}

}  // namespace
