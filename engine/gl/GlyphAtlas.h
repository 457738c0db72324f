// Glyphs of text fonts rendered once with FreeType (through the engine's GlyphRasterizer) and
// packed into atlas textures, so that every text of a frame draws from a few textures. Pages
// are single-channel coverage textures of 1024 x 1024 filled shelf by shelf; a glyph that does
// not fit on the last page opens a new one, so glyphs handed out never move.
#pragma once

#include "engine/gl/GlObjects.h"
#include "engine/math/MathTypes.h"
#include "engine/resources/GlyphRasterizer.h"
#include "engine/ui/PreparedGlyphs.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace engine::gl {

/// A glyph's place in the atlas and on the text line.
struct AtlasGlyph {
  int page = 0;          ///< atlas page holding the bitmap
  Vec2 uvMin{0};         ///< texture coordinates of the bitmap's top-left corner
  Vec2 uvMax{0};         ///< texture coordinates of the bitmap's bottom-right corner
  int width = 0;         ///< bitmap columns (0 for blank glyphs such as spaces)
  int height = 0;        ///< bitmap rows
  int left = 0;          ///< pixels from the pen position to the first column
  int top = 0;           ///< pixels from the baseline up to the first row
  int advance = 0;       ///< pixels the pen moves on
};

/// Font faces and their rendered glyphs.
class GlyphAtlas {
 public:
  /// Side length of an atlas page.
  static constexpr int kPageSize = 1024;
  static_assert(GlyphKey::kMaxPixelSize <= kPageSize / 4);

  GlyphAtlas();
  ~GlyphAtlas();
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  /// The glyph of a code point at a pixel size in the font file, placed on first use, from its
  /// bitmap made ahead when `prepared` has it, else rendered now. A code point the font lacks
  /// shows the font's "?" (or nothing when that is missing too). Throws std::runtime_error when
  /// the font file cannot be read.
  const AtlasGlyph& glyph(const std::filesystem::path& font, char32_t codepoint, int pixelSize,
                          PreparedGlyphs* prepared = nullptr);
  /// The GL texture of a page.
  GLuint pageTexture(int page) const { return pages_.at(std::size_t(page)).texture.name(); }
  /// Number of pages in use.
  int pageCount() const { return int(pages_.size()); }

 private:
  struct Page {
    GlTexture texture;
    int shelfY = 0;       // top of the current shelf
    int shelfHeight = 0;  // tallest glyph on it
    int cursorX = 0;      // next free column on it
  };
  const GlyphRasterizer& face(const std::filesystem::path& font);
  AtlasGlyph place(const GlyphBitmap& bitmap);
  void addPage();

  std::map<std::string, std::unique_ptr<GlyphRasterizer>> faces_;
  std::map<std::tuple<std::string, char32_t, int>, AtlasGlyph> glyphs_;
  std::vector<Page> pages_;
};

}  // namespace engine::gl
