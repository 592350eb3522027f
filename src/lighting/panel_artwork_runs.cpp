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
  picture.fill(Qt::black);
  const qsizetype width = size.width();
  const qsizetype total = width * size.height();
  qsizetype at = 0;
  for (const PixelRun& run : runs) {
    qsizetype left = std::min<qsizetype>(run.length, total - at);
    while (left > 0) {
      // A run that goes on into the next row is filled through each row's own scan line.
      const qsizetype x = at % width;
      const qsizetype count = std::min(left, width - x);
      auto* row = reinterpret_cast<QRgb*>(picture.scanLine(int(at / width)));
      std::fill_n(row + x, count, run.color);
      at += count;
      left -= count;
    }
    if (at == total) break;
  }
  return picture;
}

}  // namespace lighting
