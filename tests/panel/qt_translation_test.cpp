// Qt's Japanese translation: wanted for a Japanese or unset system language, and with it the
// quit question's buttons and the choosers read Japanese.
#include "panel/qt_translation.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>

namespace panel {
namespace {

TEST(QtTranslation, WantedForAJapaneseOrUnsetSystemLanguage) {
  struct Case {
    const char* name;
    QLocale locale;
    bool wanted;
  };
  // QLocale::c() is what Qt reports when the environment names no language, so it stands for the
  // unset case.
  const Case cases[] = {{"Japanese", QLocale(QLocale::Japanese, QLocale::Japan), true},
                        {"Unset", QLocale::c(), true},
                        {"English", QLocale(QLocale::English, QLocale::UnitedStates), false},
                        {"German", QLocale(QLocale::German, QLocale::Germany), false}};
  for (const Case& c : cases) {
    EXPECT_EQ(WantsJapaneseQtTexts(c.locale), c.wanted) << c.name;
  }
  // An unwanted language yields null, so this call leaves no translator behind to delete.
  EXPECT_EQ(InstallQtTranslation(*QCoreApplication::instance(), QLocale(QLocale::English)),
            nullptr);
}

TEST(QtTranslation, StandardButtonsAndChoosersReadJapanese) {
  QTranslator* translator = InstallQtTranslation(*QCoreApplication::instance(), QLocale::c());
  ASSERT_NE(translator, nullptr) << "Qt's Japanese translation (qtbase_ja) is not installed";
  {
    // Built after the translator is installed, because the standard button texts are looked up
    // when the buttons are created; the block destroys both dialogs before the translator goes.
    QMessageBox box(QMessageBox::Question, QStringLiteral("ソラミネの終了確認"),
                    QStringLiteral("ソラミネを終了しますか？"), QMessageBox::Yes | QMessageBox::No);
    // Only the start is compared, so a shortcut suffix such as "(&Y)" after the word does not
    // matter.
    EXPECT_TRUE(box.button(QMessageBox::Yes)->text().startsWith(QStringLiteral("はい")))
        << box.button(QMessageBox::Yes)->text().toStdString();
    EXPECT_TRUE(box.button(QMessageBox::No)->text().startsWith(QStringLiteral("いいえ")))
        << box.button(QMessageBox::No)->text().toStdString();
    QFileDialog chooser;
    // A native dialog would take its labels from the platform, not from Qt's translation.
    chooser.setOption(QFileDialog::DontUseNativeDialog);
    // Differing from the English default is enough; the exact Japanese wording is not pinned.
    EXPECT_NE(chooser.labelText(QFileDialog::Accept), QStringLiteral("&Open"));
    EXPECT_NE(chooser.labelText(QFileDialog::Reject), QStringLiteral("Cancel"));
  }
  delete translator;  // leaves the other tests in Qt's own English
  // Deleting a QTranslator also removes it from the application, so a new box must read English
  // again.
  QMessageBox box(QMessageBox::Question, QString(), QString(), QMessageBox::Yes);
  EXPECT_EQ(box.button(QMessageBox::Yes)->text(), QStringLiteral("&Yes"));
}

}  // namespace
}  // namespace panel
