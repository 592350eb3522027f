// The hidden 16 × 16 canvas on which one character is rendered and read back pixel by pixel.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include "bitmap_faces.h"

namespace stopname {

class GlyphCanvas {
 public:
  static constexpr int kSize = 16;

  GlyphCanvas();

  // White again, drawing position (0, 0).
  void Clear();
  // The gothic or the mincho faces; FontName is the face's name ("ＭＳ ゴシック", "ＭＳ 明朝").
  void SetFace(BitmapFace face) { face_ = face; }
  BitmapFace Face() const { return face_; }
  QString FontName() const;
  void SetFontBold(bool bold) { bold_ = bold; }
  bool FontBold() const { return bold_; }
  void SetCurrentPosition(int x, int y);

  // Draws `text` in black from the drawing position (the top-left of its character cells) and
  // moves the position on; what falls outside the canvas is lost. The 16-dot bitmap faces draw
  // what they have, an outline face at 16 pixels without smoothing draws the rest.
  void Print(const QString& text);
  // The same for a text already in code page 932, drawn from its bytes; only what the bitmap
  // faces lack (or bytes that are no character) is converted, for the outline face.
  void PrintCp932(const QByteArray& bytes);

  // The colour of one canvas pixel as 0x00RRGGBB.
  QRgb Point(int x, int y) const { return image_.pixel(x, y) & 0xFFFFFFu; }
  const QImage& image() const { return image_; }

 private:
  int DrawOutlineCharacter(const QString& character, int x, int top);

  QImage image_;
  BitmapFace face_ = BitmapFace::Gothic;
  bool bold_ = false;
  int currentX_ = 0;
  int currentY_ = 0;
};

}  // namespace stopname
