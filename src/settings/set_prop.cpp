// SetProp: the panel's appearance from the options, in the order the panel expects it.
#include "settings/set_prop.h"

namespace settings {

ColorRef SeiriNumColorFor(const Options& options, qint16 selectedBacklight) {
  if (selectedBacklight < kBacklightOff || selectedBacklight > kBacklightOn2) return 0;
  return options.SeiriNumColor[static_cast<size_t>(selectedBacklight)];
}

qint16 BacklightToApply(qint16 selectedBacklight) {
  return selectedBacklight == kBacklightOff || selectedBacklight == kBacklightOn1
             ? selectedBacklight
             : static_cast<qint16>(kBacklightOn2);
}

void SetProp(const Options& options, PanelAppearancePort& panel) {
  panel.SetSeiriNumVisible(options.SeiriNumAuto != kCheckOff);
  panel.SeirikenNumSet(options.SeiriNumStyle, options.SeiriNumZero);
  panel.SetSeiriNumForeColor(SeiriNumColorFor(options, panel.SelectedBacklight()));
  panel.SetDegitColors(options.DegitBackColor, options.DegitUnlitColor, options.DegitLitColor);
  panel.SetChimeiColors(options.ChimeiBackColor, options.ChimeiForeColor);
  panel.SetChimeiFont(options.ChimeiFontMode, options.ChimeiFontBold == kCheckOn);
  panel.Option4_Click(BacklightToApply(panel.SelectedBacklight()));
}

}  // namespace settings
