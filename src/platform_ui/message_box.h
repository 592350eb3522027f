// Message boxes of the program: a single OK button and the application title unless one is given.
#pragma once

#include <QMessageBox>
#include <QString>

namespace platform_ui {

// The title every message box carries when it gives none of its own.
QString ApplicationTitle();

void ShowMessage(QWidget* parent, const QString& text, QMessageBox::Icon icon = QMessageBox::NoIcon,
                 const QString& title = ApplicationTitle());

}  // namespace platform_ui
