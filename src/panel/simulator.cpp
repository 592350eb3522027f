// Wires the fare operation to the real panel, control panel, ticket host and message boxes.
#include "simulator.h"

#include <QApplication>
#include <QScreen>
#include <cstdlib>

#include "control_panel.h"
#include "controls/digit/m_degit.h"
#include "controls/stopname/chimei_ctl_a.h"
#include "panel_window.h"
#include "platform/message_box.h"
#include "sound_services.h"
#include "zod4ori/zod4ori.h"

namespace panel {

// The options' values, with the late-night box read live from the control panel.
class LiveFareSettings final : public fare::FixedFareSettings {
 public:
  explicit LiveFareSettings(const ControlPanel& controlPanel) : controlPanel_(controlPanel) {}
  bool LateNightFare() const override { return controlPanel_.LateNightFare(); }

 private:
  const ControlPanel& controlPanel_;
};

// The fare logic's view of the windows and services.
class Simulator::Ports final : public fare::PanelPort,
                               public fare::SoundPort,
                               public fare::TapePort,
                               public fare::TicketPort,
                               public fare::MessagePort {
 public:
  Ports(PanelWindow& panel, ControlPanel& controlPanel)
      : panel_(panel),
        controlPanel_(controlPanel),
        settings(controlPanel),
        sound(ModelName(), tapeSettings, platform::DefaultEventClock()) {
    sound.SetDialogOwner(&controlPanel);
  }

  void SetCellValue(int cell, const QVariant& value) override {
    panel_.Degit(cell)->SetValue(value);
  }
  void ResetCell(int cell, bool lit) override { panel_.Degit(cell)->ResetDegit(lit); }
  void SetChimei(const QString& name) override { panel_.ChimeiCtl()->SetChimei(name); }
  void ClearTicketPreview() override { ticketPreview_.fill(Qt::white); }
  void RepaintTicketPreview() override {}

  void SndPlay(const QString& file, const QString& alias, qint16 sync, qint16 wait) override {
    sound.SndPlay(file, alias, sync, wait);
  }
  void TapeLoad(const QString& folder, const QString& route) override {
    sound.TapeLoad(folder, route);
  }

  // The ticket is drawn into the preview picture this adapter owns.
  qint32 Rz4_DrawSeiriken(const QString& pluginPath, const QString& stopName,
                          const QString& dateText, const QString& timeText, qint32 route,
                          qint16 seiriNum, qint16 stopRow, qint16 companyIndex) override {
    return ZoD4Ori::Rz4_DrawSeiriken(pluginPath, ticketPreview_, stopName, dateText, timeText,
                                     route, seiriNum, stopRow, companyIndex);
  }

  void ShowMessage(const QString& text) override { platform::ShowMessage(&controlPanel_, text); }

 private:
  PanelWindow& panel_;
  ControlPanel& controlPanel_;
  QImage ticketPreview_{240, 320, QImage::Format_RGB32};

 public:
  LiveFareSettings settings;
  sound::FixedTapeSettings tapeSettings;
  SoundServices sound;
};

Simulator::Simulator()
    : panelWindow_(std::make_unique<PanelWindow>()),
      controlPanel_(std::make_unique<ControlPanel>()),
      ports_(std::make_unique<Ports>(*panelWindow_, *controlPanel_)) {
  fareOperation_ = std::make_unique<fare::FareOperation>(
      fare::FarePorts{*ports_, *controlPanel_, *ports_, *ports_, *ports_, *ports_, ports_->settings,
                      platform::DefaultEventClock()});
  controlPanel_->onSetRoute = [this](int frame) { fareOperation_->SetRoute(frame); };
  controlPanel_->onStepStop = [this](int direction) { fareOperation_->StepStop(direction); };
  controlPanel_->onQuit = [this] {
    stopname::ChimeiCtl_A& strip = *panelWindow_->ChimeiCtl();
    const bool scrolling = strip.IsScrolling();
    strip.SetChimei(QString());
    ports_->sound.SndCloseAll();
    ports_->sound.SpeechRelease();
    // The program ends at once: a scroll running inside a handler would hold the event loop.
    if (scrolling) std::_Exit(0);
    QCoreApplication::exit(0);
  };
  for (int cell = 1; cell <= PanelWindow::kCellCount; ++cell) {
    panelWindow_->Degit(cell)->ResetDegit(false);
  }
  ports_->sound.SpeechCheck();
}

Simulator::~Simulator() = default;

void Simulator::Show() {
  controlPanel_->show();
  controlPanel_->raise();
  panelWindow_->move(0, 0);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    const QRect frame = controlPanel_->frameGeometry();
    controlPanel_->move(area.right() - frame.width() + 1, area.bottom() - frame.height() + 1);
  }
  panelWindow_->show();
}

}  // namespace panel
