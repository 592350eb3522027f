// The resource library's file, folder and colour dialogs, as Qt dialogs.
#include "zod4ori/rz3_dialogs.h"

#include <QColor>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QSettings>
#include <algorithm>

#include "platform/color_ref.h"

namespace ZoD4Ori {

namespace {

QColor ColorOf(platform::ColorRef colorRef) { return QColor(platform::RgbOfColorRef(colorRef)); }

platform::ColorRef BgrOf(const QColor& color) { return platform::ColorRefOfRgb(color.rgb()); }

// Qt's file and colour dialogs keep their state (custom colours, recent folders) in a
// configuration file of Qt's own, written when the program ends. The program keeps the custom
// colours in its settings file and nothing in Qt's: the user-scope files of Qt's settings point
// where no file can be made, so those dialogs keep their state for the run only.
void KeepNoQtConfigurationFile() {
  static const bool pointed = [] {
    for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
      QSettings::setPath(format, QSettings::UserScope, QStringLiteral("/dev/null"));
    }
    return true;
  }();
  Q_UNUSED(pointed);
}

}  // namespace

QStringList NameFiltersFromList(const QString& filter) {
  QStringList parts = filter.split(QChar(u'\0'));
  // The list ends in two NULs, so the split leaves empty pieces at the end.
  while (!parts.isEmpty() && parts.last().isEmpty()) parts.removeLast();
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    const QString& description = parts[i];
    QString patterns = parts[i + 1];
    patterns.replace(u';', u' ');
    const QString bracketed = u'(' + patterns + u')';
    filters << (description.endsWith(bracketed) ? description : description + u' ' + bracketed);
  }
  return filters;
}

QString Rz3FileDlg(QWidget* owner, qint32 /*flags*/, const QString& filter,
                   const QString& initialName, const QString& title) {
  KeepNoQtConfigurationFile();
  QFileDialog dialog(owner, title);
  dialog.setObjectName(QStringLiteral("Rz3FileDlg"));
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setNameFilters(NameFiltersFromList(filter));
  if (!initialName.isEmpty()) dialog.selectFile(initialName);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
  return QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
}

QString Rz3FolderDlg(QWidget* owner, const QString& prompt) {
  KeepNoQtConfigurationFile();
  QFileDialog dialog(owner, prompt);
  dialog.setObjectName(QStringLiteral("Rz3FolderDlg"));
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly, true);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
  return QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
}

qint32 Rz3ChooseColor(QWidget* owner, platform::ColorRef& color, CustomColorBlock& customColors) {
  KeepNoQtConfigurationFile();
  const int shown = std::min(QColorDialog::customCount(), kCustomColorSlots);
  for (int i = 0; i < shown; ++i) QColorDialog::setCustomColor(i, ColorOf(customColors[i]));
  QColorDialog dialog(ColorOf(color), owner);
  dialog.setObjectName(QStringLiteral("Rz3ChooseColor"));
  if (dialog.exec() != QDialog::Accepted) return 0;
  color = BgrOf(dialog.selectedColor());
  for (int i = 0; i < shown; ++i) customColors[i] = BgrOf(QColorDialog::customColor(i));
  return 1;
}

}  // namespace ZoD4Ori
