// FreeType face handling: one library and one face per rasterizer, released in reverse order.
#include "engine/resources/GlyphRasterizer.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

namespace engine {
namespace {

// Opens one FreeType face and copies its glyphs out as tightly packed coverage rows. Rendering
// goes from code point to glyph index, then size, load and rasterize, all through the face's
// single glyph slot. The pixel size and that slot are state shared by render calls, although
// render is const, so calls on one object must not overlap.
std::string codepointText(char32_t codepoint) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", unsigned(codepoint));
  return text;
}

}  // namespace

struct GlyphRasterizer::Face {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  std::string file;

  explicit Face(const std::filesystem::path& path) : file(path.string()) {
    if (FT_Init_FreeType(&library) != 0) throw std::runtime_error("FreeType could not start");
    if (FT_New_Face(library, file.c_str(), 0, &face) != 0) {
      // A throwing constructor never reaches the destructor, so the library is released here.
      FT_Done_FreeType(library);
      throw std::runtime_error("FreeType cannot read the font file " + file);
    }
  }
  ~Face() {
    // The face goes first because closing the library also destroys its faces.
    FT_Done_Face(face);
    FT_Done_FreeType(library);
  }
  Face(const Face&) = delete;
  Face& operator=(const Face&) = delete;
};

GlyphRasterizer::GlyphRasterizer(const std::filesystem::path& fontFile) : face_(std::make_unique<Face>(fontFile)) {}

// Defined here because unique_ptr needs the complete Face to delete it.
GlyphRasterizer::~GlyphRasterizer() = default;

bool GlyphRasterizer::hasGlyph(char32_t codepoint) const {
  return FT_Get_Char_Index(face_->face, FT_ULong(codepoint)) != 0;
}

GlyphBitmap GlyphRasterizer::render(char32_t codepoint, int pixelSize) const {
  FT_Face face = face_->face;
  const FT_UInt index = FT_Get_Char_Index(face, FT_ULong(codepoint));
  // Index 0 is the font's missing-glyph shape, which would otherwise be drawn silently.
  if (index == 0) {
    throw std::runtime_error("The font " + face_->file + " has no glyph for " + codepointText(codepoint));
  }
  if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelSize)) != 0 || FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0 ||
      FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) {
    throw std::runtime_error("FreeType cannot render a glyph of " + face_->file);
  }
  const FT_Bitmap& source = face->glyph->bitmap;
  GlyphBitmap bitmap;
  bitmap.width = int(source.width);
  bitmap.height = int(source.rows);
  bitmap.coverage.resize(std::size_t(bitmap.width) * bitmap.height);
  bitmap.left = face->glyph->bitmap_left;
  bitmap.top = face->glyph->bitmap_top;
  // The advance is in 1/64 pixel; adding 32 rounds to nearest, so 1000 (15.625 pixels) becomes
  // 1032 >> 6 = 16.
  bitmap.advance = int((face->glyph->advance.x + 32) >> 6);
  for (int row = 0; row < bitmap.height; ++row) {
    // Source rows lie pitch bytes apart, which may exceed the width, so each is copied separately.
    const unsigned char* line = source.buffer + std::ptrdiff_t(row) * source.pitch;
    std::memcpy(bitmap.coverage.data() + std::size_t(row) * bitmap.width, line, std::size_t(bitmap.width));
  }
  return bitmap;
}

}  // namespace engine
