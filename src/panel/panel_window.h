// The fare panel window.
#pragma once

#include <QWidget>

namespace panel {

// The model name is the executable's base name; it titles the panel window.
QString ModelName();

class PanelWindow : public QWidget {
  Q_OBJECT
 public:
  explicit PanelWindow(QWidget* parent = nullptr);
};

}  // namespace panel
