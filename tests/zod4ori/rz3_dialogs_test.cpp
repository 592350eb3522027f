// The file, folder and colour dialogs: the filter list, cancel and confirm.
#include "zod4ori/rz3_dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QDirIterator>
#include <QFileDialog>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

namespace {

// Runs `act` on the modal dialog as soon as it is shown.
void WhenModal(std::function<void(QDialog*)> act) {
  // The dialog functions block in an event loop of their own, so the action has to be arranged
  // before the call and is run by a timer inside that loop.
  auto* timer = new QTimer(qApp);
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, timer, [timer, act] {
    // There is no modal widget until the dialog is up; until then each tick does nothing and the
    // next one, 5 ms later, looks again.
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      // Stopped before the action, so that events handled during it cannot start it a second time.
      // The timer is deleted later because this lambda belongs to its connection and is still
      // running.
      timer->stop();
      timer->deleteLater();
      act(dialog);
    }
  });
  timer->start();
}

// Pieces each ended by a NUL, then the closing NUL.
QString NulList(std::initializer_list<const char*> pieces) {
  // The NULs are added as characters because fromUtf8 on a plain pointer stops at the first one.
  // "All" and "*.*" become All, NUL, *.*, NUL, NUL.
  QString list;
  for (const char* piece : pieces) list += QString::fromUtf8(piece) + QChar(u'\0');
  return list + QChar(u'\0');
}

