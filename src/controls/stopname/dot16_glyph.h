// How one piece of a stop name becomes a 16-dot character: vertical forms, offsets and the face.
#pragma once

#include <QString>
#include <QtGlobal>

namespace stopname {

// The two faces of the strip, by the names the options and the canvas use.
QString GothicFaceName();  // "ＭＳ ゴシック"
QString MinchoFaceName();  // "ＭＳ 明朝"

// How a piece is drawn on the 16 × 16 canvas.
struct GlyphPlacement {
  QString text;        // the text to draw ("ー" becomes "丨")
  qint32 offsetX = 0;  // drawing position on the canvas
  qint32 offsetY = 0;
  bool transposed = false;  // mirrored about the top-left to bottom-right diagonal
};

// Vertical writing: long marks stand up, brackets and arrows turn, small stops move up right.
GlyphPlacement PlaceGlyph(const QString& piece, qint16 fontMode);

// The code page 932 code of the first character as a signed 16-bit number (double-byte codes are
// negative, single bytes 0 to 255, a character without a code page 932 form counts as "?").
qint16 ChimeiCharCode(const QString& text);

// The face of a character by the font mode (0..4) and its code.
QString ChooseChimeiFace(qint16 fontMode, qint16 code);

}  // namespace stopname
