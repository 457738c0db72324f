// Shape textures drawn on a PixelCanvas with one design unit per pixel.
#include "engine/resources/ShapeTextures.h"

#include "engine/math/MathTypes.h"
#include "engine/resources/PixelCanvas.h"

#include <cmath>

namespace engine {
namespace {

// Draws each texture afresh from its arguments and keeps no state between calls. Nearly all of
// them take one path: set up a canvas, lay shapes on it from back to front, then convert it to a
// named texture, repeating for lines and clamped for single marks and UI shapes. Shadows go down
// before their white shape, so the order of the drawing calls matters.
constexpr Color kWhite{1, 1, 1, 1};

/// Opacity across a band of full width 1 centred at 0.5: opaque in the middle, soft at the edges.
float bandAlpha(float v, float softFrom) {
  // Distance from the middle, scaled to 0 at v = 0.5 and 1 at either edge. With softFrom 0.7 the
  // band is opaque from v = 0.15 to 0.85, and at v = 0.925 it is half transparent. softFrom must
  // stay below 1, since smoothstep divides by the gap between its two limits.
  const float fromCentre = std::abs(v - 0.5f) * 2.0f;
  return 1.0f - glm::smoothstep(softFrom, 1.0f, fromCentre);
}

Vec2 centreOf(int width, int height) { return Vec2(float(width), float(height)) * 0.5f; }

}  // namespace

Texture makeLineTexture(std::string name) {
  constexpr int kAlong = 16, kAcross = 64;
  PixelCanvas canvas(kAlong, kAcross, 1.0f);
  // Opacity depends on the row alone, so all columns are equal and the repeat along the line shows
  // no seam.
  canvas.paint([](Vec2 p) { return kWhite.withAlpha(bandAlpha(p.y / kAcross, 0.7f)); });
  return canvas.toTexture(std::move(name), TextureWrap::Repeat, true);
}

Texture makeDashTexture(std::string name) {
  constexpr int kAlong = 64, kAcross = 32;
  // The dash is centred at column 18 with half-length 15, so it covers columns 3 to 33 of 64 and
  // leaves 34 for the gap.
  PixelCanvas canvas(kAlong, kAcross, 1.0f);
  // The dash keeps its own dark colour: railway lines are drawn without a tint.
  canvas.fill(shapes::roundedBox({18.0f, 16.0f}, {15.0f, 9.0f}, 3.0f), Color{0.17f, 0.17f, 0.19f, 1.0f});
  return canvas.toTexture(std::move(name), TextureWrap::Repeat, true);
}

Texture makeStationTexture(std::string name) {
  constexpr int kSize = 64;
  PixelCanvas canvas(kSize, kSize, 1.0f);
  canvas.fill(shapes::circle(centreOf(kSize, kSize), 29.0f), kWhite);
  // Drawn second to cover the middle of the white disc, leaving a rim of 29 - 21 = 8 pixels.
  canvas.fill(shapes::circle(centreOf(kSize, kSize), 21.0f), Color{0.10f, 0.10f, 0.12f, 1.0f});
  return canvas.toTexture(std::move(name), TextureWrap::Clamp, true);
}

Texture makeEntryPointGlowTexture(std::string name) {
  constexpr int kSize = 128;
  PixelCanvas canvas(kSize, kSize, float(kSize));  // design units: the square is 1 x 1
  canvas.paint([](Vec2 p) {
    const float r = glm::distance(p, Vec2(0.5f));
    // Half opaque out to r = 0.30, gone at 0.47.
    const float fill = 0.5f * (1.0f - glm::smoothstep(0.30f, 0.47f, r));
    // A bell curve peaking at r = 0.43. There the sum is about 0.07 + 0.9 = 0.97, so the cap below
    // only takes effect if these weights are raised.
    const float rim = 0.9f * std::exp(-std::pow((r - 0.43f) / 0.035f, 2.0f));
    return Color{1.0f, 0.85f, 0.38f, std::min(1.0f, fill + rim)};
  });
  return canvas.toTexture(std::move(name), TextureWrap::Clamp, true);
}

Texture makeTransparentTexture(std::string name, int size) {
  Texture texture = Texture::blank(std::move(name), size, size);
  // blank() leaves the defaults, Repeat and mipmaps on, so both are set here.
  texture.wrap = TextureWrap::Clamp;
  texture.mipmaps = false;
  return texture;
}

Texture makeDiscTexture(std::string name, int size) {
  PixelCanvas canvas(size, size, 1.0f);
  // The half pixel taken off the radius leaves room for the soft edge: size 64 gives 31.5.
  canvas.fill(shapes::circle(centreOf(size, size), float(size) * 0.5f - 0.5f), kWhite);
  return canvas.toTexture(std::move(name), TextureWrap::Clamp, true);
}

Texture makeRingTexture(std::string name, int size, float strokeWidth) {
  PixelCanvas canvas(size, size, 1.0f);
  const float outer = float(size) * 0.5f - 0.5f;
  // The ring is given by its middle radius and half its stroke. Size 64 with stroke 4 gives 29.5
  // and 2, so it spans 27.5 to 31.5 and its outer edge matches the disc's.
  canvas.fill(shapes::ring(centreOf(size, size), outer - strokeWidth * 0.5f, strokeWidth * 0.5f), kWhite);
  return canvas.toTexture(std::move(name), TextureWrap::Clamp, true);
}

Texture makeRoundedRectTexture(std::string name, int size, float cornerRadius) {
  PixelCanvas canvas(size, size, 1.0f);
  const Vec2 half = Vec2(float(size) * 0.5f - 0.5f);
  canvas.fill(shapes::roundedBox(centreOf(size, size), half, cornerRadius), kWhite);
  return canvas.toTexture(std::move(name), TextureWrap::Clamp, false);
}

Texture makeDottedLineTexture(std::string name) {
  constexpr int kSize = 16;
  PixelCanvas canvas(kSize, kSize, 1.0f);
  // The dot spans 5 to 11 of 16 pixels, which leaves a gap of 10 between repeated dots.
  canvas.fill(shapes::circle(centreOf(kSize, kSize), 3.0f), kWhite);
  return canvas.toTexture(std::move(name), TextureWrap::Repeat, false);
}

Texture makeAccuracyRingTexture(std::string name, int size) {
  PixelCanvas canvas(size, size, 1.0f);
  const float outer = float(size) * 0.5f - 0.5f;
  canvas.fill(shapes::circle(centreOf(size, size), outer), kWhite.withAlpha(0.22f));
  // A 3 pixel rim whose outer edge coincides with that of the faint disc beneath.
  canvas.fill(shapes::ring(centreOf(size, size), outer - 1.5f, 1.5f), kWhite.withAlpha(0.85f));
  return canvas.toTexture(std::move(name), TextureWrap::Clamp, true);
}

}  // namespace engine

