// Joining the simulator with its sounds, speech, options dialog and settings file.
#include "simulator_program.h"

#include "control_panel.h"
#include "panel_window.h"
#include "platform/event_clock.h"

namespace panel {

SimulatorProgram::SimulatorProgram(const settings::SettingsLocation& location)
    : tapeSettings_(simulator_.options()),
      // Sounds on the system's audio output (silent without one) and the speech engine.
      sound_(ModelName(), tapeSettings_, platform::DefaultEventClock()),
      settings_(simulator_, location) {
  sound_.SetDialogOwner([this]() -> QWidget* { return &simulator_.controlPanel(); });
  simulator_.SetSoundPlayer(&sound_);
  simulator_.SetTapeDeck(&sound_);
}

}  // namespace panel
