// The fare panel window.
#include "panel_window.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace panel {

QString ModelName() {
  return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

PanelWindow::PanelWindow(QWidget* parent) : QWidget(parent) {
  setWindowTitle(ModelName());
  resize(640, 240);
}

}  // namespace panel
