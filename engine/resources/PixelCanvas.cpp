// Signed distance shapes and their compositing. Coverage of a pixel is its distance to the
// outline mapped onto one pixel of soft edge, which gives clean edges at any design scale.
#include "engine/resources/PixelCanvas.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace shapes {

// Builds shapes as closures that hold their parameters by value and return a distance in design
// units, then samples them at pixel centres. The painting calls go through blend, which lays a
// colour over a premultiplied float buffer, while erase scales that buffer directly. Order
// matters, because each call covers or cuts what earlier ones left. toTexture only reads the
// buffer, so painting may go on after it.
Shape circle(Vec2 center, float radius) {
  return [=](Vec2 p) { return glm::distance(p, center) - radius; };
}

Shape ring(Vec2 center, float radius, float halfWidth) {
  return [=](Vec2 p) { return std::abs(glm::distance(p, center) - radius) - halfWidth; };
}

Shape segment(Vec2 a, Vec2 b, float halfWidth) {
  return [=](Vec2 p) {
    const Vec2 ab = b - a;
    const float lengthSquared = glm::dot(ab, ab);
    // t is the position along a to b nearest to p, clamped to the ends to form the caps. From
    // (0,0) to (10,0) with half width 1, p = (12,0) gives t = 1.2, clamped to 1, and a distance of
    // 2 - 1 = 1. A zero-length segment becomes a disc.
    const float t = lengthSquared > 0 ? std::clamp(glm::dot(p - a, ab) / lengthSquared, 0.0f, 1.0f) : 0.0f;
    return glm::distance(p, a + ab * t) - halfWidth;
  };
}

Shape roundedBox(Vec2 center, Vec2 halfSize, float cornerRadius) {
  return [=](Vec2 p) {
    // Measures from the box shrunk by the corner radius. With half size (10,5) and radius 2, the
    // sharp corner gives q = (2,2) and a distance of 2.83 - 2 = 0.83, so it lies outside.
    const Vec2 q = glm::abs(p - center) - halfSize + Vec2(cornerRadius);
    return glm::length(glm::max(q, Vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - cornerRadius;
  };
}

Shape polygon(std::vector<Vec2> corners) {
  return [corners = std::move(corners)](Vec2 p) {
    float nearest = std::numeric_limits<float>::max();
    bool inside = false;
    // j trails i and starts at the last corner, so the closing edge is included.
    for (std::size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
      const Vec2 a = corners[j], b = corners[i];
      const Vec2 ab = b - a;
      // The lower bound keeps two equal neighbouring corners from dividing by zero.
      const float t = std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-12f), 0.0f, 1.0f);
      nearest = std::min(nearest, glm::distance(p, a + ab * t));
      // Even-odd crossing test of a ray towards +x.
      if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) / (b.y - a.y) * ab.x) inside = !inside;
    }
    return inside ? -nearest : nearest;
  };
}

// Filling a union blends the overlap once, where two fills in a translucent colour would darken or
// thicken it.
Shape unite(Shape a, Shape b) {
  return [a = std::move(a), b = std::move(b)](Vec2 p) { return std::min(a(p), b(p)); };
}

}  // namespace shapes

PixelCanvas::PixelCanvas(int width, int height, float pixelsPerUnit)
    : width_(width), height_(height), pixelsPerUnit_(pixelsPerUnit), premultiplied_(std::size_t(width) * height, Vec4(0)) {}

Vec2 PixelCanvas::designPoint(int x, int y) const {
  return Vec2(float(x) + 0.5f, float(y) + 0.5f) / pixelsPerUnit_;
}

void PixelCanvas::blend(std::size_t pixel, const Color& color, float coverage) {
  const float alpha = color.a * coverage;
  if (alpha <= 0) return;
  Vec4& target = premultiplied_[pixel];
  // Premultiplied "over": white at alpha 0.5 on opaque black gives 0.5 grey with alpha 1.
  target = Vec4(color.r * alpha, color.g * alpha, color.b * alpha, alpha) + target * (1.0f - alpha);
}

void PixelCanvas::fill(const Shape& shape, const Color& color) {
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      // The distance is scaled to pixels first: on the outline coverage is 0.5, half a pixel
      // inside it reaches 1, half a pixel outside 0.
      const float coverage = std::clamp(0.5f - shape(designPoint(x, y)) * pixelsPerUnit_, 0.0f, 1.0f);
      blend(std::size_t(y) * width_ + x, color, coverage);
    }
  }
}

void PixelCanvas::erase(const Shape& shape) {
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      const float coverage = std::clamp(0.5f - shape(designPoint(x, y)) * pixelsPerUnit_, 0.0f, 1.0f);
      // Scaling all four channels together keeps the colour of a partly erased pixel.
      premultiplied_[std::size_t(y) * width_ + x] *= 1.0f - coverage;
    }
  }
}

void PixelCanvas::fillCoverage(const GlyphBitmap& bitmap, int x0, int y0, const Color& color) {
  for (int row = 0; row < bitmap.height; ++row) {
    for (int column = 0; column < bitmap.width; ++column) {
      const int x = x0 + column, y = y0 + row;
      // The bitmap may hang over any edge of the canvas; only the overlap is painted.
      if (x < 0 || y < 0 || x >= width_ || y >= height_) continue;
      const float coverage = bitmap.coverage[std::size_t(row) * bitmap.width + column] / 255.0f;
      blend(std::size_t(y) * width_ + x, color, coverage);
    }
  }
}

void PixelCanvas::paint(const std::function<Color(Vec2)>& colorAt) {
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) blend(std::size_t(y) * width_ + x, colorAt(designPoint(x, y)), 1.0f);
  }
}

Texture PixelCanvas::toTexture(std::string name, TextureWrap wrap, bool mipmaps) const {
  Texture texture = Texture::blank(std::move(name), width_, height_);
  texture.wrap = wrap;
  texture.mipmaps = mipmaps;
  const auto toByte = [](float v) { return std::uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  // Transparent pixels take the picture's mean colour, so that filtering never pulls a dark
  // fringe into the edges of a light shape.
  Vec4 sum(0);
  // Premultiplied values weight the mean by alpha; a fully transparent canvas falls back to white.
  for (const Vec4& p : premultiplied_) sum += p;
  const Vec3 mean = sum.a > 0 ? Vec3(sum) / sum.a : Vec3(1);
  for (std::size_t i = 0; i < premultiplied_.size(); ++i) {
    const Vec4& p = premultiplied_[i];
    const Vec3 straight = p.a > 1e-6f ? Vec3(p) / p.a : mean;
    std::uint8_t* out = texture.rgba.data() + i * 4;
    out[0] = toByte(straight.r);
    out[1] = toByte(straight.g);
    out[2] = toByte(straight.b);
    out[3] = toByte(p.a);
  }
  return texture;
}

}  // namespace engine
