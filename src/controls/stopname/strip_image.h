// The strip's persistent image: logical pixels held at the screen's device pixel ratio.
#pragma once

#include <QImage>

namespace stopname {

class StripImage {
 public:
  // Pixels of a very long name beyond this many rows are not kept (the strip still has its
  // full height, so the scroll's timing does not change).
  static constexpr int kMaxKeptRows = 32 * 1024;

  StripImage(int width, int height, qreal devicePixelRatio, QRgb background);

  int width() const { return width_; }
  int height() const { return height_; }
  qreal devicePixelRatio() const { return devicePixelRatio_; }

  void Fill(QRgb colour);
  // A new height, all background.
  void Reset(int height, QRgb background);
  // Sets one logical pixel (a block of device pixels); false when it lies outside the image.
  bool SetPixel(int x, int y, QRgb colour);
  // The colour of one logical pixel as 0x00RRGGBB; 0 outside the image.
  QRgb Pixel(int x, int y) const;
  // Holds the same logical pixels at another ratio, every pixel a sharp block.
  void SetDevicePixelRatio(qreal devicePixelRatio);
  // Holds the same logical pixels at another ratio, every pixel other than `background` a round
  // lamp inside its block (`round`) or the whole block; the rest of a block is `background`.
  void SetDotShape(qreal devicePixelRatio, bool round, QRgb background);
  bool RoundDots() const { return roundDots_; }

  // Device pixels, with the ratio set, ready to be drawn at logical size.
  const QImage& image() const { return image_; }
  // One image pixel per logical pixel.
  QImage LogicalImage() const;

 private:
  int DeviceEdge(int logical) const;
  void Allocate(QRgb background);
  void Redraw(const QImage& logical, QRgb background);

  int width_;
  int height_;
  qreal devicePixelRatio_;
  bool roundDots_ = false;
  QImage image_;
};

}  // namespace stopname
