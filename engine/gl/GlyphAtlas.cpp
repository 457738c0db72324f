// Glyph rasterisation and shelf packing into atlas pages.
#include "engine/gl/GlyphAtlas.h"

#include "engine/gl/TextureCache.h"

#include <epoxy/gl.h>

#include <algorithm>

namespace engine::gl {
namespace {

// Gives each font, codepoint and clamped pixel size a rectangle on an atlas page, rasterised at
// most once per key. glyph() checks its cache, then takes a glyph prepared ahead or renders one,
// and place() packs the bitmap along shelves of the last page and uploads it. When a shelf no
// longer fits, addPage() starts a new page.
constexpr int kPadding = 1;  // empty pixels around every glyph, so filtering never reaches a neighbour

}  // namespace

GlyphAtlas::GlyphAtlas() = default;
GlyphAtlas::~GlyphAtlas() = default;

const GlyphRasterizer& GlyphAtlas::face(const std::filesystem::path& font) {
  auto& slot = faces_[font.string()];
  if (!slot) slot = std::make_unique<GlyphRasterizer>(font);
  return *slot;
}

const AtlasGlyph& GlyphAtlas::glyph(const std::filesystem::path& font, char32_t codepoint, int pixelSize,
                                     PreparedGlyphs* prepared) {
  // Clamped before the key is built, so sizes 0 and 1 share one entry.
  pixelSize = std::clamp(pixelSize, 1, GlyphKey::kMaxPixelSize);
  const auto key = std::make_tuple(font.string(), codepoint, pixelSize);
  if (const auto found = glyphs_.find(key); found != glyphs_.end()) return found->second;

  std::optional<PreparedGlyph> shown;
  if (prepared) shown = prepared->take({font.string(), codepoint, pixelSize});
  if (!shown) shown = renderShownGlyph(face(font), codepoint, pixelSize);
  // A glyph that is not drawn is cached as an empty entry, so it is not rendered again.
  const AtlasGlyph glyph = shown->drawn ? place(shown->bitmap) : AtlasGlyph{};
  return glyphs_.emplace(key, glyph).first->second;
}

void GlyphAtlas::addPage() {
  Page page;
  page.texture = GlTexture::make();
  const ScratchUnit unit;
  glBindTexture(GL_TEXTURE_2D, page.texture.name());
  // Zeros make the padding read as no coverage.
  const std::vector<std::uint8_t> empty(std::size_t(kPageSize) * kPageSize, 0);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kPageSize, kPageSize, 0, GL_RED, GL_UNSIGNED_BYTE, empty.data());
  setLinearClampSampling();
  pages_.push_back(std::move(page));
}

AtlasGlyph GlyphAtlas::place(const GlyphBitmap& bitmap) {
  AtlasGlyph glyph;
  glyph.width = bitmap.width;
  glyph.height = bitmap.height;
  glyph.left = bitmap.left;
  glyph.top = bitmap.top;
  glyph.advance = bitmap.advance;
  if (bitmap.width == 0 || bitmap.height == 0) return glyph;

  const int w = bitmap.width + kPadding;
  const int h = bitmap.height + kPadding;
  if (pages_.empty()) addPage();
  Page* page = &pages_.back();
  if (page->cursorX + w > kPageSize) {  // next shelf
    page->shelfY += page->shelfHeight;
    page->shelfHeight = 0;
    page->cursorX = 0;
  }
  if (page->shelfY + h > kPageSize) {
    addPage();
    page = &pages_.back();
  }
  // The fit tests count only the padding before the bitmap, while the cursor also reserves one
  // pixel after it. With the cursor at 0, a bitmap 10 wide sits at x 1 to 10, the cursor moves to
  // 12, and the next bitmap starts at 13.
  const int x = page->cursorX + kPadding;
  const int y = page->shelfY + kPadding;
  page->cursorX += w + kPadding;
  page->shelfHeight = std::max(page->shelfHeight, h + kPadding);

  const ScratchUnit unit;
  glBindTexture(GL_TEXTURE_2D, page->texture.name());
  // Rows are packed one byte per pixel; the default alignment of 4 would read a row of 5 as 8
  // bytes.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, bitmap.width, bitmap.height, GL_RED, GL_UNSIGNED_BYTE,
                  bitmap.coverage.data());
  glyph.page = int(pages_.size()) - 1;
  glyph.uvMin = {float(x) / kPageSize, float(y) / kPageSize};
  glyph.uvMax = {float(x + bitmap.width) / kPageSize, float(y + bitmap.height) / kPageSize};
  return glyph;
}

}  // namespace engine::gl
