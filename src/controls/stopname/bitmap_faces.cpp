// FreeType access to the 16-dot faces of xfonts-shinonome (gothic, mincho, bold, half-width).
#include "bitmap_faces.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <zlib.h>

#include <QFile>
#include <array>

namespace stopname {

namespace {

enum FaceIndex { kGothic, kGothicBold, kMincho, kMinchoBold, kHalf, kHalfBold, kFaceCount };

constexpr std::array<const char*, kFaceCount> kFaceFiles = {
    "shnmk16.pcf.gz",     "shnmk16b.pcf.gz",  "shnmk16min.pcf.gz",
    "shnmk16minb.pcf.gz", "shnm8x16r.pcf.gz", "shnm8x16rb.pcf.gz",
};

constexpr quint32 kBlack = 0xFF000000u;

// FreeType would inflate a compressed face again from its start for every glyph it seeks back
// to, so each face is inflated into memory once.
QByteArray ReadCompressedFile(const QByteArray& path) {
  gzFile file = gzopen(path.constData(), "rb");
  if (file == nullptr) return {};
  QByteArray contents;
  char buffer[64 * 1024];
  int read = 0;
  while ((read = gzread(file, buffer, sizeof buffer)) > 0) contents.append(buffer, read);
  const bool failed = read < 0;
  gzclose(file);
  return failed ? QByteArray() : contents;
}

}  // namespace

quint16 JisCodeOfCp932(quint8 lead, quint8 trail) {
  int row = 0;
  if (lead >= 0x81 && lead <= 0x9F) {
    row = (lead - 0x81) * 2 + 1;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    row = (lead - 0xE0) * 2 + 63;
  } else {
    return 0;
  }
  int cell = 0;
  if (trail >= 0x40 && trail <= 0x7E) {
    cell = trail - 0x3F;
  } else if (trail >= 0x80 && trail <= 0x9E) {
    cell = trail - 0x40;
  } else if (trail >= 0x9F && trail <= 0xFC) {
    row += 1;
    cell = trail - 0x9E;
  } else {
    return 0;
  }
  if (row > 94) return 0;
  return static_cast<quint16>(((0x20 + row) << 8) | (0x20 + cell));
}

struct BitmapFaces::Faces {
  FT_Library library = nullptr;
  std::array<QByteArray, kFaceCount> files;  // FreeType reads the faces from these
  std::array<FT_Face, kFaceCount> faces{};
  std::array<bool, kFaceCount> opened{};  // tried already, whether or not the face was there
};

BitmapFaces& BitmapFaces::Instance() {
  static BitmapFaces instance;
  return instance;
}

// Fontconfig hides bitmap faces on Debian, so they are opened by file.
QString BitmapFaces::DefaultFontFolder() { return QStringLiteral("/usr/share/fonts/X11/misc"); }

BitmapFaces::BitmapFaces() : faces_(std::make_unique<Faces>()), fontFolder_(DefaultFontFolder()) {}

void BitmapFaces::SetFontFolder(const QString& folder) {
  if (folder == fontFolder_) return;
  Close();
  fontFolder_ = folder;
}

// Each face is read when a character first needs it: a panel that shows only gothic names never
// holds the mincho and bold faces in memory.
FT_FaceRec_* BitmapFaces::Face(int index) {
  const std::size_t i = std::size_t(index);
  if (faces_->opened[i]) return faces_->faces[i];
  faces_->opened[i] = true;
  if (faces_->library == nullptr && FT_Init_FreeType(&faces_->library) != 0) {
    faces_->library = nullptr;
    return nullptr;
  }
  QByteArray& file = faces_->files[i];
  file = ReadCompressedFile(QFile::encodeName(fontFolder_) + '/' + kFaceFiles[i]);
  FT_Face face = nullptr;
  if (file.isEmpty() ||
      FT_New_Memory_Face(faces_->library, reinterpret_cast<const FT_Byte*>(file.constData()),
                         FT_Long(file.size()), 0, &face) != 0) {
    file.clear();
    return nullptr;
  }
  // The one charmap (raw JIS codes) is not active by itself, and the strike must be chosen.
  if (face->num_charmaps < 1 || FT_Set_Charmap(face, face->charmaps[0]) != 0 ||
      face->num_fixed_sizes < 1 || FT_Select_Size(face, 0) != 0) {
    FT_Done_Face(face);
    file.clear();
    return nullptr;
  }
  faces_->faces[i] = face;
  return face;
}

void BitmapFaces::Close() {
  for (FT_Face& face : faces_->faces) {
    if (face != nullptr) FT_Done_Face(face);
    face = nullptr;
  }
  if (faces_->library != nullptr) FT_Done_FreeType(faces_->library);
  faces_->library = nullptr;
  for (QByteArray& file : faces_->files) file.clear();
  faces_->opened = {};
}

BitmapFaces::~BitmapFaces() { Close(); }

int BitmapFaces::DrawCharacter(QImage& canvas, BitmapFace face, bool bold,
                               const QByteArray& cp932Char, int x, int top) {
  FaceIndex index;
  FT_ULong code = 0;
  if (cp932Char.size() == 2) {
    code = JisCodeOfCp932(quint8(cp932Char.at(0)), quint8(cp932Char.at(1)));
    if (face == BitmapFace::Mincho) {
      index = bold ? kMinchoBold : kMincho;
    } else {
      index = bold ? kGothicBold : kGothic;
    }
  } else if (cp932Char.size() == 1) {
    // The half-width face is JIS X 0201: ASCII-like codes and half-width katakana, byte for byte.
    code = quint8(cp932Char.at(0));
    index = bold ? kHalfBold : kHalf;
  } else {
    return 0;
  }
  if (code == 0) return 0;
  FT_Face ftFace = Face(index);
  if (ftFace == nullptr || FT_Get_Char_Index(ftFace, code) == 0) return 0;
  if (FT_Load_Char(ftFace, code, FT_LOAD_RENDER | FT_LOAD_MONOCHROME | FT_LOAD_TARGET_MONO) != 0) {
    return 0;
  }
  const FT_GlyphSlot glyph = ftFace->glyph;
  const FT_Bitmap& bitmap = glyph->bitmap;
  if (bitmap.pixel_mode != FT_PIXEL_MODE_MONO) return 0;
  // The cell's top is the ascent above the baseline.
  const int ascent = int(ftFace->size->metrics.ascender >> 6);
  const int originX = x + glyph->bitmap_left;
  const int originY = top + ascent - glyph->bitmap_top;
  for (unsigned row = 0; row < bitmap.rows; ++row) {
    const int cy = originY + int(row);
    if (cy < 0 || cy >= canvas.height()) continue;
    const unsigned char* bits = bitmap.buffer + std::ptrdiff_t(row) * bitmap.pitch;
    for (unsigned column = 0; column < bitmap.width; ++column) {
      const int cx = originX + int(column);
      if (cx < 0 || cx >= canvas.width()) continue;
      if ((bits[column / 8] & (0x80u >> (column % 8))) != 0) canvas.setPixel(cx, cy, kBlack);
    }
  }
  return int(glyph->advance.x >> 6);
}

}  // namespace stopname
