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

QString OutlineFamily(bool mincho) {
  return mincho ? QStringLiteral("IPAMincho") : QStringLiteral("IPAGothic");
}

}  // namespace

GlyphCanvas::GlyphCanvas()
    : image_(kSize, kSize, QImage::Format_RGB32), fontName_(GothicFaceName()) {
  Clear();
}

void GlyphCanvas::Clear() {
  image_.fill(Qt::white);
  currentX_ = 0;
  currentY_ = 0;
}

void GlyphCanvas::SetFontName(const QString& name) { fontName_ = name; }

void GlyphCanvas::SetCurrentPosition(int x, int y) {
  currentX_ = x;
  currentY_ = y;
}

void GlyphCanvas::Print(const QString& text) {
  const bool mincho = fontName_ == MinchoFaceName();
  const BitmapFace face = mincho ? BitmapFace::Mincho : BitmapFace::Gothic;
  for (qsizetype i = 0; i < text.size();) {
    const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    const QString character = text.mid(i, length);
    i += length;
    int advance = 0;
    if (cp932::CanEncode(character)) {
      advance = BitmapFaces::Instance().DrawCharacter(image_, face, bold_, cp932::Encode(character),
                                                      currentX_, currentY_);
    }
    if (advance == 0) advance = DrawOutlineCharacter(character, currentX_, currentY_);
    currentX_ += advance;
  }
}

int GlyphCanvas::DrawOutlineCharacter(const QString& character, int x, int top) {
  QFont font(OutlineFamily(fontName_ == MinchoFaceName()));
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
