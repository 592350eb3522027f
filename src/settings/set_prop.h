// Pushing the panel's appearance from the options to the panel window: labels, digit colours,
// stop-name strip and backlight.
#pragma once

#include "settings/options.h"

namespace settings {

// What the panel window and the control panel offer to the settings that change their look.
class PanelAppearancePort {
 public:
  virtual ~PanelAppearancePort() = default;
  // All 84 ticket-number labels at once.
  virtual void SetSeiriNumVisible(bool visible) = 0;
  // The labels' captions for a numbering style and the zero-fill box's state.
  virtual void SeirikenNumSet(qint16 style, qint16 zero) = 0;
  virtual void SetSeiriNumForeColor(ColorRef color) = 0;
  // Background, unlit and lit colours of the 84 fare cells and the two clock cells.
  virtual void SetDegitColors(ColorRef back, ColorRef unlit, ColorRef lit) = 0;
  virtual void SetChimeiColors(ColorRef back, ColorRef fore) = 0;
  virtual void SetChimeiFont(qint16 fontMode, bool bold) = 0;
  // The control panel's selected backlight state (0 OFF, 1 ON1, 2 ON2), −1 when none is.
  virtual qint16 SelectedBacklight() const = 0;
  // The control panel's backlight action for a state: panel picture and label colour.
  virtual void Option4_Click(qint16 state) = 0;
};

// The label colour for the selected backlight: that state's colour, black when none is selected.
ColorRef SeiriNumColorFor(const Options& options, qint16 selectedBacklight);

// The state whose backlight action runs: the selected one, ON2 when none is.
qint16 BacklightToApply(qint16 selectedBacklight);

void SetProp(const Options& options, PanelAppearancePort& panel);

}  // namespace settings