TEST(NameFiltersFromList, TurnsNulPairsIntoQtFilters) {
  struct Case {
    const char* name;
    QString list;
    QStringList filters;
  };
  // Patterns are appended only to a description that does not already show them in brackets: "All"
  // with "*.*" gives "All (*.*)", while the sound entries stay as they are.
  const Case cases[] = {
      {"SoundFilesKeepTheirBracketedDescription",
       NulList({"Waveサウンド(*.wav)", "*.wav", "MP3サウンド(*.mp3)", "*.mp3"}),
       {"Waveサウンド(*.wav)", "MP3サウンド(*.mp3)"}},
      {"DescriptionWithoutPatternsGetsThem", NulList({"All", "*.*"}), {"All (*.*)"}},
      {"SemicolonPatternsBecomeSpaces",
       NulList({"Pictures", "*.bmp;*.gif"}),
       {"Pictures (*.bmp *.gif)"}},
      {"EmptyList", QString(), {}},
      {"DescriptionWithoutPatternIsDropped", NulList({"Lonely"}), {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ZoD4Ori::NameFiltersFromList(c.list), c.filters) << c.name;
  }
}

TEST(Rz3FileDlg, CancelReturnsEmptyAndTheTitleAndFiltersAreShown) {
  QString title;
  QStringList filters;
  // Title and filters are read while the dialog is open, since it cannot be reached after the call
  // returns.
  WhenModal([&](QDialog* dialog) {
    title = dialog->windowTitle();
    filters = static_cast<QFileDialog*>(dialog)->nameFilters();
    dialog->reject();
  });
  const QString list = NulList({"JPEG画像(*.jpg)", "*.jpg"});
  EXPECT_EQ(ZoD4Ori::Rz3FileDlg(nullptr, 0, list, QString(), QStringLiteral("パネル画像の選択")),
            QString());
  EXPECT_EQ(title, "パネル画像の選択");
  EXPECT_EQ(filters, QStringList{"JPEG画像(*.jpg)"});
}

TEST(Rz3FolderDlg, ReturnsTheChosenFolderOrEmptyOnCancel) {
  QTemporaryDir dir;
  WhenModal([&](QDialog* dialog) {
    auto* files = static_cast<QFileDialog*>(dialog);
    // The folder is both opened and selected, so that accepting yields the folder itself.
    files->setDirectory(dir.path());
    files->selectFile(dir.path());
    dialog->accept();
  });
  // Canonical paths are compared because a temporary folder may be reached through a symbolic
  // link.
  EXPECT_EQ(QDir(ZoD4Ori::Rz3FolderDlg(nullptr, QStringLiteral("フォルダーを選択してください")))
                .canonicalPath(),
            QDir(dir.path()).canonicalPath());

  WhenModal([](QDialog* dialog) { dialog->reject(); });
  EXPECT_EQ(ZoD4Ori::Rz3FolderDlg(nullptr, QStringLiteral("x")), QString());
}

TEST(Rz3ChooseColor, ConfirmSetsColourAndCustomSlotsCancelChangesNothing) {
  ZoD4Ori::CustomColorBlock block{};
  // A colour value holds red in its lowest byte, then green, then blue: 0x00112233 is red 0x33,
  // green 0x22, blue 0x11.
  block[0] = 0x00112233;
  // Qt has sixteen custom colours, slots 0 to 15. This entry lies past them and must come through
  // unchanged.
  block[16] = 0x00ABCDEF;
  platform::ColorRef color = 0x000000FF;  // red
  QColor shown;
  WhenModal([&](QDialog* dialog) {
    auto* colors = static_cast<QColorDialog*>(dialog);
    shown = colors->currentColor();
    // Shows that the block was loaded into Qt's custom colours before the dialog opened.
    EXPECT_EQ(QColorDialog::customColor(0), QColor(0x33, 0x22, 0x11));
    // Qt keeps these slots for the whole process, not per dialog, so the edit must be copied back
    // into the block on confirm: red 1, green 2, blue 3 become 0x00030201.
    QColorDialog::setCustomColor(1, QColor(1, 2, 3));
    colors->setCurrentColor(QColor(0x10, 0x20, 0x30));
    dialog->accept();
  });
  EXPECT_NE(ZoD4Ori::Rz3ChooseColor(nullptr, color, block), 0);
  EXPECT_EQ(shown, QColor(255, 0, 0));
  EXPECT_EQ(color, 0x00302010u);
  EXPECT_EQ(block[1], 0x00030201u);
  EXPECT_EQ(block[16], 0x00ABCDEFu);

  const ZoD4Ori::CustomColorBlock before = block;
  WhenModal([](QDialog* dialog) {
    static_cast<QColorDialog*>(dialog)->setCurrentColor(Qt::blue);
    // Qt's own slot stays white after the cancel; the block must not pick it up.
    QColorDialog::setCustomColor(2, Qt::white);
    dialog->reject();
  });
  EXPECT_EQ(ZoD4Ori::Rz3ChooseColor(nullptr, color, block), 0);
  EXPECT_EQ(color, 0x00302010u);
  EXPECT_EQ(block, before);
}

// Opening the chooser and cancelling it, in a program of its own that then ends as the simulator
// does, leaves no configuration file of Qt's in the user's configuration folder.
TEST(Rz3ChooseColor, LeavesNoQtConfigurationFileBehind) {
  // The child process runs this same test and takes this branch, which only opens and cancels the
  // chooser.
  if (qEnvironmentVariableIsSet("SRM_CHOOSER_CHILD")) {
    ZoD4Ori::CustomColorBlock block{};
    block[3] = 0x00123456;
    platform::ColorRef color = 0;
    WhenModal([](QDialog* dialog) { dialog->reject(); });
    ZoD4Ori::Rz3ChooseColor(nullptr, color, block);
    return;
  }
  QTemporaryDir config;
  QProcess child;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // Both variables lead to the empty temporary folder, so any file found there afterwards was
  // written by the child.
  environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
  environment.insert(QStringLiteral("HOME"), config.path());
  environment.insert(QStringLiteral("SRM_CHOOSER_CHILD"), QStringLiteral("1"));
  child.setProcessEnvironment(environment);
  // The filter repeats this test's own name and must be changed along with it, or the child would
  // not run this branch.
  child.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_filter=Rz3ChooseColor.LeavesNoQtConfigurationFileBehind")});
  ASSERT_TRUE(child.waitForFinished(30000));
  ASSERT_EQ(child.exitCode(), 0) << child.readAllStandardOutput().toStdString();
  // Hidden files and subfolders are searched too, since configuration files often have a leading
  // dot or a folder of their own.
  QDirIterator files(config.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  QStringList written;
  while (files.hasNext()) written << files.next();
  EXPECT_TRUE(written.isEmpty()) << written.join(u' ').toStdString();
}

}  // namespace
