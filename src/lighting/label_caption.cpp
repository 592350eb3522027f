// Drawing a label's caption, the captions of all numbering styles, and measuring their coverage.
#include "label_caption.h"

#include <QPainter>
#include <algorithm>

#include "platform_ui/fixed_text_font.h"

namespace lighting {

QFont LabelFont(const QString& faceName) {
  InstallLabelFaces();
  // The captions are full-width digits and the no-ticket words, all in the faces the label's face
  // stands for.
  return platform_ui::FixedTextFont(
      faceName, kSeiriFontPixelSize, true,
      QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoSubpixelAntialias));
}

void DrawLabelCaption(QPainter& painter, const QRect& rect, const SeiriLabel& label) {
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.setFont(LabelFont(label.faceName));
  painter.setPen(QColor::fromRgb(platform::RgbOfColorRef(label.color)));
  painter.drawText(rect, Qt::AlignCenter, label.caption);
}

std::vector<SeiriLabel> CaptionsOfAllStyles() {
  std::vector<SeiriLabel> captions;
  const auto add = [&captions](const QString& caption, const QString& face) {
    const bool known = std::any_of(captions.begin(), captions.end(), [&](const SeiriLabel& l) {
      return l.caption == caption && l.faceName == face;
    });
    if (!caption.isEmpty() && !known) captions.push_back({caption, face});
  };
  // The numbers 0 to 84 with and without zero fill, and the words label 1 shows instead.
  for (bool zeroFill : {false, true}) {
    for (int number = 0; number <= kLabelCount; ++number) {
      add(SeiriNumberText(number, zeroFill), kSeiriDigitFace);
    }
  }
  for (int style = 0; style <= 11; ++style) add(NoTicketWord(style), kSeiriWordFace);
  return captions;
}

MeasuredCoverage MeasureCaptionCoverage(const SeiriLabel& label, QSize labelSize) {
  // Drawn in opaque white onto nothing, each pixel's alpha is the glyphs' coverage there: the
  // painter blends a colour c over a pixel d as c × coverage + d × (1 − coverage).
  const int margin = labelSize.height();
  QImage canvas(labelSize.width() + 2 * margin, labelSize.height(),
                QImage::Format_ARGB32_Premultiplied);
  canvas.fill(Qt::transparent);
  SeiriLabel white = label;
  white.color = 0x00FFFFFF;
  {
    QPainter painter(&canvas);
    DrawLabelCaption(painter, QRect(QPoint(margin, 0), labelSize), white);
  }
  QRect touched;
  for (int y = 0; y < canvas.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(canvas.constScanLine(y));
    for (int x = 0; x < canvas.width(); ++x) {
      if (qAlpha(row[x]) != 0) touched |= QRect(x, y, 1, 1);
    }
  }
  MeasuredCoverage coverage;
  coverage.box = touched.translated(-margin, 0);
  for (int y = touched.top(); y <= touched.bottom(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(canvas.constScanLine(y));
    for (int x = touched.left(); x <= touched.right(); ++x) coverage.alpha += char(qAlpha(row[x]));
  }
  // Over black, a caption blended straight by coverage shows each coverage as its level.
  QImage overBlack(canvas.size(), QImage::Format_RGB32);
  overBlack.fill(Qt::black);
  {
    QPainter painter(&overBlack);
    DrawLabelCaption(painter, QRect(QPoint(margin, 0), labelSize), white);
  }
  for (int y = touched.top(); y <= touched.bottom() && !coverage.linearLight; ++y) {
    for (int x = touched.left(); x <= touched.right(); ++x) {
      coverage.linearLight |= qRed(overBlack.pixel(x, y)) != qAlpha(canvas.pixel(x, y));
    }
  }
  return coverage;
}

}  // namespace lighting