namespace engine {
namespace {

/// Paints a soft drop shadow of a shape: black, strongest under the shape, fading out over
/// `blur` pixels beyond its outline.
void paintDropShadow(PixelCanvas& canvas, const Shape& shape, float opacity, float blur) {
  canvas.paint([&](Vec2 p) {
    // shape(p) is the distance to the outline, negative inside. The fade therefore begins half a
    // blur inside the shape and is about 0.74 at the outline itself. blur must be above 0.
    const float fade = 1.0f - glm::smoothstep(-blur * 0.5f, blur, shape(p));
    return Color{0, 0, 0, opacity * fade};
  });
}

constexpr float kShadowOpacity = 0.45f;

}  // namespace

Texture makeShadowedDiscTexture(std::string name, int size) {
  PixelCanvas canvas(size, size, 1.0f);
  const float radius = float(size) * kShadowedShapeShare * 0.5f;
  // Raised a little to make room for the shadow below. Size 128 puts the disc at y = 61.44 with
  // radius 48, and its shadow, 4.48 lower with blur 11.52, ends at 125.44.
  const Vec2 centre = centreOf(size, size) - Vec2(0, float(size) * 0.02f);
  const float drop = float(size) * 0.035f;
  paintDropShadow(canvas, shapes::circle(centre + Vec2(0, drop), radius), kShadowOpacity, float(size) * 0.09f);
  canvas.fill(shapes::circle(centre, radius), kWhite);
  return canvas.toTexture(std::move(name), TextureWrap::Clamp, true);
}

Texture makeShadowedRoundedRectTexture(std::string name, int size, float cornerRadius) {
  PixelCanvas canvas(size, size, 1.0f);
  const float margin = float(size) * (1.0f - kShadowedShapeShare) * 0.5f;
  const Vec2 half = Vec2(float(size) * 0.5f - margin);
  // These offsets are fixed pixels, unlike the disc's, and do not grow with size.
  const Vec2 centre = centreOf(size, size) - Vec2(0, 1.0f);
  paintDropShadow(canvas, shapes::roundedBox(centre + Vec2(0, 2.0f), half, cornerRadius), kShadowOpacity, margin * 0.9f);
  canvas.fill(shapes::roundedBox(centre, half, cornerRadius), kWhite);
  return canvas.toTexture(std::move(name), TextureWrap::Clamp, true);
}

Texture makePointerTexture(std::string name, int size) {
  PixelCanvas canvas(size, size, 1.0f);
  const float s = float(size);
  // y grows downwards, so the corner at 0.9 is the tip. The margins exceed the 0.08 blur, which
  // keeps the shadow inside the square.
  const Shape triangle = shapes::polygon({{s * 0.12f, s * 0.18f}, {s * 0.88f, s * 0.18f}, {s * 0.5f, s * 0.9f}});
  paintDropShadow(canvas, triangle, 0.3f, s * 0.08f);
  canvas.fill(triangle, kWhite);
  return canvas.toTexture(std::move(name), TextureWrap::Clamp, true);
}

}  // namespace engine
