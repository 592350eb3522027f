// The model's panel set-up and the panel's side of applying the options: ResetAllCells,
// SetPanelDefaults, and the panel window as the options' SetProp sees it.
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

// The panel window, its labels and the control panel's backlight as SetProp changes them.
class PanelAppearance final : public settings::PanelAppearancePort {
 public:
  PanelAppearance(PanelWindow& panel, std::function<qint16()> selectedBacklight,
                  BacklightPort& backlightAction)
      : panel_(panel),
        selectedBacklight_(std::move(selectedBacklight)),
        backlightAction_(backlightAction) {}

  void SetSeiriNumVisible(bool visible) override;
  void SeirikenNumSet(qint16 style, qint16 zero) override;
  void SetSeiriNumForeColor(settings::ColorRef color) override;
  void SetDegitColors(settings::ColorRef back, settings::ColorRef unlit,
                      settings::ColorRef lit) override;
  void SetChimeiColors(settings::ColorRef back, settings::ColorRef fore) override;
  void SetChimeiFont(qint16 fontMode, bool bold) override;
  qint16 SelectedBacklight() const override { return selectedBacklight_(); }
  void Option4_Click(qint16 state) override { backlightAction_.Option4_Click(state); }

 private:
  PanelWindow& panel_;
  std::function<qint16()> selectedBacklight_;
  BacklightPort& backlightAction_;
};

// This model's defaults on the options' holder (ticket numbers on, their three colours), the
// built-in picture in all three states, then SetProp. `appearance` is asked for once the
// control panel it reaches exists.
void SetPanelDefaults(OptionsHolderPort& options, PanelWindow& panel,
                      lighting::Backlight& backlight,
                      const std::function<settings::PanelAppearancePort&()>& appearance);

}  // namespace panel
