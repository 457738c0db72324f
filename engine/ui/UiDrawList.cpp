// The draw list: every canvas's visible graphics turned into tinted triangles and placed glyphs.
#include "engine/ui/UiDrawList.h"

#include "engine/core/Engine.h"
#include "engine/ui/CanvasWalk.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

#include <cmath>

namespace engine {

namespace {

using detail::WalkState;

// A quad of the element in local units with its texture coordinates.
struct LocalQuad {
  Rect area;
  Rect uv;  // u from the left, v from the texture's top row: (u0, v0) is the quad's upper-left corner
};

void addQuad(UiDrawItem& item, const WalkState& state, const LocalQuad& q, const Color& color) {
  // An empty quad adds nothing, so callers can pass a zero fill or a collapsed nine-slice cell
  // without checking it first.
  if (q.area.width <= 0 || q.area.height <= 0) return;
  const std::array<Vec2, 4> c = state.corners(q.area);  // LL, UL, UR, LR
  // Corners are in y-up space while v grows downwards, so the lower corners take yMax() of the uv
  // rectangle and the upper ones its y. Swapping the two would draw every picture upside down.
  const float u0 = q.uv.x, u1 = q.uv.xMax(), vTop = q.uv.y, vBottom = q.uv.yMax();
  const UiVertex ll{c[0], {u0, vBottom}, color}, ul{c[1], {u0, vTop}, color};
  const UiVertex ur{c[2], {u1, vTop}, color}, lr{c[3], {u1, vBottom}, color};
  // Two triangles share the diagonal from lower-left to upper-right, so each quad adds six
  // vertices.
  item.vertices.insert(item.vertices.end(), {ll, ul, ur, ll, ur, lr});
}

// The sprite's rectangle in texture coordinates.
Rect spriteUv(const Sprite& sprite) {
  const Texture* texture = sprite.texture.get();
  // Without a usable texture size there is nothing to divide by, so the full 0 to 1 range is
  // returned.
  if (!texture || texture->width <= 0 || texture->height <= 0) return {0, 0, 1, 1};
  const float w = static_cast<float>(texture->width), h = static_cast<float>(texture->height);
  // A 32 x 16 sprite at (64, 0) in a 128 x 64 texture gives (0.5, 0, 0.25, 0.25).
  return {sprite.rect.x / w, sprite.rect.y / h, sprite.rect.width / w, sprite.rect.height / h};
}

// Cuts the rectangle and its uv by the same fraction, so the picture is uncovered as the amount
// grows rather than squeezed.
void addFilled(UiDrawItem& item, const WalkState& state, const Image& image, Rect area, Rect uv, const Color& color) {
  const float f = image.fillAmount();
  if (image.fillMethod() == FillMethod::Horizontal) {
    const float w = area.width * f, du = uv.width * f;
    // Filling from the end keeps the right part: an area at x 0 with width 200 and f = 0.25 gives
    // w = 50 and x = 150. This has to happen before the widths are overwritten, because xMax()
    // depends on them.
    if (image.fillFromEnd()) {
      area.x = area.xMax() - w;
      uv.x = uv.xMax() - du;
    }
    area.width = w;
    uv.width = du;
  } else {
    // Vertical: rectangle y grows upwards, texture v grows downwards.
    const float h = area.height * f, dv = uv.height * f;
    // From the end the area moves up and uv.y already names the top row. Otherwise the area stays
    // at the bottom and uv must move to the lower rows: a full uv with f = 0.25 starts at v =
    // 0.75.
    if (image.fillFromEnd()) area.y = area.yMax() - h;
    else uv.y = uv.yMax() - dv;
    area.height = h;
    uv.height = dv;
  }
  addQuad(item, state, {area, uv}, color);
}

// Nine-slice: the sprite's borders keep their size; the middle stretches.
void addSliced(UiDrawItem& item, const WalkState& state, const Image& image, const Sprite& sprite, const Rect& area,
               const Rect& uv, const Color& color) {
  const Vec4 b = sprite.border;  // left, bottom, right, top in sprite pixels
  const float ppu = image.pixelsPerUnit();
  float left = b.x / ppu, bottom = b.y / ppu, right = b.z / ppu, top = b.w / ppu;
  // Borders that don't fit are shrunk together: 20 + 20 in a width of 30 gives k = 0.75 and 15
  // each, leaving a middle column of width 0 that addQuad skips.
  if (left + right > area.width && left + right > 0) {
    const float k = area.width / (left + right);
    left *= k, right *= k;
  }
  if (bottom + top > area.height && bottom + top > 0) {
    const float k = area.height / (bottom + top);
    bottom *= k, top *= k;
  }
  const float sw = static_cast<float>(sprite.rect.width > 0 ? sprite.rect.width : 1);
  const float sh = static_cast<float>(sprite.rect.height > 0 ? sprite.rect.height : 1);
  const float xs[4] = {area.x, area.x + left, area.xMax() - right, area.xMax()};
  const float ys[4] = {area.y, area.y + bottom, area.yMax() - top, area.yMax()};
  // The uv cuts use the unscaled border in sprite pixels, so a corner shrunk above still shows its
  // whole part of the picture.
  const float us[4] = {uv.x, uv.x + uv.width * b.x / sw, uv.xMax() - uv.width * b.z / sw, uv.xMax()};
  // v runs from the top row: the rectangle's bottom edge is the sprite's last row.
  const float vs[4] = {uv.yMax(), uv.yMax() - uv.height * b.y / sh, uv.y + uv.height * b.w / sh, uv.y};
  // Row 0 is the bottom row. For a full uv, a sprite 32 high and borders of 8, vs is {1, 0.75,
  // 0.25, 0}, so row 0 starts at v = vs[1] = 0.75 with height 0.25.
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col)
      addQuad(item, state,
              {{xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]},
               {us[col], vs[row + 1], us[col + 1] - us[col], vs[row] - vs[row + 1]}},
              color);
}

