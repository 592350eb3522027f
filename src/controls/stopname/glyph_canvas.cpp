// Rendering one character on the 16 × 16 canvas with the bitmap faces and their outline fallback.
#include "glyph_canvas.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include "bitmap_faces.h"
#include "dot16_glyph.h"
#include "platform/cp932.h"

namespace stopname {

namespace {

constexpr int kFontPixels = 16;

QString OutlineFamily(BitmapFace face) {
  return face == BitmapFace::Mincho ? QStringLiteral("IPAMincho") : QStringLiteral("IPAGothic");
}

// Whether a single byte is a character of its own: ASCII or half-width katakana.
bool IsSingleByteCharacter(quint8 byte) { return byte < 0x80 || (byte >= 0xA1 && byte <= 0xDF); }

}  // namespace

GlyphCanvas::GlyphCanvas() : image_(kSize, kSize, QImage::Format_RGB32) { Clear(); }

QString GlyphCanvas::FontName() const { return FaceName(face_); }

void GlyphCanvas::Clear() {
  image_.fill(Qt::white);
  currentX_ = 0;
  currentY_ = 0;
}

void GlyphCanvas::SetCurrentPosition(int x, int y) {
  currentX_ = x;
  currentY_ = y;
}

void GlyphCanvas::Print(const QString& text) {
  for (qsizetype i = 0; i < text.size();) {
    const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    const QString character = text.mid(i, length);
    i += length;
    int advance = 0;
    if (cp932::CanEncode(character)) {
      advance = BitmapFaces::Instance().DrawCharacter(
          image_, face_, bold_, cp932::Encode(character), currentX_, currentY_);
    }
    if (advance == 0) advance = DrawOutlineCharacter(character, currentX_, currentY_);
    currentX_ += advance;
  }
}

void GlyphCanvas::PrintCp932(const QByteArray& bytes) {
  for (qsizetype i = 0; i < bytes.size();) {
    const auto lead = quint8(bytes.at(i));
    const qsizetype length = cp932::IsLeadByte(lead) && i + 1 < bytes.size() ? 2 : 1;
    const QByteArray character = bytes.mid(i, length);
    i += length;
    int advance = 0;
    if (length == 2 || IsSingleByteCharacter(lead)) {
      advance = BitmapFaces::Instance().DrawCharacter(image_, face_, bold_, character, currentX_,
                                                      currentY_);
    }
    if (advance != 0) {
      currentX_ += advance;
    } else {
      // What the bitmap faces cannot draw goes through the text path, which ends in the outline
      // face (a byte that is no character shows as the replacement character).
      Print(cp932::Decode(character));
    }
  }
}

int GlyphCanvas::DrawOutlineCharacter(const QString& character, int x, int top) {
  QFont font(OutlineFamily(face_));
  font.setPixelSize(kFontPixels);
  font.setBold(bold_);
  // Only exactly black pixels become dots, so the edges must not be smoothed.
  font.setStyleStrategy(QFont::NoAntialias);
  const QFontMetrics metrics(font);
  QPainter painter(&image_);
  painter.setRenderHint(QPainter::TextAntialiasing, false);
  painter.setFont(font);
  painter.setPen(Qt::black);
  painter.drawText(x, top + metrics.ascent(), character);
  return metrics.horizontalAdvance(character);
}

}  // namespace stopname
