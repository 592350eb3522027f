// Fuzz entry of the stop-name strip: layout and 16-dot drawing of any text.
#include <QByteArray>
#include <QString>

#include "controls/stopname/chimei_ctl_a.h"
#include "controls/stopname/chimei_layout.h"
#include "fuzz_entries.h"
#include "platform/cp932.h"

namespace fuzzing {

int StopNameEntry(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // First byte: bit 0 the closer two-piece mode, bits 1-3 the font mode, bit 4 bold, bit 5 the
  // text as code page 932 bytes (a name from a file) instead of UTF-8 (a name typed in).
  const std::uint8_t options = data[0];
  const qint16 mode = (options & 1) != 0 ? 2 : 0;
  const qint16 fontMode = qint16(((options >> 1) & 7) % 5);
  const bool bold = (options & 0x10) != 0;
  const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
  const QString text = (options & 0x20) != 0 ? cp932::Decode(bytes) : QString::fromUtf8(bytes);

  stopname::ChimeiCtl_A& strip =
      WidgetForTheRun<stopname::ChimeiCtl_A>([] { return new stopname::ChimeiCtl_A; });
  strip.SetMode(mode);
  strip.SetFontMode(fontMode);
  strip.SetFontBold(bold);

  const stopname::ChimeiLayout layout = strip.DrawChimei(text);
  if (text.isEmpty()) {
    FUZZ_CHECK(layout.pieces.isEmpty() && strip.DotsDrawn() == 0);
    return 0;
  }
  const QByteArray encoded = cp932::Encode(text);
  FUZZ_CHECK(layout.bytes == encoded.size());
  // The pieces are whole characters of the name, in order: one full-width character, two
  // half-width ones, or one half-width character alone.
  FUZZ_CHECK(layout.pieces.size() == stopname::ChimeiPieceBytes(encoded).size());
  FUZZ_CHECK(layout.scrolls == (layout.pieces.size() >= stopname::kScrollingPieces));
  FUZZ_CHECK(layout.height >= stopname::kStripHeight);
  QByteArray joined;
  for (const stopname::ChimeiPiece& piece : layout.pieces) {
    FUZZ_CHECK(piece.bytes.size() == 1 || piece.bytes.size() == 2);
    const bool fullWidth = cp932::IsLeadByte(quint8(piece.bytes[0]));
    FUZZ_CHECK(!fullWidth || piece.bytes.size() == 2);
    FUZZ_CHECK(piece.bytes.size() == 1 || fullWidth || !cp932::IsLeadByte(quint8(piece.bytes[1])));
    FUZZ_CHECK(!piece.Text().isEmpty());
    // Every piece lies in a cell of the strip, visible or reached by the scroll.
    FUZZ_CHECK(piece.y >= 0 && piece.y < layout.height);
    joined += piece.bytes;
  }
  FUZZ_CHECK(joined == encoded);
  // Every dot comes from one black pixel of a 16 × 16 canvas.
  FUZZ_CHECK(strip.DotsDrawn() <= 256 * layout.pieces.size());
  return 0;
}

}  // namespace fuzzing
