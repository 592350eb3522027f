// The font of a window's fixed texts: captions and digits that the face they are drawn in holds.
#pragma once

#include <QFont>
#include <QString>

namespace platform_ui {

// `faceName` at `pixelSize`, naming the installed faces the name stands for (a name no face
// carries is first looked up among all of them). No other face is looked up for missing
// characters and the texts are not shaped: each character is its face's glyph at its own
// advance. `strategy` adds to that, e.g. antialiasing.
QFont FixedTextFont(const QString& faceName, int pixelSize, bool bold,
                    QFont::StyleStrategy strategy = QFont::PreferDefault);

}  // namespace platform_ui
