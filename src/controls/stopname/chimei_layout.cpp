// The layout table of the strip: where each two-byte piece of a name goes.
#include "chimei_layout.h"

#include <iterator>

#include "platform/cp932.h"
#include "platform/zod4ori_text.h"

namespace stopname {

namespace {

struct LayoutRow {
  qint32 firstRow;
  qint32 pitch;
};

// By the number of whole pieces: one centred, two to six spread over the 192 rows.
constexpr LayoutRow kLayoutByPieces[] = {
    {0, 0}, {80, 0}, {32, 96}, {16, 64}, {8, 48}, {4, 38}, {0, 32},
};
constexpr LayoutRow kTwoPiecesCloser = {48, 64};  // mode 2
constexpr qint16 kCloserMode = 2;

}  // namespace

QString ChimeiPiece::Text() const { return cp932::Decode(bytes); }

ChimeiLayout LayoutChimei(const QString& text, qint16 mode) {
  ChimeiLayout layout;
  const QByteArray bytes = cp932::Encode(text);
  layout.bytes = ZoD4Ori::LenB_ASCII(bytes);
  const qint32 wholePieces = layout.bytes / 2;

  LayoutRow row{0, kCellPitch};
  if (wholePieces < qint32(std::size(kLayoutByPieces))) {
    row =
        (wholePieces == 2 && mode == kCloserMode) ? kTwoPiecesCloser : kLayoutByPieces[wholePieces];
  }
  if (wholePieces >= kScrollingPieces) {
    layout.height = kCellPitch * wholePieces;
    layout.scrolls = true;
  }

  // Piece i holds bytes 2i − 1 and 2i; with an odd count the last piece is its last byte alone.
  for (qint32 i = 1; 2 * i - 1 <= layout.bytes; ++i) {
    layout.pieces.append(
        {ZoD4Ori::MidB_ASCII(bytes, 2 * i - 1, 2), kCellLeft, row.firstRow + row.pitch * (i - 1)});
  }
  return layout;
}

}  // namespace stopname
