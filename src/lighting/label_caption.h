// How a ticket-number label's caption is drawn: its font, its painting in the label's place, and
// the coverage of its glyphs, which the build keeps for every caption of the twelve numbering
// styles so that the panel blends them in their colour without setting up a font at start-up.
// At pixel ratio 1 a caption is always blended from its coverage; at other ratios it is drawn.
#pragma once

#include <QByteArray>
#include <QFont>
#include <QImage>
#include <QRect>
#include <span>
#include <vector>

#include "platform/color_ref.h"
#include "seiriken_labels.h"

class QPainter;

namespace lighting {

// The font of a label drawn in the face named `faceName`. Its smoothing is greyscale on every
// screen, so a caption covers the same pixels whatever its colour.
QFont LabelFont(const QString& faceName);

// Draws `label`'s caption centred in `rect`, in its face and colour.
void DrawLabelCaption(QPainter& painter, const QRect& rect, const SeiriLabel& label);

// Every caption the numbering styles give, each once with the face it is drawn in.
std::vector<SeiriLabel> CaptionsOfAllStyles();

// A caption's coverage of the pixels of an opaque picture at pixel ratio 1, drawn in a label's
// place of `labelSize`: `box` is where it lies from the label's top-left, cut to the pixels it
// touches within the label's rows; `alpha` holds one byte a pixel of `box`, row by row.
// `linearLight` says how the painter blends the face's glyphs: in linear light (as most outline
// faces), or straight by coverage (as a face whose bold it makes up itself).
struct MeasuredCoverage {
  QRect box;
  QByteArray alpha;
  bool linearLight = false;
};
MeasuredCoverage MeasureCaptionCoverage(const SeiriLabel& label, QSize labelSize);

// A coverage the build measured, as the program carries it.
struct KeptCaption {
  const char16_t* caption;
  bool wordFace;  // drawn in kSeiriWordFace, else in kSeiriDigitFace
  qint16 left;
  qint16 top;
  qint16 width;
  qint16 height;
  bool linearLight;
  const uchar* alpha;
};

// The kept coverage of `label`'s caption in its face; null for a caption the build did not keep
// (or a face other than the two the labels carry).
const KeptCaption* KeptCoverage(const SeiriLabel& label);

// Blends a coverage in `color` into an opaque 32-bit picture over `box`, as the painter blends
// smoothed text: in linear light with the font smoothing gamma of 1.7 it uses on X11 and
// offscreen, or straight by coverage. What falls outside the picture is cut off.
void BlendCoverage(QImage& picture, const QRect& box, const uchar* alpha, bool linearLight,
                   platform::ColorRef color);

// Draws `label`'s caption into an opaque 32-bit picture at pixel ratio 1, the label's top-left
// at `labelTopLeft`, from its kept coverage, or from one measured now for a caption the build did
// not keep.
void ComposeCaption(QImage& picture, QPoint labelTopLeft, const SeiriLabel& label);

// The captions measured at build time, from the drawing above.
extern const std::span<const KeptCaption> kKeptCaptions;

}  // namespace lighting
