// The model's panel set-up and the application of the options to the panel: ResetAllCells,
// SetPanelDefaults and SetProp.
#pragma once

#include <functional>

#include "lighting/backlight.h"
#include "panel_ports.h"
#include "settings/options.h"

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

// Ticket numbers on with this model's colours, the built-in picture in all three states, then
// SetProp. `backlightSelection` is asked once the control panel exists.
void SetPanelDefaults(settings::Options& options, PanelWindow& panel,
                      lighting::Backlight& backlight,
                      const std::function<qint16()>& backlightSelection,
                      BacklightPort& backlightAction);

}  // namespace panel
