// Qt's own texts, the standard buttons and the file, folder and colour choosers, in Japanese.
#pragma once

#include <QLocale>

class QCoreApplication;
class QTranslator;

namespace panel {

// A Japanese system language asks for them, and so does none (the C locale of an environment
// without a language setting); the program's own texts are Japanese either way.
bool WantsJapaneseQtTexts(const QLocale& system);

// Installs Qt's Japanese translation from Qt's translations folder when `system` asks for it.
// Returns the translator, owned by `app`, or nullptr when none is wanted or it is not installed.
QTranslator* InstallQtTranslation(QCoreApplication& app, const QLocale& system = QLocale::system());

}  // namespace panel
