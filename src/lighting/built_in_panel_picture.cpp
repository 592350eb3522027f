// The built-in panel picture from the runs the build made of its painting.
#include "panel_artwork.h"
#include "panel_artwork_runs.h"

namespace lighting {

QImage BuiltInPanelPicture() {
  QImage picture = DecodePixelRuns(kBuiltInPictureRuns, QSize(kPanelWidth, kPanelHeight));
  picture.setText(QString::fromLatin1(kArtworkKey), QStringLiteral("built-in"));
  return picture;
}

}  // namespace lighting
