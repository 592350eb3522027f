// The settings host: the options dialog's live settings mirrored into the simulator, and the
// windows' state read and set for the settings file.
#include "settings_host.h"

#include <QPushButton>
#include <QWindow>

#include "control_panel.h"
#include "controls/digit/m_degit.h"
#include "controls/stopname/chimei_ctl_a.h"
#include "panel_window.h"
#include "simulator.h"
#include "ticket/ticket_preview.h"
#include "window_placement.h"

namespace panel {

SettingsHost::SettingsHost(Simulator& simulator, settings::SettingsLocation location,
                           std::function<void(const QString&)> showMessage)
    : sim_(simulator) {
  file_ = std::make_unique<settings::MdlIniIo>(
      std::move(location), sim_.options(), custColors_,
      settings::IniPorts{.windows = *this, .appearance = *this}, std::move(showMessage));
  sim_.SetOptionsDialog(this);
  sim_.SetSettingsFile(this);
}

SettingsHost::~SettingsHost() {
  sim_.SetOptionsDialog(nullptr);
  sim_.SetSettingsFile(nullptr);
}

settings::FrmOption& SettingsHost::dialog() {
  // Built when it is first shown: nothing at start-up needs its controls.
  if (!dialog_) {
    dialog_ = std::make_unique<settings::FrmOption>();
    // A title and a close box only: minimised alone it would take its owner with it.
    dialog_->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowCloseButtonHint);
    // The simulator's record is the one live copy; the dialog shows it and "OK" writes it.
    dialog_->BindRecord(sim_.options(), custColors_);
    dialog_->SetOptionInfo(sim_.options());
    dialog_->SetPanel(this);
    // The plugin loaded at start-up went into the preview only; its page shows it now.
    if (pluginLoadedBeforeDialog_) PluginPage().page().ShowOnPage(sim_.options().SeiriPlgFile);
  }
  return *dialog_;
}

ticket::PluginPageBinding& SettingsHost::PluginPage() {
  // Made on first use: it needs the control panel's preview, which start-up creates.
  if (!pluginPage_) {
    dialog();
    const settings::TicketPageWidgets page = dialog_->TicketPage();
    settings::FrmOption* dialog = dialog_.get();
    pluginPage_ = std::make_unique<ticket::PluginPageBinding>(
        ticket::PluginPageWidgets{.optionsWindow = dialog,
                                  .txtSeiriPlgDir = page.txtSeiriPlgDir,
                                  .List1 = page.List1,
                                  .txtPlginComment = page.txtPlginComment,
                                  .Command1 = page.Command1,
                                  .Command7 = page.Command7,
                                  .Command11 = page.Command11},
        *sim_.ticketPreview().Pane());
    QObject::connect(pluginPage_.get(), &ticket::PluginPageBinding::FixedDateChosen, dialog,
                     &settings::FrmOption::SetSeiriFixedDate);
  }
  return *pluginPage_;
}

void SettingsHost::ShowOptionsDialog() {
  dialog();
  PluginPage();
  // Kept above the control panel that opens it, and so without a taskbar entry of its own.
  dialog_->winId();
  if (QWindow* owner = sim_.controlPanel().windowHandle(); owner && dialog_->windowHandle()) {
    dialog_->windowHandle()->setTransientParent(owner);
  }
  dialog_->ShowModal();
}

void SettingsHost::LoadIni() {
  if (fileToLoad_.isEmpty()) {
    file_->LoadIni();
  } else {
    file_->LoadIniFile(fileToLoad_);
  }
}

void SettingsHost::SaveIni() { file_->SaveIni(); }

void SettingsHost::OptionsRestored(const settings::Options& options) {
  // The saved plugin is loaded. The restored picture settings reach the panel once, with the
  // load's last step (SetProp): applied here as well, a picture that cannot be read said so twice.
  if (dialog_) {
    dialog_->SetOptionInfo(options);
    PluginPage().SetPlgin(options.SeiriPlgFile);
    return;
  }
  ticket_plugin::PlgInfo info{};
  pluginLoadedBeforeDialog_ =
      ticket::LoadPluginIntoPreview(options.SeiriPlgFile, *sim_.ticketPreview().Pane(), info) == 2;
}

