// Loading Qt's Japanese translation at start.
#include "qt_translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace panel {

bool WantsJapaneseQtTexts(const QLocale& system) {
  return system.language() == QLocale::Japanese || system.language() == QLocale::C;
}

QTranslator* InstallQtTranslation(QCoreApplication& app, const QLocale& system) {
  if (!WantsJapaneseQtTexts(system)) return nullptr;
  auto* translator = new QTranslator(&app);
  // The locale is fixed rather than taken from `system`, so the C locale also gets Japanese;
  // installing is tried only after a successful load.
  if (!translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"),
                        QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
      !QCoreApplication::installTranslator(translator)) {
    // Parented to `app`, the unused translator would otherwise stay until the application object
    // is destroyed.
    delete translator;
    return nullptr;
  }
  return translator;
}

}  // namespace panel
