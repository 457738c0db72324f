// A small anti-aliased painter for generated pictures: shapes given as signed distance
// functions in design units are composited "over" a float RGBA buffer, then stored as RGBA8.
// Icons, line textures and UI shapes are drawn with it.
#pragma once

#include "engine/math/MathTypes.h"
#include "engine/resources/GlyphRasterizer.h"
#include "engine/resources/Texture.h"

#include <functional>
#include <vector>

namespace engine {

/// Signed distance from a point to a shape's outline, negative inside, in design units.
using Shape = std::function<float(Vec2)>;

/// Shapes as signed distance functions. Design coordinates have y pointing down, like rows.
namespace shapes {
/// Disc with centre and radius.
Shape circle(Vec2 center, float radius);
/// Band of the given half width around a circle.
Shape ring(Vec2 center, float radius, float halfWidth);
/// Stroke from a to b with round caps (a capsule) of the given half width.
Shape segment(Vec2 a, Vec2 b, float halfWidth);
/// Axis-aligned box with rounded corners.
Shape roundedBox(Vec2 center, Vec2 halfSize, float cornerRadius);
/// Simple polygon (either orientation).
Shape polygon(std::vector<Vec2> corners);
/// Union of two shapes.
Shape unite(Shape a, Shape b);
}  // namespace shapes

/// A square or rectangular RGBA canvas painted in design units.
class PixelCanvas {
 public:
  /// A transparent canvas of width x height pixels on which one design unit is `pixelsPerUnit` pixels.
  PixelCanvas(int width, int height, float pixelsPerUnit);

  /// Paints the shape in a colour (straight alpha), anti-aliased over about one pixel.
  void fill(const Shape& shape, const Color& color);
  /// Makes the shape transparent again (cuts it out of what was painted).
  void erase(const Shape& shape);
  /// Paints a coverage bitmap in a colour with its top-left pixel at (x, y).
  void fillCoverage(const GlyphBitmap& bitmap, int x, int y, const Color& color);
  /// Paints a colour computed per pixel from the pixel centre in design units (straight alpha).
  void paint(const std::function<Color(Vec2)>& colorAt);

  /// Canvas width in pixels.
  int width() const { return width_; }
  /// Canvas height in pixels.
  int height() const { return height_; }
  /// The picture as an RGBA8 texture with straight alpha.
  Texture toTexture(std::string name, TextureWrap wrap, bool mipmaps) const;

 private:
  void blend(std::size_t pixel, const Color& color, float coverage);
  Vec2 designPoint(int x, int y) const;

  int width_;
  int height_;
  float pixelsPerUnit_;
  std::vector<Vec4> premultiplied_;
};

}  // namespace engine
