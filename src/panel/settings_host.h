// The options dialog and the settings file joined to the simulator's windows: "設定...", start-up's
// LoadIni, the quit sequence's SaveIni, and the windows' state the file keeps.
#pragma once

#include <QString>
#include <memory>

#include "panel_ports.h"
#include "settings/frm_option.h"
#include "settings/mdl_ini_io.h"
#include "ticket/plugin_page_binding.h"

namespace panel {

class Simulator;

class SettingsHost final : public OptionsDialogPort,
                           public SettingsFilePort,
                           public settings::PanelAppearancePort,
                           public settings::IniWindowsPort {
 public:
  // Plugs the options dialog and the settings file into `simulator`; the dialog itself is built
  // when "設定..." first shows it.
  // `showMessage` shows the file's messages; without it they go to message boxes.
  SettingsHost(Simulator& simulator, settings::SettingsLocation location,
               std::function<void(const QString&)> showMessage = {});
  ~SettingsHost() override;

  // The options dialog, built when it is first needed.
  settings::FrmOption& dialog();
  settings::MdlIniIo& file() { return *file_; }
  // Start-up reads this file instead of the program's own (a tool's --settings).
  void SetFileToLoad(const QString& path) { fileToLoad_ = path; }

  // OptionsDialogPort, SettingsFilePort
  void ShowOptionsDialog() override;
  void LoadIni() override;
  void SaveIni() override;

  // settings::PanelAppearancePort
  void SetProp(const settings::Options& options) override;
  qint16 SelectedBacklight() const override;
  void Option4_Click(qint16 state) override;

  // settings::IniWindowsPort
  settings::CellFormatEntry CellFormat(int cell) const override;
  void LoadCell(int cell, const settings::CellFormatEntry& format, settings::ColorRef back,
                settings::ColorRef unlit, settings::ColorRef lit) override;
  void SetClockColors(settings::ColorRef back, settings::ColorRef unlit,
                      settings::ColorRef lit) override;
  void SetChimeiColors(settings::ColorRef back, settings::ColorRef fore) override;
  QPoint ControlPanelPosition() const override;
  void MoveControlPanel(const QPoint& topLeft) override;
  qint16 ScrollSpeedBar() const override;
  void SetScrollSpeedBar(qint16 value) override;
  qint16 ScrollWaitBar() const override;
  void SetScrollWaitBar(qint16 value) override;
  qint16 CtlEntryMode() const override;
  void SetCtlEntryMode(qint16 mode) override;
  qint16 PreviewOpen() const override;
  void SetPreviewOpen(qint16 state) override;
  qint16 LateNightFare() const override;
  void SetLateNightFare(qint16 state) override;
  void EntryFrameDoubleClick(qint16 frame) override;
  QPoint PanelPosition() const override;
  void MovePanel(const QPoint& topLeft) override;
  void OptionsRestored(const settings::Options& options) override;

 private:
  // Page 5's plugin, date and clear handlers, on the dialog's own controls.
  ticket::PluginPageBinding& PluginPage();

  Simulator& sim_;
  settings::CustColorBlock custColors_{};
  std::unique_ptr<settings::FrmOption> dialog_;
  std::unique_ptr<settings::MdlIniIo> file_;
  std::unique_ptr<ticket::PluginPageBinding> pluginPage_;
  QString fileToLoad_;
  bool pluginLoadedBeforeDialog_ = false;
};

}  // namespace panel
