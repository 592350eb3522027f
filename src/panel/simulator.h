// The simulator: the windows, the fare operation and the adapters that join them.
#pragma once

#include <QImage>
#include <memory>

#include "fare/fare_operation.h"
#include "fare/fare_settings.h"
#include "platform/event_clock.h"

namespace panel {

class PanelWindow;
class ControlPanel;

class Simulator {
 public:
  Simulator();
  ~Simulator();

  // Start-up: the control panel at the screen's bottom right, the panel at its top left.
  void Show();

  PanelWindow& panelWindow() { return *panelWindow_; }
  ControlPanel& controlPanel() { return *controlPanel_; }
  fare::FareOperation& fareOperation() { return *fareOperation_; }

 private:
  class Ports;

  std::unique_ptr<PanelWindow> panelWindow_;
  std::unique_ptr<ControlPanel> controlPanel_;
  std::unique_ptr<Ports> ports_;
  std::unique_ptr<fare::FareOperation> fareOperation_;
};

}  // namespace panel
