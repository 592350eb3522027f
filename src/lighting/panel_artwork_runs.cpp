// Converts between an opaque picture and its runs of equal pixels.
#include "panel_artwork_runs.h"

#include <algorithm>

namespace lighting {

std::vector<PixelRun> EncodePixelRuns(const QImage& picture) {
  const QImage opaque = picture.convertToFormat(QImage::Format_RGB32);
  std::vector<PixelRun> runs;
  for (int y = 0; y < opaque.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(opaque.constScanLine(y));
    for (int x = 0; x < opaque.width(); ++x) {
      const QRgb color = row[x] | 0xFF000000u;
      if (!runs.empty() && runs.back().color == color) {
        ++runs.back().length;
      } else {
        runs.push_back({1, color});
      }
    }
  }
  return runs;
}

QImage DecodePixelRuns(std::span<const PixelRun> runs, QSize size) {
  QImage picture(size, QImage::Format_RGB32);
  // The rows of 32-bit pixels follow each other without padding, so a run that goes on into the
  // next row is still one fill.
  auto* pixels = reinterpret_cast<QRgb*>(picture.bits());
  const qsizetype total = qsizetype(size.width()) * size.height();
  qsizetype at = 0;
  for (const PixelRun& run : runs) {
    const qsizetype count = std::min<qsizetype>(run.length, total - at);
    std::fill_n(pixels + at, count, run.color);
    at += count;
    if (at == total) break;
  }
  std::fill_n(pixels + at, total - at, QRgb(0xFF000000u));
  return picture;
}

}  // namespace lighting
