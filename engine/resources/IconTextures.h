// The icon set: lift types, point-of-interest types, map controls and buttons, 64 x 64 pixels
// each (the compass, shown larger than the others, 192 x 192), white on transparent so that the
// UI can tint them and put them on a badge (the compass and the person placeholder carry their
// own colours). Icons with a fitting glyph in the
// Material Icons font are rasterised from it; the lift icons, crossed skis, compass and cluster
// are drawn as vector shapes on a 24-unit design grid.
#pragma once

#include "engine/resources/GlyphRasterizer.h"
#include "engine/resources/PixelCanvas.h"
#include "engine/resources/Texture.h"

#include <span>
#include <string_view>

namespace engine {

/// Side length of an icon texture in pixels (unless its recipe asks for another).
inline constexpr int kIconSize = 64;

/// How one built-in icon is made.
struct IconRecipe {
  std::string_view name;                 ///< resource name ("icons/lift/CHAIR")
  std::string_view glyphName;            ///< Material Icons glyph name, empty for drawn icons
  char32_t codepoint = 0;                ///< code point of that glyph in the icon font
  void (*draw)(PixelCanvas&) = nullptr;  ///< vector drawing, made before the glyph is laid on top
  float glyphScale = 1.0f;               ///< glyph em size as a fraction of the icon size
  int size = kIconSize;                  ///< side length in pixels (a multiple of 32)
};

/// Every built-in icon, in catalogue order.
std::span<const IconRecipe> iconRecipes();
/// The recipe of the named icon, or null.
const IconRecipe* findIconRecipe(std::string_view name);
/// Draws an icon. `iconFont` is needed for recipes with a glyph; without it they throw
/// std::invalid_argument.
Texture makeIcon(const IconRecipe& recipe, const GlyphRasterizer* iconFont);

}  // namespace engine
