// Wires the fare operation and the control panel's logic to the real windows, the backlight,
// the ticket host, message boxes and the services that plug in from their own subsystems.
#include "simulator.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <cstdio>
#include <cstdlib>

#include "control_panel.h"
#include "controls/digit/m_degit.h"
#include "controls/stopname/chimei_ctl_a.h"
#include "lighting/panel_artwork.h"
#include "panel_setup.h"
#include "panel_window.h"
#include "platform_ui/message_box.h"
#include "ticket/ticket_preview.h"
#include "window_placement.h"
#include "zod4ori/ticket_host.h"
#include "zod4ori/zod4ori.h"
#include "zod4ori/zod4ori_dlg110.h"

namespace panel {

class Simulator::Ports final : public fare::PanelPort,
                               public fare::TicketPort,
                               public fare::MessagePort,
                               public ScrollPort,
                               public SoundPlayerPort,
                               public TapeDeckPort,
                               public BacklightPort,
                               public OptionsDialogPort,
                               public SettingsFilePort,
                               public KeySoundSettings,
                               public ControlPanelHost,
                               public lighting::BacklightTarget {
 public:
  explicit Ports(Simulator& simulator) : sim_(simulator) {}

  SoundPlayerPort* sound = nullptr;
  TapeDeckPort* tape = nullptr;
  OptionsDialogPort* optionsDialog = nullptr;
  SettingsFilePort* settingsFile = nullptr;

  // fare::PanelPort
  void SetCellValue(int cell, const QVariant& value) override {
    sim_.panelWindow_->Degit(cell)->SetValue(value);
  }
  void ResetCell(int cell, bool lit) override { sim_.panelWindow_->Degit(cell)->ResetDegit(lit); }
  void SetChimei(const QString& name) override {
    stopname::ChimeiCtl_A& strip = *sim_.panelWindow_->ChimeiCtl();
    // Noted before the strip runs its event passes: a newer name shown inside them is the one
    // that stays, and this call must not put its own back afterwards.
    shownName = name;
    sim_.panelWindow_->SetShownStopName(name);
    // Without a display a long name is drawn at the top of its scroll and left there.
    if (sim_.mode_.headless && !sim_.mode_.scrollWithoutDisplay) {
      strip.DrawChimei(name);
    } else {
      strip.SetChimei(name);
    }
  }
  // The ticket preview lives on the control panel, which exists before any stop is shown.
  void ClearTicketPreview() override { sim_.ticketPreview().ClearTicketPreview(); }
  void RepaintTicketPreview() override { sim_.ticketPreview().RepaintTicketPreview(); }

  // The ticket is drawn into the preview picture of the control panel.
  qint32 Rz4_DrawSeiriken(const QString& pluginPath, const QString& stopName,
                          const QString& dateText, const QString& timeText, qint32 route,
                          qint16 seiriNum, qint16 stopRow, qint16 companyIndex) override {
    return ZoD4Ori::Rz4_DrawSeiriken(pluginPath, sim_.ticketPreview().Surface(), stopName, dateText,
                                     timeText, route, seiriNum, stopRow, companyIndex);
  }

  void ShowMessage(const QString& text) override {
    emit sim_.events_.messageShown(text);
    if (sim_.mode_.headless) {
      sim_.messages_ << text;
    } else {
      platform_ui::ShowMessage(&sim_.controlPanel(), text);
    }
  }

  // ScrollPort
  void SetSpeed(qint16 speed) override { sim_.panelWindow_->ChimeiCtl()->SetSpeed(speed); }
  void SetScrollStartWait(qint32 ms) override {
    sim_.panelWindow_->ChimeiCtl()->SetScrollStartWait(ms);
  }

  // SoundPlayerPort
  void SndPlay(const QString& file, const QString& alias, qint16 sync, qint16 wait) override {
    if (sound != nullptr) sound->SndPlay(file, alias, sync, wait);
  }
  void SndCloseAll() override {
    if (sound != nullptr) sound->SndCloseAll();
  }

  // TapeDeckPort: without a speech engine the tape group reads "音合使用不可".
  bool SpeechCheck() override { return tape != nullptr && tape->SpeechCheck(); }
  void SpeechRelease() override {
    if (tape != nullptr) tape->SpeechRelease();
  }
  bool TapeLoad(const QString& folder, const QString& route) override {
    return tape != nullptr && tape->TapeLoad(folder, route);
  }
  void TapeNext() override {
    if (tape != nullptr) tape->TapeNext();
  }
  void TapeBack() override {
    if (tape != nullptr) tape->TapeBack();
  }
  void TapeStop() override {
    if (tape != nullptr) tape->TapeStop();
  }
  void TapeAdjust() override {
    if (tape != nullptr) tape->TapeAdjust();
  }
  qint32 TapePos() const override { return tape != nullptr ? tape->TapePos() : 0; }
  qint16 TapeStepFlag(qint32 index) const override {
    return tape != nullptr ? tape->TapeStepFlag(index) : qint16(0);
  }

  // BacklightPort
  void Option4_Click(qint16 state) override { sim_.backlight_->Option4_Click(state); }

  // lighting::BacklightTarget: the panel window's picture and labels; its error in a box with the
  // stop icon titled "エラー", or collected without a display.
  void SetPanelPicture(const QImage& picture) override {
    sim_.panelWindow_->SetPanelPicture(picture);
  }
  void SetLabelColor(platform::ColorRef colorRef) override {
    sim_.panelWindow_->SetLabelColor(colorRef);
  }
  void ShowPictureError(const QString& text) override {
    if (sim_.mode_.headless) {
      sim_.messages_ << text;
    } else {
      platform_ui::ShowMessage(sim_.panelWindow_.get(), text, QMessageBox::Critical,
                               QStringLiteral("エラー"));
    }
  }

  // OptionsDialogPort, SettingsFilePort
  void ShowOptionsDialog() override {
    if (optionsDialog != nullptr) optionsDialog->ShowOptionsDialog();
  }
  void LoadIni() override {
    if (settingsFile != nullptr) settingsFile->LoadIni();
  }
  void SaveIni() override {
    if (settingsFile != nullptr) settingsFile->SaveIni();
  }

  // KeySoundSettings
  QString ResetSound() const override { return sim_.LiveOptions().ResetSound; }
  QString RouteSetSound() const override { return sim_.LiveOptions().RouteSetSound; }

  // ControlPanelHost
  void SetPanelWindowEnabled(bool enabled) override { sim_.panelWindow_->setEnabled(enabled); }
  void SetControlPanelEnabled(bool enabled) override { sim_.controlPanel().setEnabled(enabled); }
  void SetPanelTitle(const QString& title) override { sim_.panelWindow_->setWindowTitle(title); }
  void ShowVersionBox(const QString& text) override {
    if (sim_.mode_.headless) {
      sim_.messages_ << text;
    } else {
      ZoD4Ori::Call_dlg110(&sim_.controlPanel(), 1, text);
    }
  }
  bool AskQuit() override {
    if (sim_.mode_.headless) return sim_.mode_.quitAnswer;
    return QMessageBox::question(&sim_.controlPanel(), QStringLiteral("ソラミネの終了確認"),
                                 QStringLiteral("ソラミネを終了しますか？"),
                                 QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::Yes) == QMessageBox::Yes;
  }
  void EndProgram() override {
    sim_.ended_ = true;
    if (sim_.mode_.headless) return;
    // The settings are written. The quit may have been asked inside the lamp test's pause, a
    // scroll, a synchronous sound or a modal box, and returning to any of them would go on
    // unseen (a scroll that nothing ends), so the process ends here without unwinding them.
    std::fflush(nullptr);
    std::_Exit(0);
  }

  QString shownName;  // the text last given to the strip

 private:
  Simulator& sim_;
};

Simulator::Simulator(SimulatorMode mode)
    : mode_(mode),
      optionsHolder_(mode.options != nullptr ? mode.options : &ownOptions_),
      panelWindow_(std::make_unique<PanelWindow>()),
      ports_(std::make_unique<Ports>(*this)) {
  backlight_ = std::make_unique<lighting::Backlight>(
      *ports_, [this] { return PictureSettings(LiveOptions()); });
  backlight_->imgRes[0] = lighting::BuiltInPanelPicture();
  logic_ = std::make_unique<ControlPanelLogic>(ControlPanelPorts{.panel = *ports_,
                                                                 .scroll = *ports_,
                                                                 .sound = *ports_,
                                                                 .tape = *ports_,
                                                                 .backlight = *ports_,
                                                                 .options = *ports_,
                                                                 .settingsFile = *ports_,
                                                                 .settings = *ports_,
                                                                 .host = *ports_});
  fareSettings_ = std::make_unique<settings::OptionsFareSettings>(
      LiveOptions(), [this] { return logic_->state().lateNightFare; },
      [this] { return int(ticketPreview().SelectedCompanyIndex()); });
  platform::EventClock& clock =
      mode_.clock != nullptr ? *mode_.clock : platform::DefaultEventClock();
  fareOperation_ = std::make_unique<fare::FareOperation>(fare::FarePorts{.panel = *ports_,
                                                                         .controlPanel = *logic_,
                                                                         .sound = *ports_,
                                                                         .tape = *logic_,
                                                                         .ticket = *ports_,
                                                                         .messages = *ports_,
                                                                         .settings = *fareSettings_,
                                                                         .clock = clock});
  logic_->SetFareOperation(fareOperation_.get());
  QObject::connect(fareOperation_.get(), &fare::FareOperation::StopShown, &events_,
                   &SimulatorEvents::stopShown);
  appearance_ = std::make_unique<PanelAppearance>(
      *panelWindow_, [this] { return logic_->state().backlight; }, *ports_);
  if (mode_.clock != nullptr) panelWindow_->ChimeiCtl()->SetEventClock(mode_.clock);

  // Closing the panel window is quitting, as closing the control panel is.
  QObject::connect(panelWindow_.get(), &PanelWindow::CloseRequested, panelWindow_.get(),
                   [this] { logic_->RequestQuit(); });
  // The control panel is off while the cell format dialog is open.
  QObject::connect(panelWindow_.get(), &PanelWindow::FormatDialogShown, panelWindow_.get(),
                   [this](bool shown) { controlPanel().setEnabled(!shown); });
}

Simulator::~Simulator() = default;

FrmCtl& Simulator::controlPanel() {
  if (!controlPanel_) {
    // Created hidden; its opening steps run before it is first shown.
    controlPanel_ = std::make_unique<FrmCtl>(*logic_);
    ticketPreview_ = std::make_unique<ticket::TicketPreview>(*controlPanel_);
    controlPanel_->MountTicketPreview(ticketPreview_->Check4(), ticketPreview_->Pane());
    // The pane's label reads like the control panel's other labels on its black ground.
    ticketPreview_->Pane()->setStyleSheet(
        QStringLiteral("QLabel { color: white; background: transparent; }"));
    controlPanel_->Open(ModelName());
  }
  return *controlPanel_;
}

ticket::TicketPreview& Simulator::ticketPreview() {
  controlPanel();
  return *ticketPreview_;
}

settings::PanelAppearancePort& Simulator::panelAppearance() {
  controlPanel();  // the backlight selection lives there
  return *appearance_;
}

void Simulator::SetProp() { panelAppearance().SetProp(LiveOptions()); }

QString Simulator::ShownStopName() const { return ports_->shownName; }

void Simulator::SetSoundPlayer(SoundPlayerPort* sound) { ports_->sound = sound; }
void Simulator::SetTapeDeck(TapeDeckPort* tape) { ports_->tape = tape; }
void Simulator::SetOptionsDialog(OptionsDialogPort* dialog) { ports_->optionsDialog = dialog; }
void Simulator::SetSettingsFile(SettingsFilePort* file) { ports_->settingsFile = file; }

void Simulator::Start() {
  ResetAllCells(*panelWindow_);
  // Applying the options touches the backlight buttons, so the control panel comes to be here.
  SetPanelDefaults(*optionsHolder_, *panelWindow_, *backlight_,
                   [this]() -> settings::PanelAppearancePort& { return panelAppearance(); });
  FrmCtl& ctl = controlPanel();
  if (!mode_.headless) {
    // Drawn once start-up has restored its state, as after a load that paints nothing midway:
    // the entry frame that the settings send behind is then never drawn.
    ctl.setUpdatesEnabled(false);
    ctl.show();
    ctl.raise();
    // The frame's size is known once the window manager has framed the window.
    WaitUntilFramed(ctl);
  }
  panelWindow_->move(0, 0);
  if (const QScreen* screen = QGuiApplication::primaryScreen(); screen && !mode_.headless) {
    const QRect area = screen->availableGeometry();
    const QSize frame = ctl.frameGeometry().size();
    PlaceFrame(ctl, area.bottomRight() - QPoint(frame.width() - 1, frame.height() - 1));
  }
  panelWindow_->ShapeWindow();
  panelWindow_->update();
  ports_->LoadIni();
  // The entry frame the settings leave in front shows; the control panel was built with both held.
  ctl.HoldEntryFrames(false);
  if (!mode_.headless) {
    ctl.setUpdatesEnabled(true);
    panelWindow_->show();
  }
}

}  // namespace panel
