// Rich-text markup: turns a text with <b>, <size=N> and <color=#RRGGBB[AA]> tags into styled
// characters. Malformed or unknown tags, and closing tags with nothing open, stay as text.
// UTF-8 is decoded leniently: a byte that starts no valid sequence becomes U+FFFD.
#pragma once

#include "engine/math/MathTypes.h"

#include <string_view>
#include <vector>

namespace engine {

/// One character with the style the markup gave it.
struct StyledChar {
  char32_t codepoint = 0;  ///< the character
  float size = 14;         ///< font size
  bool bold = false;       ///< bold face
  bool hasColor = false;   ///< true inside a colour tag
  Color color{};           ///< the tag's colour
};

/// The style outside any markup.
struct BaseStyle {
  float size = 14;     ///< font size
  bool bold = false;   ///< bold face
};

/// The characters of a text; with rich false the markup is not interpreted.
std::vector<StyledChar> parseRichText(std::string_view text, bool rich, const BaseStyle& base);

/// Decodes one code point at offset, advancing offset (invalid bytes give U+FFFD and advance by one).
char32_t decodeCodepoint(std::string_view text, std::size_t& offset);

}  // namespace engine
