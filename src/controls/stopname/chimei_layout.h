// The layout of a stop name into pieces of whole characters and their rows on the strip.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include "platform/panel_units.h"

namespace stopname {

// The strip's width and the height of its window area, in pixels.
inline constexpr qint32 kStripWidth = platform::kStripRect.width();
inline constexpr qint32 kStripHeight = 192;
// Rows per cell of a tall strip; a cell's dots cover 31 × 31 pixels from its top-left.
inline constexpr qint32 kCellPitch = 32;
// Every piece starts two pixels from the strip's left edge.
inline constexpr qint32 kCellLeft = 2;
// From this many pieces on, the strip grows and scrolls.
inline constexpr qint32 kScrollingPieces = 7;

struct ChimeiPiece {
  // Code page 932: one full-width character, two half-width characters, or one half-width
  // character without a half-width partner (drawn in the middle of its cell).
  QByteArray bytes;
  qint32 x = 0;
  qint32 y = 0;

  // The piece as text, for showing it.
  QString Text() const;
};

struct ChimeiLayout {
  qint32 bytes = 0;  // length of the code page 932 form
  QList<ChimeiPiece> pieces;
  qint32 height = kStripHeight;  // of the strip
  bool scrolls = false;
};

// The pieces of a code page 932 text, in order: each full-width character alone, half-width
// characters two by two, and a half-width character before a full-width one (or the end) alone.
QList<QByteArray> ChimeiPieceBytes(const QByteArray& bytes);

// Lays out `text` by its number of pieces, so every character lands in a cell of the strip;
// `mode` 2 sets two pieces closer.
ChimeiLayout LayoutChimei(const QString& text, qint16 mode);

}  // namespace stopname
