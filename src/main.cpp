// The simulator's entry point: the panel window's load is the program's start.
#include <QApplication>

#include "controls/digit/m_degit.h"
#include "panel/app_icon.h"
#include "panel/control_panel.h"
#include "panel/panel_window.h"
#include "panel/settings_host.h"
#include "panel/simulator.h"
#include "panel/sound_services.h"
#include "platform/event_clock.h"
#include "zod4ori/zod4ori.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setWindowIcon(panel::ApplicationIcon());
  QGuiApplication::setDesktopFileName(QStringLiteral("srm-84"));
  // Closing the control panel asks first; the quit sequence ends the program itself.
  QApplication::setQuitOnLastWindowClosed(false);
  // Every digit cell opens the resource library's format dialog.
  digit::SetFormatDialog(&ZoD4Ori::Call_dlg100);

  panel::Simulator simulator;
  // Sounds on the system's audio output (silent without one) and the speech engine.
  panel::OptionsTapeSettings tapeSettings(simulator.options());
  panel::SoundServices sound(panel::ModelName(), tapeSettings, platform::DefaultEventClock());
  sound.SetDialogOwner([&simulator]() -> QWidget* { return &simulator.controlPanel(); });
  simulator.SetSoundPlayer(&sound);
  simulator.SetTapeDeck(&sound);
  // The options dialog and the settings file beside the program (or in the user's folder).
  panel::SettingsHost settings(simulator, settings::SettingsLocation::ForThisProgram());
  simulator.Start();
  return QApplication::exec();
}
