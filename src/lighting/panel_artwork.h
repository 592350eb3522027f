// The built-in panel picture: the front of a fare display drawn in code, the size of the panel
// window.
#pragma once

#include <QImage>

#include "platform/panel_units.h"

namespace lighting {

inline constexpr int kPanelWidth = platform::kPanelSize.width();
inline constexpr int kPanelHeight = platform::kPanelSize.height();

// Paints the housing, the dark face behind the fare cells and labels, the strip's bezel, the
// legend, screws, vents and the power lamp. The build paints it once, for the picture below; a
// zoomed panel paints it again `scale` times the size, every line and letter at the new size.
QImage DrawPanelArtwork(qreal scale = 1.0);

// That painting as the build made it, an opaque 32-bit image. Callers keep the image; it carries
// the text kArtworkKey, so that a zoomed panel knows it can paint it again.
QImage BuiltInPanelPicture();
inline constexpr char kArtworkKey[] = "SRM-84 artwork";

}  // namespace lighting
