// The simulator: both windows, the fare operation, the options, the backlight and the ports that
// join them; start-up and quit in their orders.
#pragma once

#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>

#include "control_panel_logic.h"
#include "fare/fare_operation.h"
#include "lighting/backlight.h"
#include "panel_ports.h"
#include "panel_setup.h"
#include "platform/event_clock.h"
#include "settings/options.h"

namespace ticket {
class TicketPreview;
}

namespace panel {

class PanelWindow;
class FrmCtl;

// How the simulator meets the user: the real program, or a run without a display for tools.
struct SimulatorMode {
  // Draw stop names without scrolling, collect message texts instead of showing boxes, answer
  // the quit question with `quitAnswer`, and end the program by returning instead of exiting.
  bool headless = false;
  bool quitAnswer = false;
  platform::EventClock* clock = nullptr;  // nullptr: the program's default clock
  // The live options, the options dialog's; nullptr: a record of the simulator's own, with every
  // setting at its start-up value (options() below).
  OptionsHolderPort* options = nullptr;
  // Without a display, long names scroll all the same, on the given clock (a recording).
  bool scrollWithoutDisplay = false;
};

// What the simulator tells listeners outside its windows, such as the outside control.
class SimulatorEvents : public QObject {
  Q_OBJECT
 signals:
  // A stop's fares are on the cells; its name is given to the strip right after.
  void stopShown(int row);
  // A message box is about to be shown (or, without a display, collected).
  void messageShown(const QString& text);
};

class Simulator {
 public:
  explicit Simulator(SimulatorMode mode = {});
  ~Simulator();

  // The panel window's load: cells blanked, panel defaults with SetProp (the control panel
  // created and opened), control panel shown at the bottom-right, the panel at the top-left and
  // shaped, then the settings file.
  void Start();

  PanelWindow& panelWindow() { return *panelWindow_; }
  FrmCtl& controlPanel();  // created by start-up's panel defaults, or on first use
  // The ticket preview on the control panel: Check4, the picture and the company list, and the
  // state saved as PreviewOpen.
  ticket::TicketPreview& ticketPreview();
  ControlPanelLogic& controlPanelLogic() { return *logic_; }
  fare::FareOperation& fareOperation() { return *fareOperation_; }
  lighting::Backlight& backlight() { return *backlight_; }
  // The simulator's own options record, the live one when no holder was given.
  settings::Options& options() { return ownOptions_.record; }
  // The panel as SetProp changes it; the options dialog's "OK" applies to it too.
  settings::PanelAppearancePort& panelAppearance();

  // SetProp with the live options and the backlight selected on the control panel.
  void SetProp();

  // The services that plug in from their own subsystems; until one is given, a route and a
  // step are silent, there is no speech, "設定..." shows nothing and no settings file is used.
  void SetSoundPlayer(SoundPlayerPort* sound);
  void SetTapeDeck(TapeDeckPort* tape);
  void SetOptionsDialog(OptionsDialogPort* dialog);
  void SetSettingsFile(SettingsFilePort* file);

  SimulatorEvents& events() { return events_; }

  // Texts of the message boxes shown in headless mode, in order.
  const QStringList& messages() const { return messages_; }
  // The text last given to the stop-name strip.
  QString ShownStopName() const;
  // True once the quit sequence has ended the program (headless).
  bool ended() const { return ended_; }

 private:
  class Ports;
  struct OwnOptions final : OptionsHolderPort {
    settings::Options record = settings::DefaultOptions(QDate::currentDate());
    const settings::Options& LiveOptions() const override { return record; }
    void ApplyPanelDefaults() override {
      record.SeiriNumAuto = settings::kCheckOn;
      record.SeiriNumColor = {0x00008000, 0x0000C000, 0x0000C000};
    }
  };

  const settings::Options& LiveOptions() const { return optionsHolder_->LiveOptions(); }

  SimulatorMode mode_;
  SimulatorEvents events_;
  OwnOptions ownOptions_;
  OptionsHolderPort* optionsHolder_;
  std::unique_ptr<PanelWindow> panelWindow_;
  std::unique_ptr<Ports> ports_;
  std::unique_ptr<lighting::Backlight> backlight_;
  std::unique_ptr<ControlPanelLogic> logic_;
  std::unique_ptr<settings::OptionsFareSettings> fareSettings_;
  std::unique_ptr<fare::FareOperation> fareOperation_;
  std::unique_ptr<PanelAppearance> appearance_;
  std::unique_ptr<FrmCtl> controlPanel_;
  std::unique_ptr<ticket::TicketPreview> ticketPreview_;
  QStringList messages_;
  bool ended_ = false;
};

}  // namespace panel
