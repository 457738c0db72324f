// Fonts: a FreeType face read for its metrics in font units.
#include "engine/ui/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <stdexcept>

namespace engine {

// Owns the FreeType handles. The face is released before its library, because FT_Done_FreeType
// also destroys the faces still open in it. The null checks let a constructor that throws halfway
// clean up whatever it had opened.
struct Font::Face {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  ~Face() {
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
};

Font::Font(std::string name, const std::filesystem::path& file)
    : name_(std::move(name)), path_(file), face_(std::make_unique<Face>()) {
  if (FT_Init_FreeType(&face_->library) != 0) throw std::runtime_error("FreeType could not start");
  if (FT_New_Face(face_->library, file.string().c_str(), 0, &face_->face) != 0)
    throw std::runtime_error("FreeType cannot read the font file " + file.string());
  const FT_Face face = face_->face;
  // Bitmap-only fonts have no metrics in font units, and unitsPerEm_ is a divisor later, so zero
  // must not pass.
  if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0)
    throw std::runtime_error("the font file " + file.string() + " holds no scalable font");
  unitsPerEm_ = face->units_per_EM;
  ascender_ = face->ascender;
  descender_ = face->descender;
  lineGap_ = face->height;
}

Font::~Font() = default;

// Returns the advance in font units, cached per character. A missing character gets glyph index 0,
// the missing-glyph box, and a failed lookup is cached as 0.
int Font::advanceUnits(char32_t codepoint) const {
  if (const auto it = advances_.find(codepoint); it != advances_.end()) return it->second;
  const FT_UInt index = FT_Get_Char_Index(face_->face, codepoint);
  FT_Fixed advance = 0;
  // FT_LOAD_NO_SCALE yields font units instead of 16.16 pixels.
  if (FT_Get_Advance(face_->face, index, FT_LOAD_NO_SCALE, &advance) != 0) advance = 0;
  const int units = static_cast<int>(advance);
  advances_.emplace(codepoint, units);
  return units;
}

// With 2048 units per em, an advance of 1024 at size 15 gives 7.5.
float Font::advance(char32_t codepoint, float size) const {
  return static_cast<float>(advanceUnits(codepoint)) * size / static_cast<float>(unitsPerEm_);
}

bool Font::hasGlyph(char32_t codepoint) const { return FT_Get_Char_Index(face_->face, codepoint) != 0; }

}  // namespace engine
