// The 16-dot bitmap faces of the strip, read by file through FreeType and addressed by JIS code.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QtGlobal>
#include <memory>

struct FT_FaceRec_;

namespace stopname {

enum class BitmapFace { Gothic, Mincho };

// The JIS X 0208 code of a double-byte code page 932 character, or 0 outside JIS X 0208
// (the user-defined area and the IBM rows).
quint16 JisCodeOfCp932(quint8 lead, quint8 trail);

class BitmapFaces {
 public:
  // Each face is opened once, when a character first needs it; a missing file leaves its face
  // empty.
  static BitmapFaces& Instance();

  // Where Debian's xfonts-shinonome puts the faces.
  static QString DefaultFontFolder();
  // The folder the faces are read from; setting another one reopens them from there, so that
  // another distribution or a test can point elsewhere.
  QString FontFolder() const { return fontFolder_; }
  void SetFontFolder(const QString& folder);

  // Draws the character `cp932Char` (one or two bytes) in black with its character cell's
  // top-left at (x, top) of `canvas`, clipped to the canvas; the pen advance, or 0 when the
  // face lacks the character (nothing drawn). Single bytes use the 8 × 16 half-width face.
  int DrawCharacter(QImage& canvas, BitmapFace face, bool bold, const QByteArray& cp932Char, int x,
                    int top);

  ~BitmapFaces();
  BitmapFaces(const BitmapFaces&) = delete;
  BitmapFaces& operator=(const BitmapFaces&) = delete;

 private:
  BitmapFaces();
  // Face `index` of the six, opened at its first use.
  FT_FaceRec_* Face(int index);
  void Close();

  struct Faces;
  std::unique_ptr<Faces> faces_;
  QString fontFolder_;
};

}  // namespace stopname
