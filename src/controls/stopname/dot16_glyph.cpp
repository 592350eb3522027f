// The special-character table and the font modes of the strip.
#include "dot16_glyph.h"

#include "platform/cp932.h"

namespace stopname {

namespace {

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

constexpr char16_t kStandingLongMark = u'丨';
// Moves "申" and "山" one canvas pixel right in the all-gothic mode.
constexpr qint32 kGothicShift = 1;
// Moves "。" and "、" from the lower left of their cell to the upper right.
constexpr qint32 kSmallStopX = 10;
constexpr qint32 kSmallStopY = -10;

constexpr qint16 kFirstKanjiCode = -30561;           // 0x889F
constexpr qint16 kFirstFullWidthAlnumCode = -32177;  // 0x824F, "０"
constexpr qint16 kLastFullWidthAlnumCode = -32102;   // 0x829A, "ｚ"

}  // namespace

QString GothicFaceName() { return QStringLiteral("ＭＳ ゴシック"); }
QString MinchoFaceName() { return QStringLiteral("ＭＳ 明朝"); }

GlyphPlacement PlaceGlyph(const QString& piece, qint16 fontMode) {
  GlyphPlacement placement{piece};
  if (piece.size() != 1) return placement;
  for (const SpecialChar& special : kSpecialChars) {
    if (piece.at(0) != QChar(special.character)) continue;
    switch (special.kind) {
      case Special::LongMark:
        placement.text = QString(QChar(kStandingLongMark));
        break;
      case Special::ShiftedInGothicMode:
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
    break;
  }
  return placement;
}

qint16 ChimeiCharCode(const QString& text) {
  if (text.isEmpty()) return 0;
  const qsizetype length = text.at(0).isHighSurrogate() && text.size() > 1 ? 2 : 1;
  const QByteArray bytes = cp932::Encode(text.left(length));
  if (bytes.size() >= 2) {
    return static_cast<qint16>((quint8(bytes.at(0)) << 8) | quint8(bytes.at(1)));
  }
  return bytes.isEmpty() ? qint16(0) : static_cast<qint16>(quint8(bytes.at(0)));
}

QString ChooseChimeiFace(qint16 fontMode, qint16 code) {
  switch (fontMode) {
    case 1:
      return MinchoFaceName();
    case 2:
      return code >= kFirstKanjiCode ? GothicFaceName() : MinchoFaceName();
    case 3:
      return code >= kFirstKanjiCode ? MinchoFaceName() : GothicFaceName();
    case 4:
      return code >= kFirstFullWidthAlnumCode && code <= kLastFullWidthAlnumCode ? GothicFaceName()
                                                                                 : MinchoFaceName();
    default:
      return GothicFaceName();
  }
}

}  // namespace stopname
