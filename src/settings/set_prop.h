// What the options dialog asks of the panel: applying the options to its looks (SetProp) and the
// control panel's backlight selection and action.
#pragma once

#include "settings/options.h"

namespace settings {

class PanelAppearancePort {
 public:
  virtual ~PanelAppearancePort() = default;
  // Labels, digit colours, stop-name strip and backlight from the options, in the panel's order.
  virtual void SetProp(const Options& options) = 0;
  // The control panel's selected backlight state (0 OFF, 1 ON1, 2 ON2), −1 when none is.
  virtual qint16 SelectedBacklight() const = 0;
  // The control panel's backlight action for a state: panel picture and label colour.
  virtual void Option4_Click(qint16 state) = 0;
};

// The state whose backlight action runs: the selected one, ON2 when none is.
qint16 BacklightToApply(qint16 selectedBacklight);

}  // namespace settings