void SettingsHost::SetProp(const settings::Options& options) {
  sim_.options() = options;
  sim_.SetProp();
}

qint16 SettingsHost::SelectedBacklight() const {
  return sim_.controlPanelLogic().state().backlight;
}

void SettingsHost::Option4_Click(qint16 state) { sim_.backlight().Option4_Click(state); }

settings::CellFormatEntry SettingsHost::CellFormat(int cell) const {
  const digit::M_Degit& degit = *sim_.panelWindow().Degit(cell);
  return {degit.Shift(), degit.ZeroMode(), degit.FillZero()};
}

void SettingsHost::LoadCell(int cell, const settings::CellFormatEntry& format,
                            settings::ColorRef back, settings::ColorRef unlit,
                            settings::ColorRef lit) {
  digit::M_Degit& degit = *sim_.panelWindow().Degit(cell);
  degit.SetZeroMode(format.ZeroMode);
  degit.SetShift(format.Shift);
  degit.SetFillZero(format.FillZero);
  degit.SetBackColor(back);
  degit.SetBaseForeColor(unlit);
  degit.SetDegitForeColor(lit);
  degit.SetValue(QStringLiteral(" "));
}

void SettingsHost::SetClockColors(settings::ColorRef back, settings::ColorRef unlit,
                                  settings::ColorRef lit) {
  for (int index : {0, 1}) {
    ClockCell& clock = sim_.panelWindow().TimeDegit(index);
    clock.BackColor = static_cast<qint32>(back.value());
    clock.BaseForeColor = static_cast<qint32>(unlit.value());
    clock.DegitForeColor = static_cast<qint32>(lit.value());
  }
}

void SettingsHost::SetChimeiColors(settings::ColorRef back, settings::ColorRef fore) {
  stopname::ChimeiCtl_A& strip = *sim_.panelWindow().ChimeiCtl();
  strip.SetBackColor(back);
  strip.SetForeColor(fore);
}

// The windows' positions are their frames' corners, read and set alike.
QPoint SettingsHost::ControlPanelPosition() const { return FrameCorner(sim_.controlPanel()); }
void SettingsHost::MoveControlPanel(const QPoint& topLeft) {
  PlaceFrame(sim_.controlPanel(), topLeft);
}

qint16 SettingsHost::ScrollSpeedBar() const {
  return static_cast<qint16>(sim_.controlPanelLogic().state().speed);
}
void SettingsHost::SetScrollSpeedBar(qint16 value) { sim_.controlPanelLogic().SetSpeedBar(value); }
qint16 SettingsHost::ScrollWaitBar() const {
  return static_cast<qint16>(sim_.controlPanelLogic().state().interval);
}
void SettingsHost::SetScrollWaitBar(qint16 value) {
  sim_.controlPanelLogic().SetIntervalBar(value);
}

qint16 SettingsHost::CtlEntryMode() const { return sim_.controlPanelLogic().state().CtlEntryMode; }
void SettingsHost::SetCtlEntryMode(qint16 mode) {
  sim_.controlPanelLogic().RestoreCtlEntryMode(mode);
}
void SettingsHost::EntryFrameDoubleClick(qint16 frame) {
  sim_.controlPanelLogic().SetCtlEntry(frame);
}

qint16 SettingsHost::PreviewOpen() const {
  return sim_.ticketPreview().PreviewOpen() ? settings::kCheckOn : settings::kCheckOff;
}
void SettingsHost::SetPreviewOpen(qint16 state) {
  sim_.ticketPreview().SetPreviewOpen(state == settings::kCheckOn);
}

qint16 SettingsHost::LateNightFare() const {
  return sim_.controlPanelLogic().state().lateNightFare ? settings::kCheckOn : settings::kCheckOff;
}
void SettingsHost::SetLateNightFare(qint16 state) {
  sim_.controlPanelLogic().SetLateNightFare(state == settings::kCheckOn);
}

QPoint SettingsHost::PanelPosition() const { return FrameCorner(sim_.panelWindow()); }
void SettingsHost::MovePanel(const QPoint& topLeft) { PlaceFrame(sim_.panelWindow(), topLeft); }

}  // namespace panel
