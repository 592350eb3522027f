// The special-character table and the font modes of the strip.
#include "dot16_glyph.h"

#include <QList>
#include <utility>

#include "platform/cp932.h"

namespace stopname {

namespace {

// What a piece needs when set vertically: another character in its place, a shift on the canvas,
// or a mirrored drawing. Each kind selects one case of the switch in PlaceGlyph; a piece with no
// entry is drawn as it is.
enum class Special { LongMark, ShiftedInGothicMode, Turned, SmallStop };

struct SpecialChar {
  char16_t character;
  Special kind;
};

// Compared with the whole piece; the first match applies.
constexpr SpecialChar kSpecialChars[] = {
    {u'ー', Special::LongMark},
    {u'申', Special::ShiftedInGothicMode},
    {u'山', Special::ShiftedInGothicMode},
    {u'（', Special::Turned},
    {u'）', Special::Turned},
    {u'『', Special::Turned},
    {u'』', Special::Turned},
    {u'〔', Special::Turned},
    {u'〕', Special::Turned},
    {u'「', Special::Turned},
    {u'」', Special::Turned},
    {u'［', Special::Turned},
    {u'］', Special::Turned},
    {u'＜', Special::Turned},
    {u'＞', Special::Turned},
    {u'｛', Special::Turned},
    {u'｝', Special::Turned},
    {u'〈', Special::Turned},
    {u'〉', Special::Turned},
    {u'《', Special::Turned},
    {u'》', Special::Turned},
    {u'【', Special::Turned},
    {u'】', Special::Turned},
    {u'～', Special::Turned},
    {u'＝', Special::Turned},
    {u'→', Special::Turned},
    {u'←', Special::Turned},
    {u'⇒', Special::Turned},
    {u'⇔', Special::Turned},
    {u'－', Special::Turned},
    {u'。', Special::SmallStop},
    {u'、', Special::SmallStop},
};

// A character of its own, so the standing mark is drawn upright and needs no mirroring.
constexpr char16_t kStandingLongMark = u'丨';

// The code page 932 codes of the table and of the standing mark, encoded once.
struct EncodedSpecials {
  QList<std::pair<QByteArray, Special>> specials;
  QByteArray standingLongMark;
};

// The table is built on the first call and kept for the rest of the program, because the encoding
// runs at run time and cannot be part of the constexpr table. Callers may hold the reference.
const EncodedSpecials& Encoded() {
  static const EncodedSpecials encoded = [] {
    EncodedSpecials table;
    for (const SpecialChar& special : kSpecialChars) {
      table.specials.append({cp932::Encode(QString(QChar(special.character))), special.kind});
    }
    table.standingLongMark = cp932::Encode(QString(QChar(kStandingLongMark)));
    return table;
  }();
  return encoded;
}
// Moves "申" and "山" one canvas pixel right in the all-gothic mode.
constexpr qint32 kGothicShift = 1;
// Moves "。" and "、" from the lower left of their cell to the upper right.
constexpr qint32 kSmallStopX = 10;
// Added to the drawing position with kSmallStopX: a dot at (2, 13) of the cell lands at (12, 3).
constexpr qint32 kSmallStopY = -10;

constexpr qint16 kFirstKanjiCode = -30561;           // 0x889F
constexpr qint16 kFirstFullWidthAlnumCode = -32177;  // 0x824F, "０"
constexpr qint16 kLastFullWidthAlnumCode = -32102;   // 0x829A, "ｚ"

}  // namespace

QString GothicFaceName() { return QStringLiteral("ＭＳ ゴシック"); }
QString MinchoFaceName() { return QStringLiteral("ＭＳ 明朝"); }

QString FaceName(BitmapFace face) {
  return face == BitmapFace::Mincho ? MinchoFaceName() : GothicFaceName();
}

// A pair of half-width characters also has two bytes, but its first is no lead byte, so it matches
// no entry and passes through unchanged.
GlyphPlacement PlaceGlyph(const QByteArray& piece, qint16 fontMode) {
  GlyphPlacement placement{piece};
  // Every special character is one double-byte character, compared with the whole piece.
  if (piece.size() != 2) return placement;
  for (const auto& [bytes, kind] : Encoded().specials) {
    if (piece != bytes) continue;
    switch (kind) {
      case Special::LongMark:
        placement.bytes = Encoded().standingLongMark;
        break;
      case Special::ShiftedInGothicMode:
        // Mode 0 alone shifts. The gothic face that modes 2 and 3 can choose leaves these two
        // characters at offset 0.
        if (fontMode == 0) placement.offsetX = kGothicShift;
        break;
      case Special::Turned:
        placement.transposed = true;
        break;
      case Special::SmallStop:
        placement.offsetX = kSmallStopX;
        placement.offsetY = kSmallStopY;
        break;
    }
    // Ends the search; the breaks inside the switch leave only the switch.
    break;
  }
  return placement;
}

// The cast makes double-byte codes negative but keeps their order: 0x889F becomes -30561 and
// 0x824F becomes -32177. An empty piece gives 0.
qint16 ChimeiCharCode(const QByteArray& piece) {
  if (piece.isEmpty()) return 0;
  const auto lead = quint8(piece.at(0));
  if (cp932::IsLeadByte(lead) && piece.size() >= 2) {
    return static_cast<qint16>((lead << 8) | quint8(piece.at(1)));
  }
  return static_cast<qint16>(lead);
}

// Codes compare as signed numbers, so single bytes (0 to 255) lie above kFirstKanjiCode and take
// the kanji side: "A" is 65 and gets gothic in mode 2, mincho in mode 3. In mode 4, "０" (-32177)
// is gothic, while "あ" (0x82A0, -32096) is past the range and is mincho. Mode 0 and values outside
// 1 to 4 give gothic.
BitmapFace ChooseChimeiFace(qint16 fontMode, qint16 code) {
  switch (fontMode) {
    case 1:
      return BitmapFace::Mincho;
    case 2:
      return code >= kFirstKanjiCode ? BitmapFace::Gothic : BitmapFace::Mincho;
    case 3:
      return code >= kFirstKanjiCode ? BitmapFace::Mincho : BitmapFace::Gothic;
    case 4:
      return code >= kFirstFullWidthAlnumCode && code <= kLastFullWidthAlnumCode
                 ? BitmapFace::Gothic
                 : BitmapFace::Mincho;
    default:
      return BitmapFace::Gothic;
  }
}

}  // namespace stopname
