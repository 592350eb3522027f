// The control panel: route and section entry, "リセット", stepping and the late-night fare.
#pragma once

#include <QWidget>
#include <functional>

#include "fare/fare_ports.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace panel {

class ControlPanel : public QWidget, public fare::ControlPanelPort {
  Q_OBJECT
 public:
  explicit ControlPanel(QWidget* parent = nullptr);

  // What the buttons do; the simulator wires them to the fare operation.
  std::function<void(int frame)> onSetRoute;
  std::function<void(int direction)> onStepStop;
  std::function<void()> onQuit;

  bool LateNightFare() const;

  QString RouteEntryText(int frame) override;
  QString SectionEntryText(int frame) override;
  void EnableStepControls() override;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  QLineEdit* routeDisplay_;
  QLineEdit* sectionDisplay_;
  QPushButton* resetButton_;
  QPushButton* backButton_;
  QPushButton* forwardButton_;
  QCheckBox* lateNightFare_;
};

}  // namespace panel
