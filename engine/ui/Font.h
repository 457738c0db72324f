// A text font for layout: one FreeType face read for its metrics (advances, ascent, descent,
// line spacing) in font units, scaled linearly to any font size, so that a text measured at
// size 15 is exactly 1.5 times as wide as at size 10 and the same on every screen. Advances are
// FreeType's unhinted advances (the linear advance FreeType reports for a size); no kerning.
//
// The renderer rasterises the glyphs itself from path() at the pixel size the draw list gives.
// Fonts are shared through the UiSystem's cache; a Font is used on the main thread only.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>

namespace engine {

/// A font face for text measurement.
class Font {
 public:
  /// Opens the font file; throws std::runtime_error naming the file when FreeType cannot read it.
  Font(std::string name, const std::filesystem::path& file);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  /// The font's name ("DejaVuSans").
  const std::string& name() const { return name_; }
  /// The font file.
  const std::filesystem::path& path() const { return path_; }
  /// Font units per em.
  int unitsPerEm() const { return unitsPerEm_; }

  /// Horizontal advance of a character at a font size (canvas units); a character the font
  /// lacks advances like the font's missing-glyph box.
  float advance(char32_t codepoint, float size) const;
  /// True when the font has a glyph for the character.
  bool hasGlyph(char32_t codepoint) const;
  /// Height above the baseline at a font size.
  float ascent(float size) const { return ascender_ * size / unitsPerEm_; }
  /// Depth below the baseline at a font size (positive).
  float descent(float size) const { return -descender_ * size / unitsPerEm_; }
  /// Distance between the baselines of two lines at a font size.
  float lineHeight(float size) const { return lineGap_ * size / unitsPerEm_; }

 private:
  struct Face;
  int advanceUnits(char32_t codepoint) const;

  std::string name_;
  std::filesystem::path path_;
  std::unique_ptr<Face> face_;
  int unitsPerEm_ = 2048;
  int ascender_ = 0;
  int descender_ = 0;
  int lineGap_ = 0;
  mutable std::unordered_map<char32_t, int> advances_;
};

}  // namespace engine
