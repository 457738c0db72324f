// The laid-out form of a text: glyphs with their pen positions, lines, and the measured sizes,
// and layoutText(), which computes it from styled characters (RichText.h): line breaking,
// truncation and alignment. Text calls it and the renderer reads the result through the draw
// list; positions are in the text element's local canvas units, relative to its pivot, y up.
#pragma once

#include "engine/math/MathTypes.h"
#include "engine/ui/RichText.h"

#include <vector>

namespace engine {

class Font;

/// Where text sits in its rectangle.
enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

/// One character placed on a line.
struct LaidOutGlyph {
  char32_t codepoint = 0;     ///< the character
  const Font* font = nullptr; ///< its face (regular or bold)
  float size = 14;            ///< font size in canvas units
  Vec2 origin{0};             ///< pen position on the baseline, local units
  float advance = 0;          ///< horizontal advance, local units
  bool hasColor = false;      ///< true when markup gave the character its own colour
  Color color{};              ///< the markup colour: replaces the text's red, green, blue; alpha multiplies
  int line = 0;               ///< index of its line
  int index = 0;              ///< index of the character in the text without markup
};

/// The colour a glyph is drawn in, given the text element's colour.
inline Color glyphColor(const LaidOutGlyph& glyph, const Color& textColor) {
  if (!glyph.hasColor) return textColor;
  return {glyph.color.r, glyph.color.g, glyph.color.b, glyph.color.a * textColor.a};
}

/// One line of laid-out text.
struct TextLine {
  float top = 0;       ///< top of the line box, local units
  float baseline = 0;  ///< baseline, local units
  float height = 0;    ///< height of the line box
  float width = 0;     ///< sum of the advances of its characters (trailing blanks excluded)
  int firstGlyph = 0;  ///< index of its first glyph in TextLayout::glyphs
  int glyphCount = 0;  ///< number of its glyphs
};

/// A laid-out text.
struct TextLayout {
  std::vector<LaidOutGlyph> glyphs;  ///< visible characters (no blanks or line breaks), in text order
  std::vector<TextLine> lines;       ///< lines shown (after vertical truncation)
  float preferredWidth = 0;   ///< width of the widest line without wrapping
  float preferredHeight = 0;  ///< height of all lines at the element's width (with wrapping)
  int characterCount = 0;     ///< characters of the text without markup
  int visibleCharacterCount = 0;  ///< characters on the lines shown (blanks and breaks included)
};

/// What layoutText needs besides the characters.
struct TextLayoutParams {
  Rect rect;                                    ///< the element's local rectangle
  TextAnchor alignment = TextAnchor::UpperLeft;  ///< where the lines sit
  bool wrap = true;          ///< break lines at the rectangle's width
  bool truncate = true;      ///< show only the lines that fit into the rectangle's height
  float lineSpacing = 1;     ///< factor on the line spacing
  float baseSize = 14;       ///< font size of empty lines
};

/// Lays out styled characters with the regular and the bold face.
TextLayout layoutText(const std::vector<StyledChar>& chars, const TextLayoutParams& params, const Font& regular,
                      const Font& bold);

}  // namespace engine
