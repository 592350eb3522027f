// The backlight switch: choose the picture of the state, show it or its error, recolour labels.
#include "backlight.h"

#include "panel_picture.h"

namespace lighting {

void Backlight::Option4_Click(qint16 state) {
  if (state < 0 || state >= kBacklightStates) return;
  const size_t s = static_cast<size_t>(state);
  const PanelPictureSettings settings = settings_();
  const platform::ColorRef labelColor = settings.labelColor[s];

  const bool builtIn = settings.assign == 0 || (settings.assign == 1 && settings.source[s] == 0);
  if (builtIn) {
    target_.SetPanelPicture(imgRes[s]);
  } else if (settings.assign == 1 && settings.source[s] == 1 && FileExists(settings.file[s])) {
    const PictureLoad load = LoadPanelPicture(settings.file[s]);
    if (load.errorNumber == 0) {
      target_.SetPanelPicture(load.image);
    } else {
      target_.ShowPictureError(PictureErrorText(load.errorNumber));
    }
  }
  target_.SetLabelColor(labelColor);
}

}  // namespace lighting
