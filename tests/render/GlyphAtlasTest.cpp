// The glyph atlas fed with glyphs made ahead on a worker thread holds the same glyphs at the
// same places, texel for texel, as one that renders every glyph itself, so text drawn from it
// is the same to the bit.
#include "RenderFixture.h"

#include "engine/gl/GlyphAtlas.h"
#include "engine/resources/FontLocator.h"

#include <epoxy/gl.h>

#include <string>
#include <vector>

namespace engine::gl::testing {
namespace {

std::vector<std::uint8_t> pageTexels(const GlyphAtlas& atlas, int page) {
  std::vector<std::uint8_t> texels(std::size_t(GlyphAtlas::kPageSize) * GlyphAtlas::kPageSize);
  glBindTexture(GL_TEXTURE_2D, atlas.pageTexture(page));
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RED, GL_UNSIGNED_BYTE, texels.data());
  return texels;
}

TEST(GlyphAtlasTest, GlyphsMadeAheadFillTheAtlasAsGlyphsRenderedOnTheSpot) {
  sharedContext().makeCurrent();
  const std::filesystem::path sans = FontLocator().find("DejaVuSans");
  const std::filesystem::path bold = FontLocator().find("DejaVuSans-Bold");
  struct Lookup {
    std::filesystem::path font;
    char32_t codepoint;
    int pixelSize;
  };
  std::vector<Lookup> lookups;
  for (const char32_t c : std::u32string(U"Pic dels Maians 2913 m\U0010FFFD")) {
    lookups.push_back({sans, c, 12});
    lookups.push_back({bold, c, 21});
  }
  // Made ahead in another order than the atlas meets them, and not all of them.
  PreparedGlyphs prepared;
  std::vector<GlyphKey> keys;
  for (auto it = lookups.rbegin(); it != lookups.rend(); it += 2) keys.push_back({it->font.string(), it->codepoint, it->pixelSize});
  prepared.prepare(keys);
  prepared.wait();

  GlyphAtlas ahead, onTheSpot;
  for (const Lookup& l : lookups) {
    const AtlasGlyph& a = ahead.glyph(l.font, l.codepoint, l.pixelSize, &prepared);
    const AtlasGlyph& b = onTheSpot.glyph(l.font, l.codepoint, l.pixelSize);
    EXPECT_EQ(a.page, b.page);
    EXPECT_EQ(a.uvMin, b.uvMin) << std::uint32_t(l.codepoint);
    EXPECT_EQ(a.uvMax, b.uvMax) << std::uint32_t(l.codepoint);
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
    EXPECT_EQ(a.left, b.left);
    EXPECT_EQ(a.top, b.top);
    EXPECT_EQ(a.advance, b.advance);
  }
  ASSERT_EQ(ahead.pageCount(), 1);
  ASSERT_EQ(onTheSpot.pageCount(), 1);
  EXPECT_TRUE(pageTexels(ahead, 0) == pageTexels(onTheSpot, 0));
}

}  // namespace
}  // namespace engine::gl::testing
