// The model's panel set-up and the application of the options to the panel: ResetAllCells,
// SetPanelDefaults and SetProp.
#pragma once

#include <functional>

#include "lighting/backlight.h"
#include "panel_ports.h"
#include "settings/options.h"
#include "settings/set_prop.h"

namespace panel {

class PanelWindow;

// Blanks fare cells 1 to 84 in order.
void ResetAllCells(PanelWindow& panel);

// The panel-picture settings of the options, as the backlight reads them.
lighting::PanelPictureSettings PictureSettings(const settings::Options& options);

// Labels' visibility, captions and colour, the digit colours of fare and clock cells, the strip's
// colours and face, then the backlight action for the state selected on the control panel.
void SetProp(const settings::Options& options, PanelWindow& panel, qint16 backlightSelection,
             BacklightPort& backlightAction);

// The panel as the options dialog and the settings file reach it.
class PanelAppearance final : public settings::PanelAppearancePort {
 public:
  PanelAppearance(PanelWindow& panel, std::function<qint16()> selectedBacklight,
                  BacklightPort& backlightAction)
      : panel_(panel),
        selectedBacklight_(std::move(selectedBacklight)),
        backlightAction_(backlightAction) {}

  void SetProp(const settings::Options& options) override {
    panel::SetProp(options, panel_, SelectedBacklight(), backlightAction_);
  }
  qint16 SelectedBacklight() const override { return selectedBacklight_(); }
  void Option4_Click(qint16 state) override { backlightAction_.Option4_Click(state); }

 private:
  PanelWindow& panel_;
  std::function<qint16()> selectedBacklight_;
  BacklightPort& backlightAction_;
};

// This model's defaults on the options' holder (ticket numbers on, their three colours), the
// built-in picture in all three states, then SetProp through `appearance`, asked for once the
// control panel it reaches exists.
void SetPanelDefaults(OptionsHolderPort& options, PanelWindow& panel,
                      lighting::Backlight& backlight,
                      const std::function<settings::PanelAppearancePort&()>& appearance);

}  // namespace panel
