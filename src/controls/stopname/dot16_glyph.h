// How one piece of a stop name becomes a 16-dot character: vertical forms, offsets and the face.
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include "bitmap_faces.h"

namespace stopname {

// The two faces of the strip, by the names the options and the canvas use.
QString GothicFaceName();  // "ＭＳ ゴシック"
QString MinchoFaceName();  // "ＭＳ 明朝"
QString FaceName(BitmapFace face);

// How a piece is drawn on the 16 × 16 canvas.
struct GlyphPlacement {
  QByteArray bytes;    // the code page 932 text to draw ("ー" becomes "丨")
  qint32 offsetX = 0;  // drawing position on the canvas
  qint32 offsetY = 0;
  bool transposed = false;  // mirrored about the top-left to bottom-right diagonal
};

// Vertical writing of a piece given in code page 932: long marks stand up, brackets and arrows
// turn, small stops move up right.
GlyphPlacement PlaceGlyph(const QByteArray& piece, qint16 fontMode);

// The code of the first character of a code page 932 text as a signed 16-bit number (double-byte
// codes are negative, single bytes 0 to 255).
qint16 ChimeiCharCode(const QByteArray& piece);

// The face of a character by the font mode (0..4) and its code.
BitmapFace ChooseChimeiFace(qint16 fontMode, qint16 code);

}  // namespace stopname
