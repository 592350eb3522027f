// The 84 ticket-number labels as data: caption, face, colour and visibility of each, the
// twelve numbering styles (SeirikenNumSet) and the faces that stand in for the named ones.
#pragma once

#include <QString>
#include <array>

#include "platform/color_ref.h"
#include "platform/panel_units.h"

namespace lighting {

inline constexpr int kLabelCount = platform::kFareCellCount;
// The face names the labels carry; InstallLabelFaces maps them onto installed faces.
inline const QString kSeiriDigitFace = QStringLiteral("ヨルナギ数字平体");
inline const QString kSeiriWordFace = QStringLiteral("ＭＳ Ｐゴシック");
// 12.75 point at 96 dots per inch.
inline constexpr int kSeiriFontPixelSize = 17;

// One label lblSeiriNum(i): what the panel window draws above fare cell i.
struct SeiriLabel {
  QString caption;
  QString faceName = kSeiriDigitFace;  // size and weight are the same for every label
  platform::ColorRef color = 0;
  bool visible = true;
};

// lblSeiriNum(0) to lblSeiriNum(84); element 0 is the hidden template no operation shows.
using SeiriLabelSet = std::array<SeiriLabel, kLabelCount + 1>;

// n as a label shows it: two digits at least with zero fill, then every character full-width.
QString SeiriNumberText(int number, bool zeroFill);

// The word label 1 shows instead of a number in styles 2 to 11; empty for the others.
QString NoTicketWord(int style);

// Rewrites the captions for `style` (0 to 11) and the face of label 1; a style outside the list
// gives label 1 the word face and an empty caption and numbers nothing.
void SeirikenNumSet(SeiriLabelSet& labels, qint16 style, qint16 zeroFill);

// Every label's colour, as the backlight sets it.
void SetLabelColor(SeiriLabelSet& labels, platform::ColorRef colorRef);

// Makes the two face names resolve to installed faces (once per process): the bold numeric
// display face stands in for the digit face, IPA P Gothic for the word face.
void InstallLabelFaces();

}  // namespace lighting
