// The seven-segment faces "M_DegitA", "M_DegitB" and "M_DegitC": which segments each character
// lights, the metrics of each point size, and the outline of every segment.
#pragma once

#include <QChar>
#include <QPolygonF>
#include <QSize>
#include <QString>
#include <QtGlobal>
#include <array>
#include <optional>

namespace digit {

// One bit per segment, in the usual a..g order.
enum Segment : quint8 {
  kSegTop = 1 << 0,         // a
  kSegUpperRight = 1 << 1,  // b
  kSegLowerRight = 1 << 2,  // c
  kSegBottom = 1 << 3,      // d
  kSegLowerLeft = 1 << 4,   // e
  kSegUpperLeft = 1 << 5,   // f
  kSegMiddle = 1 << 6,      // g
};
inline constexpr int kSegmentCount = 7;
inline constexpr quint8 kAllSegments = 0x7F;

struct SegmentGlyph {
  char16_t character;
  quint8 segments;
};

// Every character the faces hold. "8" lights everything, every digit lies within "8", a space has
// no ink; the few letters are the ones a seven-segment panel can show without guessing.
inline constexpr SegmentGlyph kSegmentGlyphs[] = {
    {u'0', kSegTop | kSegUpperRight | kSegLowerRight | kSegBottom | kSegLowerLeft | kSegUpperLeft},
    {u'1', kSegUpperRight | kSegLowerRight},
    {u'2', kSegTop | kSegUpperRight | kSegMiddle | kSegLowerLeft | kSegBottom},
    {u'3', kSegTop | kSegUpperRight | kSegMiddle | kSegLowerRight | kSegBottom},
    {u'4', kSegUpperLeft | kSegMiddle | kSegUpperRight | kSegLowerRight},
    {u'5', kSegTop | kSegUpperLeft | kSegMiddle | kSegLowerRight | kSegBottom},
    {u'6', kSegTop | kSegUpperLeft | kSegMiddle | kSegLowerLeft | kSegLowerRight | kSegBottom},
    {u'7', kSegTop | kSegUpperRight | kSegLowerRight},
    {u'8', kAllSegments},
    {u'9', kSegTop | kSegUpperLeft | kSegUpperRight | kSegMiddle | kSegLowerRight | kSegBottom},
    {u' ', 0},
    {u'-', kSegMiddle},
    {u'_', kSegBottom},
    {u'=', kSegMiddle | kSegBottom},
    {u'A', kSegTop | kSegUpperLeft | kSegUpperRight | kSegMiddle | kSegLowerLeft | kSegLowerRight},
    {u'b', kSegUpperLeft | kSegMiddle | kSegLowerLeft | kSegLowerRight | kSegBottom},
    {u'C', kSegTop | kSegUpperLeft | kSegLowerLeft | kSegBottom},
    {u'c', kSegMiddle | kSegLowerLeft | kSegBottom},
    {u'd', kSegUpperRight | kSegMiddle | kSegLowerLeft | kSegLowerRight | kSegBottom},
    {u'E', kSegTop | kSegUpperLeft | kSegMiddle | kSegLowerLeft | kSegBottom},
    {u'F', kSegTop | kSegUpperLeft | kSegMiddle | kSegLowerLeft},
    {u'H', kSegUpperLeft | kSegUpperRight | kSegMiddle | kSegLowerLeft | kSegLowerRight},
    {u'L', kSegUpperLeft | kSegLowerLeft | kSegBottom},
    {u'n', kSegMiddle | kSegLowerLeft | kSegLowerRight},
    {u'o', kSegMiddle | kSegLowerLeft | kSegLowerRight | kSegBottom},
    {u'P', kSegTop | kSegUpperLeft | kSegUpperRight | kSegMiddle | kSegLowerLeft},
    {u'r', kSegMiddle | kSegLowerLeft},
    {u'U', kSegUpperLeft | kSegUpperRight | kSegLowerLeft | kSegLowerRight | kSegBottom},
};

// The segments of a character; nothing when the faces do not hold it.
std::optional<quint8> SegmentsOf(QChar character);

enum class DegitFace { A, B, C };

// The face installed under a face name; nothing for a name the faces do not answer to.
std::optional<DegitFace> FaceByName(const QString& faceName);
// The name a face is installed under.
QString FaceName(DegitFace face);

// Pixel metrics of a face at one point size. Every glyph has the same advance; the glyph's ink
// starts one row below the drawing position (the line's internal leading).
struct FaceStrike {
  int pointSize;
  int advance;  // regular weight; bold is one pixel wider
  int height;   // rows of ink box below the leading row
};
inline constexpr int kLeadingRows = 1;

// The designed sizes: the advances make one position of a 13, 17, 19 and 11 pixel wide cell
// together with one pixel of bold or one pixel of extra character spacing.
inline constexpr FaceStrike kFaceStrikes[] = {
    {18, 12, 20},
    {24, 16, 26},
    {27, 18, 29},
    {14, 10, 15},
};

// The strike used for a point size: a designed one, or the 18-point one scaled.
FaceStrike StrikeFor(int pointSize);

// The advance in pixels of every glyph at this strike and weight.
int AdvanceOf(const FaceStrike& strike, bool bold);

// The outlines of the seven segments (indexed by bit number) of a face, in device pixels, for a
// glyph box of `box` device pixels (advance by ink height, at pixel ratio `ratio`) with its top
// left at the origin.
std::array<QPolygonF, kSegmentCount> SegmentOutlines(DegitFace face, QSize box, bool bold,
                                                     qreal ratio);

}  // namespace digit
