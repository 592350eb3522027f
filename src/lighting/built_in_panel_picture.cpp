// The built-in panel picture from the runs the build made of its painting.
#include "panel_artwork.h"
#include "panel_artwork_runs.h"

namespace lighting {

QImage BuiltInPanelPicture() {
  return DecodePixelRuns(kBuiltInPictureRuns, QSize(kPanelWidth, kPanelHeight));
}

}  // namespace lighting
