// The drawing surface: premultiplied floating-point RGBA pixels, composited "source over".
// Shapes arrive as paths (rasterised here) or as coverage masks; a text renderer added
// later draws through the same two entry points. Separate canvases serve as layers:
// draw into one, clip it to a shape, then draw it onto another.
#pragma once

#include "Colour.h"
#include "Mask.h"
#include "Paint.h"
#include "Path.h"
#include "Raster.h"
#include "Rgba8Image.h"
#include "Stroke.h"

namespace assets {

class Canvas {
 public:
  Canvas(int width, int height, Rgba background = Rgba{});

  int Width() const { return width_; }
  int Height() const { return height_; }

  // Premultiplied; transparent outside the canvas.
  Rgba PixelAt(int x, int y) const;
  // Straight colour, for setting single pixels of hand-placed detail.
  void SetPixel(int x, int y, Rgba colour);
  // One pixel painted over what is there (pixel-art touches on the smallest sizes).
  void BlendPixel(int x, int y, Rgba colour);

  void Fill(const Mask& coverage, const Paint& paint, float opacity = 1.0f);
  void FillPath(const Path& path, const Paint& paint, FillRule rule = FillRule::NonZero,
                float opacity = 1.0f);
  void StrokePath(const Path& path, const StrokeStyle& style, const Paint& paint,
                  float opacity = 1.0f);
  // Another canvas painted over this one, its top-left corner at (dx, dy).
  void Draw(const Canvas& layer, int dx = 0, int dy = 0, float opacity = 1.0f);

  // A copy of the w by h pixels at (x, y) (transparent where they leave the canvas), and the
  // reverse: another canvas's pixels put in place, replacing what was there.
  Canvas Crop(int x, int y, int w, int h) const;
  void Paste(const Canvas& piece, int x, int y);

  // Keep only what lies inside the mask (destination-in), or cut it out (destination-out).
  void ClipTo(const Mask& mask);
  void Erase(const Mask& mask);

  Mask Alpha() const;
  // Every pixel repeated factor times both ways (previews of tiny art).
  Canvas Enlarged(int factor) const;
  Rgba8Image ToRgba8() const;

 private:
  Rgba& At(int x, int y) { return pixels_[static_cast<size_t>(y) * width_ + x]; }
  int width_, height_;
  std::vector<Rgba> pixels_;
};

}  // namespace assets
