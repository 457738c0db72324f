// Icon recipes and the vector drawings. Design coordinates run from (0, 0) at the top left to
// (24, 24) at the bottom right, the grid the icon font is designed on, so drawn icons and
// glyph icons share stroke weights and margins.
#include "engine/resources/IconTextures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <string>

namespace engine {
namespace {

using namespace shapes;

constexpr float kDesignGrid = 24.0f;
constexpr Color kWhite{1, 1, 1, 1};

/// The point of the straight cable from a to b above x.
Vec2 onCable(Vec2 a, Vec2 b, float x) { return glm::mix(a, b, (x - a.x) / (b.x - a.x)); }

/// A cable with the clamp of a carrier hanging from it at x; returns the clamp point.
Vec2 cableWithGrip(PixelCanvas& c, Vec2 a, Vec2 b, float x, float halfWidth = 0.75f) {
  c.fill(segment(a, b, halfWidth), kWhite);
  const Vec2 grip = onCable(a, b, x);
  c.fill(circle(grip, 1.3f), kWhite);
  return grip;
}

void drawGondola(PixelCanvas& c) {
  const Vec2 grip = cableWithGrip(c, {1.5f, 7.0f}, {22.5f, 3.0f}, 12.0f);
  c.fill(segment(grip, {12.0f, 10.8f}, 0.7f), kWhite);
  c.fill(roundedBox({12.0f, 15.6f}, {5.6f, 5.0f}, 2.0f), kWhite);
  c.erase(roundedBox({9.4f, 14.0f}, {1.8f, 1.8f}, 0.6f));
  c.erase(roundedBox({14.6f, 14.0f}, {1.8f, 1.8f}, 0.6f));
}

void drawHighGondola(PixelCanvas& c) {
  c.fill(segment({1.5f, 3.2f}, {22.5f, 2.2f}, 0.55f), kWhite);
  c.fill(segment({1.5f, 5.6f}, {22.5f, 4.6f}, 0.55f), kWhite);
  c.fill(roundedBox({12.0f, 4.2f}, {3.4f, 1.6f}, 0.7f), kWhite);
  c.fill(segment({12.0f, 5.0f}, {12.0f, 9.0f}, 0.8f), kWhite);
  c.fill(roundedBox({12.0f, 15.0f}, {8.4f, 6.2f}, 1.6f), kWhite);
  for (float x : {7.4f, 12.0f, 16.6f}) c.erase(roundedBox({x, 13.0f}, {1.7f, 2.1f}, 0.5f));
  c.erase(roundedBox({12.0f, 18.3f}, {6.8f, 0.45f}, 0.2f));
}

/// A chair seen from the side, hanging below the grip: backrest, seat, footrest, safety bar.
void drawChair(PixelCanvas& c, Vec2 grip, float scale) {
  const auto at = [&](float dx, float dy) { return grip + Vec2(dx, dy) * scale; };
  const auto bar = [&](Vec2 a, Vec2 b, float halfWidth) { c.fill(segment(a, b, halfWidth * scale), kWhite); };
  bar(grip, at(0.0f, 7.4f), 0.75f);
  bar(at(0.0f, 3.6f), at(-6.4f, 3.6f), 0.55f);
  bar(at(-6.4f, 3.6f), at(-6.4f, 6.2f), 0.55f);
  bar(at(0.0f, 7.2f), at(0.7f, 12.6f), 1.15f);
  bar(at(0.7f, 12.6f), at(-6.2f, 12.6f), 1.15f);
  bar(at(-6.2f, 12.6f), at(-7.0f, 16.4f), 0.7f);
}

void drawChairLift(PixelCanvas& c) {
  const Vec2 grip = cableWithGrip(c, {1.5f, 7.0f}, {22.5f, 3.0f}, 14.0f);
  drawChair(c, grip, 1.0f);
}

void drawDragLift(PixelCanvas& c) {
  const Vec2 grip = cableWithGrip(c, {1.5f, 5.5f}, {22.5f, 2.5f}, 12.0f);
  c.fill(segment(grip, {12.0f, 11.0f}, 0.45f), kWhite);
  c.fill(segment({12.0f, 11.0f}, {12.0f, 17.0f}, 0.9f), kWhite);
  c.fill(segment({7.0f, 17.2f}, {17.0f, 17.2f}, 1.0f), kWhite);
  c.fill(segment({2.0f, 22.2f}, {22.0f, 19.2f}, 0.7f), kWhite);
}

void drawZipLine(PixelCanvas& c) {
  const Vec2 a{1.5f, 2.5f}, b{22.5f, 12.5f};
  c.fill(segment(a, b, 0.65f), kWhite);
  const Vec2 pulley = onCable(a, b, 9.0f);
  c.fill(circle(pulley, 1.6f), kWhite);
  c.fill(segment(pulley, {9.0f, 10.0f}, 0.5f), kWhite);
  c.fill(segment({6.8f, 10.0f}, {11.2f, 10.0f}, 0.5f), kWhite);
  c.fill(segment({7.2f, 10.0f}, {8.0f, 13.4f}, 0.55f), kWhite);
  c.fill(segment({10.8f, 10.0f}, {10.0f, 13.4f}, 0.55f), kWhite);
  c.fill(circle({9.0f, 12.0f}, 1.3f), kWhite);
  c.fill(segment({9.0f, 14.0f}, {9.0f, 17.6f}, 1.4f), kWhite);
  c.fill(segment({9.0f, 17.6f}, {7.4f, 21.8f}, 0.75f), kWhite);
  c.fill(segment({9.0f, 17.6f}, {10.9f, 21.4f}, 0.75f), kWhite);
}

void drawMaterialLift(PixelCanvas& c) {
  const Vec2 grip = cableWithGrip(c, {1.5f, 7.0f}, {22.5f, 3.0f}, 12.0f);
  c.fill(segment(grip, {12.0f, 9.4f}, 0.7f), kWhite);
  c.fill(segment({12.0f, 9.4f}, {7.6f, 11.8f}, 0.5f), kWhite);
  c.fill(segment({12.0f, 9.4f}, {16.4f, 11.8f}, 0.5f), kWhite);
  c.fill(roundedBox({12.0f, 16.2f}, {5.4f, 4.6f}, 0.8f), kWhite);
  c.erase(roundedBox({12.0f, 16.2f}, {3.8f, 3.0f}, 0.3f));
  c.fill(segment({8.6f, 18.8f}, {15.4f, 13.6f}, 0.8f), kWhite);
}

/// Funicular: a car with vertical ends standing on an inclined rail.
void drawFunicular(PixelCanvas& c) {
  constexpr float kSlope = -9.0f / 21.0f;
  const auto rail = [&](float x) { return 21.5f + kSlope * (x - 1.5f); };
  c.fill(segment({1.5f, rail(1.5f)}, {22.5f, rail(22.5f)}, 0.7f), kWhite);
  const auto bottom = [&](float x) { return rail(x) - 2.6f; };
  const auto top = [&](float x) { return bottom(x) - 7.4f; };
  c.fill(polygon({{4.0f, top(4.0f)}, {20.0f, top(20.0f)}, {20.0f, bottom(20.0f)}, {4.0f, bottom(4.0f)}}), kWhite);
  for (float x0 : {5.6f, 10.6f, 15.6f}) {
    const float x1 = x0 + 3.2f;
    c.erase(polygon({{x0, top(x0) + 1.4f}, {x1, top(x1) + 1.4f}, {x1, top(x1) + 4.2f}, {x0, top(x0) + 4.2f}}));
  }
  for (float x : {7.5f, 16.5f}) c.fill(circle({x, rail(x) - 1.2f}, 1.2f), kWhite);
}

/// Hybrid lift: chairs and cabins on the same cable.
void drawHybridLift(PixelCanvas& c) {
  const Vec2 a{1.5f, 8.0f}, b{22.5f, 3.0f};
  c.fill(segment(a, b, 0.7f), kWhite);
  const Vec2 chairGrip = onCable(a, b, 8.6f);
  c.fill(circle(chairGrip, 1.0f), kWhite);
  drawChair(c, chairGrip, 0.72f);
  const Vec2 cabinGrip = onCable(a, b, 17.0f);
  c.fill(circle(cabinGrip, 1.0f), kWhite);
  c.fill(segment(cabinGrip, {17.0f, 9.4f}, 0.6f), kWhite);
  c.fill(roundedBox({17.0f, 13.6f}, {4.3f, 4.4f}, 1.6f), kWhite);
  c.erase(roundedBox({15.1f, 12.2f}, {1.3f, 1.4f}, 0.5f));
  c.erase(roundedBox({18.9f, 12.2f}, {1.3f, 1.4f}, 0.5f));
}

/// Two crossed skis with bindings, the rental shop sign.
void drawCrossedSkis(PixelCanvas& c) {
  const auto ski = [](bool left, float widen) {
    const Vec2 tail = left ? Vec2{5.0f, 21.5f} : Vec2{19.0f, 21.5f};
    const Vec2 tip = left ? Vec2{17.0f, 3.0f} : Vec2{7.0f, 3.0f};
    const Vec2 curl = tip + (left ? Vec2{1.6f, 0.2f} : Vec2{-1.6f, 0.2f});
    return unite(segment(tail, tip, 1.05f + widen), segment(tip, curl, 0.9f + widen));
  };
  c.fill(ski(true, 0.0f), kWhite);
  c.erase(ski(false, 0.9f));
  c.fill(ski(false, 0.0f), kWhite);
  c.erase(roundedBox({8.35f, 16.3f}, {0.5f, 0.5f}, 0.2f));
  c.erase(roundedBox({15.65f, 16.3f}, {0.5f, 0.5f}, 0.2f));
}

/// Cluster badge: a disc inside a ring; the count is written over it.
void drawCluster(PixelCanvas& c) {
  c.fill(circle({12.0f, 12.0f}, 8.6f), kWhite);
  c.fill(ring({12.0f, 12.0f}, 10.7f, 0.9f), kWhite);
}

/// One point of a compass rose toward `degrees` (0 up, clockwise) from the centre, as two
/// halves in their own shades, so that the point reads as a ridge lit from one side.
void rosePoint(PixelCanvas& c, Vec2 centre, float degrees, float length, float halfWidth, const Color& left,
               const Color& right) {
  const float a = degrees * 3.14159265f / 180.0f;
  const Vec2 along{std::sin(a), -std::cos(a)};  // design y grows downward
  const Vec2 across{-along.y, along.x};
  const Vec2 tip = centre + along * length;
  c.fill(polygon({centre, tip, centre - across * halfWidth}), left);
  c.fill(polygon({centre, tip, centre + across * halfWidth}), right);
}

/// Compass rose: a light dial with a tick ring, four short intercardinal points under four
/// long cardinal ones, north in red; the control turns with the camera.
void drawCompass(PixelCanvas& c) {
  const Vec2 centre{12.0f, 12.0f};
  const Color dark{0.20f, 0.22f, 0.26f, 1.0f};
  const Color mid{0.45f, 0.48f, 0.53f, 1.0f};
  const Color light{0.72f, 0.74f, 0.78f, 1.0f};
  c.fill(circle(centre, 11.4f), Color{1.0f, 1.0f, 1.0f, 0.92f});
  c.fill(ring(centre, 10.7f, 0.45f), dark);
  for (int tick = 0; tick < 16; ++tick) {
    const float a = static_cast<float>(tick) * 3.14159265f / 8.0f;
    const Vec2 direction{std::sin(a), -std::cos(a)};
    const float inner = tick % 4 == 0 ? 8.9f : 9.5f;
    c.fill(segment(centre + direction * inner, centre + direction * 10.1f, 0.25f), mid);
  }
  for (float degrees : {45.0f, 135.0f, 225.0f, 315.0f}) rosePoint(c, centre, degrees, 6.2f, 1.5f, light, mid);
  for (float degrees : {90.0f, 180.0f, 270.0f}) rosePoint(c, centre, degrees, 8.6f, 2.1f, mid, dark);
  rosePoint(c, centre, 0.0f, 9.0f, 2.3f, Color{0.93f, 0.30f, 0.26f, 1.0f}, Color{0.72f, 0.10f, 0.09f, 1.0f});
  c.fill(circle(centre, 1.3f), dark);
  c.fill(circle(centre, 0.7f), kWhite);
}

/// Person placeholder background: an even blue-grey square under the white person glyph.
void drawPersonBackground(PixelCanvas& c) {
  c.fill(roundedBox({12.0f, 12.0f}, {12.0f, 12.0f}, 0.0f), Color{0.60f, 0.67f, 0.75f, 1.0f});
}

// Code points are those of the Material Icons font's published codepoints list.
constexpr std::array kRecipes{
    IconRecipe{"icons/lift/GONDOLA", {}, 0, drawGondola},
    IconRecipe{"icons/lift/CHAIR", {}, 0, drawChairLift},
    IconRecipe{"icons/lift/DRAG", {}, 0, drawDragLift},
    IconRecipe{"icons/lift/ZIP", {}, 0, drawZipLine},
    IconRecipe{"icons/lift/TRAIN", {}, 0, drawFunicular},
    IconRecipe{"icons/lift/HIGHGONDOLA", {}, 0, drawHighGondola},
    IconRecipe{"icons/lift/MATERIAL", {}, 0, drawMaterialLift},
    IconRecipe{"icons/lift/HYBRID", {}, 0, drawHybridLift},
    IconRecipe{"icons/poi/toilet", "wc", 0xe63d},
    IconRecipe{"icons/poi/parking", "local_parking", 0xe54f},
    IconRecipe{"icons/poi/hut", "cabin", 0xe589},
    IconRecipe{"icons/poi/busstop", "directions_bus", 0xe530},
    IconRecipe{"icons/poi/trainstop", "train", 0xe570},
    IconRecipe{"icons/poi/webcam", "videocam", 0xe04b},
    IconRecipe{"icons/poi/more", "more_horiz", 0xe5d3},
    IconRecipe{"icons/poi/school", "school", 0xe80c},
    IconRecipe{"icons/poi/rental", {}, 0, drawCrossedSkis},
    IconRecipe{"icons/poi/ticketoffice", "confirmation_number", 0xe638},
    IconRecipe{"icons/poi/other", "place", 0xe55f},
    IconRecipe{"icons/slope", "downhill_skiing", 0xe509},
    IconRecipe{"icons/cluster", {}, 0, drawCluster},
    IconRecipe{"icons/compass", {}, 0, drawCompass, 1.0f, 2 * kIconSize},
    IconRecipe{"icons/person", "person", 0xe7fd, drawPersonBackground, 0.8f},
    IconRecipe{"icons/button/close", "close", 0xe5cd},
    IconRecipe{"icons/button/back", "arrow_back", 0xe5c4},
    IconRecipe{"icons/button/layers", "layers", 0xe53b},
    IconRecipe{"icons/button/friends", "group", 0xe7ef},
    IconRecipe{"icons/button/play", "play_arrow", 0xe037},
    IconRecipe{"icons/button/pause", "pause", 0xe034},
    IconRecipe{"icons/button/ar", "view_in_ar", 0xe9fe},
    IconRecipe{"icons/button/details", "info", 0xe88e},
    IconRecipe{"icons/button/booking", "event_available", 0xe614},
    IconRecipe{"icons/button/webcam", "live_tv", 0xe639},
    IconRecipe{"icons/button/replay", "replay", 0xe042},
    IconRecipe{"icons/button/scroll_left", "chevron_left", 0xe5cb},
    IconRecipe{"icons/button/scroll_right", "chevron_right", 0xe5cc},
    IconRecipe{"icons/button/scroll_up", "expand_less", 0xe5ce},
    IconRecipe{"icons/button/scroll_down", "expand_more", 0xe5cf},
};

/// Lays the glyph centred (by its ink) over the canvas.
void drawGlyph(PixelCanvas& canvas, const IconRecipe& recipe, const GlyphRasterizer& font) {
  const GlyphBitmap glyph = font.render(recipe.codepoint, int(std::lround(float(recipe.size) * recipe.glyphScale)));
  canvas.fillCoverage(glyph, (recipe.size - glyph.width) / 2, (recipe.size - glyph.height) / 2, kWhite);
}

}  // namespace

std::span<const IconRecipe> iconRecipes() { return kRecipes; }

const IconRecipe* findIconRecipe(std::string_view name) {
  const auto found = std::find_if(kRecipes.begin(), kRecipes.end(), [&](const IconRecipe& r) { return r.name == name; });
  return found == kRecipes.end() ? nullptr : &*found;
}

Texture makeIcon(const IconRecipe& recipe, const GlyphRasterizer* iconFont) {
  PixelCanvas canvas(recipe.size, recipe.size, float(recipe.size) / kDesignGrid);
  if (recipe.draw) recipe.draw(canvas);
  if (!recipe.glyphName.empty()) {
    if (!iconFont) throw std::invalid_argument("The icon " + std::string(recipe.name) + " needs the icon font");
    drawGlyph(canvas, recipe, *iconFont);
  }
  return canvas.toTexture(std::string(recipe.name), TextureWrap::Clamp, true);
}

}  // namespace engine
