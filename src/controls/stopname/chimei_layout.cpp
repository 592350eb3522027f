// The layout table of the strip: how a name falls into pieces and where each piece goes.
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
// Four dots (two pixels each) of the 16-dot cell on either side of an 8-dot character.
constexpr qint32 kHalfWidthIndent = 8;

// The bytes of the character at `i`: two for a lead byte with its trail byte, else one.
qsizetype CharacterLength(const QByteArray& bytes, qsizetype i) {
  return cp932::IsLeadByte(quint8(bytes.at(i))) && i + 1 < bytes.size() ? 2 : 1;
}

}  // namespace

QString ChimeiPiece::Text() const { return cp932::Decode(bytes); }

QList<QByteArray> ChimeiPieceBytes(const QByteArray& bytes) {
  QList<QByteArray> pieces;
  for (qsizetype i = 0; i < bytes.size();) {
    const qsizetype length = CharacterLength(bytes, i);
    // Two half-width characters in a row share a piece; any other character has one of its own.
    if (length == 1 && i + 1 < bytes.size() && CharacterLength(bytes, i + 1) == 1) {
      pieces.append(bytes.mid(i, 2));
      i += 2;
    } else {
      pieces.append(bytes.mid(i, length));
      i += length;
    }
  }
  return pieces;
}

ChimeiLayout LayoutChimei(const QString& text, qint16 mode) {
  ChimeiLayout layout;
  const QByteArray bytes = cp932::Encode(text);
  layout.bytes = ZoD4Ori::LenB_ASCII(bytes);
  const QList<QByteArray> pieces = ChimeiPieceBytes(bytes);
  const auto pieceCount = qint32(pieces.size());

  LayoutRow row{0, kCellPitch};
  if (pieceCount < qint32(std::size(kLayoutByPieces))) {
    row = (pieceCount == 2 && mode == kCloserMode) ? kTwoPiecesCloser : kLayoutByPieces[pieceCount];
  }
  if (pieceCount >= kScrollingPieces) {
    layout.height = kCellPitch * pieceCount;
    layout.scrolls = true;
  }
  for (qint32 i = 0; i < pieceCount; ++i) {
    const QByteArray& piece = pieces[i];
    // A half-width character alone in its cell is eight dots wide: it is moved to the middle.
    const bool loneHalfWidth = piece.size() == 1;
    layout.pieces.append(
        {piece, kCellLeft + (loneHalfWidth ? kHalfWidthIndent : 0), row.firstRow + row.pitch * i});
  }
  return layout;
}

}  // namespace stopname
