// Start-up defaults of the panel and SetProp, the one place the options reach the panel's looks.
#include "panel_setup.h"

#include "controls/digit/m_degit.h"
#include "controls/stopname/chimei_ctl_a.h"
#include "panel_window.h"

namespace panel {

// Carries the options over to the panel's labels, digits, clock, strip and backlight. SetProp does
// this in one pass; SetPanelDefaults first puts the model's defaults on the options' holder and
// then reaches SetProp through the appearance port, so start-up takes the same path as a later
// change of options.
void ResetAllCells(PanelWindow& panel) {
  for (int cell = 1; cell <= PanelWindow::kCellCount; ++cell) panel.Degit(cell)->ResetDegit(false);
}

lighting::PanelPictureSettings PictureSettings(const settings::Options& options) {
  lighting::PanelPictureSettings picture;
  picture.assign = static_cast<int>(options.PanelAssign);
  for (size_t s = 0; s < lighting::kBacklightStates; ++s) {
    picture.source[s] = static_cast<int>(options.PanelSource[s]);
    picture.file[s] = options.PanelFile[s];
    picture.labelColor[s] = options.SeiriNumColor[s];
  }
  return picture;
}

void SetProp(const settings::Options& options, PanelWindow& panel, qint16 backlightSelection,
             BacklightPort& backlightAction) {
  // The labels in one change: visibility, captions, then the colour of the selected state
  // (black when none is selected).
  platform::ColorRef labelColor = 0;
  // Also guards the array index below: a negative selection cast to size_t would become a huge
  // index.
  if (backlightSelection >= 0 && backlightSelection < lighting::kBacklightStates) {
    labelColor = options.SeiriNumColor[size_t(backlightSelection)];
  }
  panel.ModifyLabels([&](lighting::SeiriLabelSet& labels) {
    // Labels are numbered from 1, so element 0 is not touched here.
    for (int i = 1; i <= lighting::kLabelCount; ++i) {
      // Any value other than kCheckOff shows the labels, whereas the strip's bold face below needs
      // exactly kCheckOn.
      labels[size_t(i)].visible = options.SeiriNumAuto != settings::kCheckOff;
    }
    lighting::SeirikenNumSet(labels, options.SeiriNumStyle, options.SeiriNumZero);
    lighting::SetLabelColor(labels, labelColor);
  });

  for (int cell = 1; cell <= PanelWindow::kCellCount; ++cell) {
    digit::M_Degit& degit = *panel.Degit(cell);
    degit.SetBackColor(options.DegitBackColor);
    degit.SetBaseForeColor(options.DegitUnlitColor);
    degit.SetDegitForeColor(options.DegitLitColor);
  }
  for (int index : {0, 1}) {
    ClockCell& clock = panel.TimeDegit(index);
    clock.BackColor = options.DegitBackColor;
    clock.BaseForeColor = options.DegitUnlitColor;
    clock.DegitForeColor = options.DegitLitColor;
  }

  stopname::ChimeiCtl_A& strip = *panel.ChimeiCtl();
  strip.SetBackColor(options.ChimeiBackColor);
  strip.SetForeColor(options.ChimeiForeColor);
  strip.SetFontMode(options.ChimeiFontMode);
  strip.SetFontBold(options.ChimeiFontBold == settings::kCheckOn);

  backlightAction.Option4_Click(settings::BacklightToApply(backlightSelection));
}

void SetPanelDefaults(OptionsHolderPort& options, PanelWindow& panel,
                      lighting::Backlight& backlight,
                      const std::function<settings::PanelAppearancePort&()>& appearance) {
  // Has to come before LiveOptions is read below, or SetProp would apply the options without this
  // model's defaults.
  options.ApplyPanelDefaults();
  // This model carries one picture: the three built-in states share it.
  panel.SetPanelPicture(backlight.imgRes[0]);
  // The states are filled before SetProp runs, because SetProp ends with the backlight action.
  backlight.imgRes[1] = backlight.imgRes[0];
  backlight.imgRes[2] = backlight.imgRes[0];
  appearance().SetProp(options.LiveOptions());
}

}  // namespace panel
