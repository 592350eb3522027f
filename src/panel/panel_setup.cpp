// Start-up defaults of the panel and SetProp, the one place the options reach the panel's looks.
#include "panel_setup.h"

#include "controls/digit/m_degit.h"
#include "controls/stopname/chimei_ctl_a.h"
#include "panel_window.h"

namespace panel {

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
  // Labels first, in one change: visibility, captions, then the colour of the selected state.
  quint32 labelColor = 0;
  if (backlightSelection >= 0 && backlightSelection < lighting::kBacklightStates) {
    labelColor = options.SeiriNumColor[size_t(backlightSelection)];
  }
  panel.ModifyLabels([&](lighting::SeiriLabelSet& labels) {
    for (int i = 1; i <= lighting::kLabelCount; ++i) {
      labels[size_t(i)].visible = options.SeiriNumAuto != 0;
    }
    lighting::SeirikenNumSet(labels, options.SeiriNumStyle, options.SeiriNumZero);
    lighting::SetLabelColor(labels, labelColor);
  });

  const auto back = static_cast<qint32>(options.DegitBackColor);
  const auto unlit = static_cast<qint32>(options.DegitUnlitColor);
  const auto lit = static_cast<qint32>(options.DegitLitColor);
  for (int cell = 1; cell <= PanelWindow::kCellCount; ++cell) {
    digit::M_Degit& degit = *panel.Degit(cell);
    degit.SetBackColor(back);
    degit.SetBaseForeColor(unlit);
    degit.SetDegitForeColor(lit);
  }
  for (int index : {0, 1}) {
    ClockCell& clock = panel.TimeDegit(index);
    clock.BackColor = back;
    clock.BaseForeColor = unlit;
    clock.DegitForeColor = lit;
  }

  stopname::ChimeiCtl_A& strip = *panel.ChimeiCtl();
  strip.SetBackColor(options.ChimeiBackColor);
  strip.SetForeColor(options.ChimeiForeColor);
  strip.SetFontMode(options.ChimeiFontMode);
  strip.SetFontBold(options.ChimeiFontBold == 1);

  backlightAction.Option4_Click(backlightSelection);
}

void SetPanelDefaults(settings::Options& options, PanelWindow& panel,
                      lighting::Backlight& backlight,
                      const std::function<qint16()>& backlightSelection,
                      BacklightPort& backlightAction) {
  options.SeiriNumAuto = settings::kCheckOn;
  options.SeiriNumColor = {0x00008000, 0x0000C000, 0x0000C000};
  // This model carries one picture: the three built-in states share it.
  panel.SetPanelPicture(backlight.imgRes[0]);
  backlight.imgRes[1] = backlight.imgRes[0];
  backlight.imgRes[2] = backlight.imgRes[0];
  SetProp(options, panel, backlightSelection(), backlightAction);
}

}  // namespace panel
