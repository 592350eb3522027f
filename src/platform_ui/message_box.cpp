// Modal message boxes with one OK button.
#include "platform_ui/message_box.h"

namespace platform_ui {

QString ApplicationTitle() { return QStringLiteral("ソラミネ"); }

void ShowMessage(QWidget* parent, const QString& text, QMessageBox::Icon icon,
                 const QString& title) {
  QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
  box.exec();
}

}  // namespace platform_ui
