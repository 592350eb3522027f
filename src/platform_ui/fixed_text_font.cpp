// The font of fixed texts.
#include "platform_ui/fixed_text_font.h"

#include <QStringList>

namespace platform_ui {

// Builds a font from the substitutes registered for the face name, or from the name itself when
// there are none, and adds the no-merging and no-shaping flags to the caller's strategy.
QFont FixedTextFont(const QString& faceName, int pixelSize, bool bold,
                    QFont::StyleStrategy strategy) {
  QFont font(faceName);
  if (const QStringList installed = QFont::substitutes(faceName); !installed.isEmpty()) {
    font.setFamilies(installed);
  }
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  font.setStyleStrategy(
      QFont::StyleStrategy(strategy | QFont::NoFontMerging | QFont::PreferNoShaping));
  return font;
}

}  // namespace platform_ui