void fillImage(UiDrawItem& item, const Image& image, const Rect& area, const WalkState& state) {
  const Sprite* sprite = image.sprite();
  if (sprite) item.texture = sprite->texture;
  const Rect uv = sprite ? spriteUv(*sprite) : Rect{0, 0, 1, 1};
  const bool hasBorder = sprite && sprite->border != Vec4{0};
  switch (image.type()) {
    case ImageType::Filled:
      addFilled(item, state, image, area, uv, item.color);
      break;
    case ImageType::Sliced:
      if (hasBorder) {
        addSliced(item, state, image, *sprite, area, uv, item.color);
        break;
      }
      // A sliced image without a sprite or without borders has nothing to keep fixed and is drawn
      // as one quad.
      [[fallthrough]];
    case ImageType::Simple:
      addQuad(item, state, {area, uv}, item.color);
      break;
  }
}

void fillRawImage(UiDrawItem& item, const RawImage& raw, const Rect& area, const WalkState& state) {
  item.texture = raw.texture();
  const Rect& r = raw.uvRect();  // y from the texture's lower-left corner
  // Flips the rectangle to count v from the top row: y = 0 with height 0.25, the lowest quarter,
  // becomes v = 0.75.
  addQuad(item, state, {area, {r.x, 1 - r.yMax(), r.width, r.height}}, item.color);
}

void fillText(UiDrawItem& item, const Text& text, const Rect& area, const WalkState& state) {
  const TextLayout& layout = text.layoutIn(area);
  // A glyph has one pixel size, so an uneven scale is averaged: (2, 1) gives 1.5, and size 14
  // becomes 21 pixels. The absolute values keep mirrored text at a positive size.
  const float pixelsPerUnit = (std::abs(state.scale.x) + std::abs(state.scale.y)) * 0.5f;
  item.glyphs.reserve(layout.glyphs.size());
  for (const LaidOutGlyph& g : layout.glyphs) {
    const Color color = glyphColor(g, item.color);
    if (color.a <= 0) continue;
    item.glyphs.push_back({g.codepoint, g.font, g.size * pixelsPerUnit, Vec2(state.toWorld(g.origin)), color});
  }
}

Vec2 screenAxis(const WalkState& state, const Vec3& axis) {
  if (!state.turned) return Vec2(axis);
  const Vec2 v = Vec2(state.rotation * axis);
  const float length = glm::length(v);
  // An axis turned towards the depth direction has almost no length on screen; the unturned axis
  // is returned then, which avoids dividing by zero.
  return length > 1e-6f ? v / length : Vec2(axis);
}

}  // namespace

void UiDrawList::buildInto(const Engine& engine) {
  // Counts the items written so far. Items of the previous build are overwritten in place, so
  // their vectors keep their capacity.
  std::size_t used = 0;
  const UiSystem* ui = engine.system<UiSystem>();
  if (!ui) {
    items.clear();
    return;
  }
  for (const Canvas* canvas : ui->canvasesInOrder()) {
    detail::walkCanvas(*canvas, [&](const Graphic& graphic, const Rect& area, const WalkState& state) {
      Color color = graphic.color();
      color.a *= graphic.fadeAlpha() * state.groupAlpha;
      if (color.a <= 0) return;
      const std::array<Vec2, 4> corners = state.corners(area);
      // The test uses the bounding box of the corners, so a turned element just outside the clip
      // can still be kept.
      if (state.clipped && !detail::boundsOf(corners).overlaps(state.clip)) return;
      if (used == items.size()) items.emplace_back();
      UiDrawItem& item = items[used];
      item.kind = graphic.kind();
      item.graphic = &graphic;
      item.canvasSortOrder = canvas->sortOrder();
      item.corners = corners;
      item.color = color;
      // A reused item still holds another graphic's data. The fill functions append, and a text or
      // an image without a sprite never sets the texture, so all three must be emptied here.
      item.texture.reset();
      item.vertices.clear();
      item.glyphs.clear();
      item.xAxis = screenAxis(state, {1, 0, 0});
      item.yAxis = screenAxis(state, {0, 1, 0});
      item.clipped = state.clipped;
      item.clip = state.clip;
      switch (graphic.kind()) {
        case GraphicKind::Image:
          fillImage(item, static_cast<const Image&>(graphic), area, state);
          break;
        case GraphicKind::RawImage:
          fillRawImage(item, static_cast<const RawImage&>(graphic), area, state);
          break;
        case GraphicKind::Text:
          fillText(item, static_cast<const Text&>(graphic), area, state);
          break;
      }
      ++used;
    });
  }
  // Drops items left over from a longer previous build.
  items.resize(used);
}

UiDrawList UiDrawList::build(const Engine& engine) {
  UiDrawList list;
  list.buildInto(engine);
  return list;
}

}  // namespace engine
