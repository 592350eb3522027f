// Start-up defaults of the panel, and the panel's side of SetProp.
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

void PanelAppearance::SetSeiriNumVisible(bool visible) {
  panel_.ModifyLabels([visible](lighting::SeiriLabelSet& labels) {
    for (int i = 1; i <= lighting::kLabelCount; ++i) labels[size_t(i)].visible = visible;
  });
}

void PanelAppearance::SeirikenNumSet(qint16 style, qint16 zero) {
  panel_.ModifyLabels([style, zero](lighting::SeiriLabelSet& labels) {
    lighting::SeirikenNumSet(labels, style, zero);
  });
}

void PanelAppearance::SetSeiriNumForeColor(settings::ColorRef color) {
  panel_.SetLabelColor(color);
}

void PanelAppearance::SetDegitColors(settings::ColorRef back, settings::ColorRef unlit,
                                     settings::ColorRef lit) {
  for (int cell = 1; cell <= PanelWindow::kCellCount; ++cell) {
    digit::M_Degit& degit = *panel_.Degit(cell);
    degit.SetBackColor(back);
    degit.SetBaseForeColor(unlit);
    degit.SetDegitForeColor(lit);
  }
  for (int index : {0, 1}) {
    ClockCell& clock = panel_.TimeDegit(index);
    clock.BackColor = back;
    clock.BaseForeColor = unlit;
    clock.DegitForeColor = lit;
  }
}

void PanelAppearance::SetChimeiColors(settings::ColorRef back, settings::ColorRef fore) {
  stopname::ChimeiCtl_A& strip = *panel_.ChimeiCtl();
  strip.SetBackColor(back);
  strip.SetForeColor(fore);
}

void PanelAppearance::SetChimeiFont(qint16 fontMode, bool bold) {
  stopname::ChimeiCtl_A& strip = *panel_.ChimeiCtl();
  strip.SetFontMode(fontMode);
  strip.SetFontBold(bold);
}

void SetPanelDefaults(OptionsHolderPort& options, PanelWindow& panel,
                      lighting::Backlight& backlight,
                      const std::function<settings::PanelAppearancePort&()>& appearance) {
  options.ApplyPanelDefaults();
  // This model carries one picture: the three built-in states share it.
  panel.SetPanelPicture(backlight.imgRes[0]);
  backlight.imgRes[1] = backlight.imgRes[0];
  backlight.imgRes[2] = backlight.imgRes[0];
  settings::SetProp(options.LiveOptions(), appearance());
}

}  // namespace panel
