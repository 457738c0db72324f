// Renders single glyphs of a font file into coverage bitmaps with FreeType (used for icons
// drawn from an icon font).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace engine {

/// An 8-bit coverage bitmap of one glyph, row 0 at the top, with its placement on a text line.
struct GlyphBitmap {
  int width = 0;                       ///< columns
  int height = 0;                      ///< rows
  std::vector<std::uint8_t> coverage;  ///< width * height values, 255 = fully covered
  int left = 0;                        ///< pixels from the pen position to the first column
  int top = 0;                         ///< pixels from the baseline up to the first row
  int advance = 0;                     ///< pixels the pen moves on after this glyph
};

/// One font face opened with FreeType; closed with the object.
class GlyphRasterizer {
 public:
  /// Opens the font file; throws std::runtime_error when FreeType cannot read it.
  explicit GlyphRasterizer(const std::filesystem::path& fontFile);
  ~GlyphRasterizer();
  GlyphRasterizer(const GlyphRasterizer&) = delete;
  GlyphRasterizer& operator=(const GlyphRasterizer&) = delete;

  /// True when the font has a glyph for the code point.
  bool hasGlyph(char32_t codepoint) const;
  /// The glyph at the given em size in pixels, cropped to its ink; throws std::runtime_error
  /// when the font has no glyph for the code point.
  GlyphBitmap render(char32_t codepoint, int pixelSize) const;

 private:
  struct Face;
  std::unique_ptr<Face> face_;
};

}  // namespace engine
