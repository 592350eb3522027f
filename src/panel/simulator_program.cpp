// Joining the simulator with its sounds, speech, options dialog and settings file.
#include "simulator_program.h"

#include <malloc.h>

#include <QFileInfo>
#include <QThreadPool>

#include "control_panel.h"
#include "panel_window.h"
#include "platform/event_clock.h"
#include "platform/key_value_file.h"

namespace panel {

SimulatorProgram::SimulatorProgram(const settings::SettingsLocation& location)
    : tapeSettings_(simulator_.options()),
      // Sounds on the system's audio output (silent without one) and the speech engine.
      sound_(ModelName(), tapeSettings_, platform::DefaultEventClock()),
      settings_(simulator_, location),
      keyValueFilePath_(platform::KeyValueFilePathBeside(settings::SettingsFileToRead(location))) {
  sound_.SetDialogOwner([this]() -> QWidget* { return &simulator_.controlPanel(); });
  JoinSoundServices(simulator_, sound_);
}

void JoinSoundServices(Simulator& simulator, SoundServices& sound) {
  simulator.SetSoundPlayer(&sound);
  simulator.SetTapeDeck(&sound);
  QObject::connect(&sound, &SoundServices::SpeechLost, &simulator.controlPanelLogic(),
                   &ControlPanelLogic::SpeechLost);
}

void SimulatorProgram::Start() {
  // Qt shares large fills and image conversions among pooled threads; one thread is enough for
  // the panel's sizes, and every further one keeps its stack and heap arena for the whole run.
  QThreadPool::globalInstance()->setMaxThreadCount(1);
  simulator_.Start();
  view_ = std::make_unique<PanelView>(simulator_.panelWindow(), simulator_.controlPanel(),
                                      keyValueFilePath_);
  view_->Restore();
  // What start-up built and dropped again (the font list, the settings text, the cells' first
  // images) goes back to the system rather than staying in the heap for the run.
  malloc_trim(0);
}

QString FirstStartSettingsFile(const settings::SettingsLocation& location,
                               const QString& samplesDir) {
  if (QFileInfo::exists(settings::SettingsFileToRead(location))) return QString();
  const QString samples = settings::SettingsFilePath(samplesDir, location.modelName);
  return QFileInfo(samples).isFile() ? samples : QString();
}

}  // namespace panel
