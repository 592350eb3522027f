// The whole program as it starts: the simulator's windows, its sounds and speech, the options
// dialog and the settings file, joined as the program runs them.
#pragma once

#include <memory>

#include "panel_view.h"
#include "settings/mdl_ini_io.h"
#include "settings_host.h"
#include "simulator.h"
#include "sound_services.h"

namespace panel {

class SimulatorProgram {
 public:
  // The settings file is looked for at `location`.
  explicit SimulatorProgram(const settings::SettingsLocation& location);

  // The panel window's load: settings, windows shown, sounds of start-up; then the panel's
  // saved zoom or full screen.
  void Start();
  // Start-up reads this settings file instead of the one at the location.
  void SetFileToLoad(const QString& path) { settings_.SetFileToLoad(path); }

  Simulator& simulator() { return simulator_; }
  PanelView& panelView() { return *view_; }

 private:
  Simulator simulator_;
  OptionsTapeSettings tapeSettings_;
  SoundServices sound_;
  SettingsHost settings_;
  QString keyValueFilePath_;
  std::unique_ptr<PanelView> view_;
};

// Gives the simulator `sound` as its sound player and tape deck, and lets the control panel show
// speech that is lost at its first use.
void JoinSoundServices(Simulator& simulator, SoundServices& sound);

// The installed samples' settings file in `samplesDir` while the user has no settings file at
// `location` yet, so that a first start shows the samples; empty otherwise.
QString FirstStartSettingsFile(const settings::SettingsLocation& location,
                               const QString& samplesDir);

}  // namespace panel
