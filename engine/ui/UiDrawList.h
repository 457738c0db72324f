// The read-only view of every canvas that the renderer draws from: one item per visible
// graphic, in drawing order (canvases by ascending sort order, then depth-first in sibling
// order, each object's graphics in the order they were added; later items are drawn on top).
//
// Coordinates are screen pixels from the lower-left corner (the GL window convention). Each
// item carries everything needed to draw it without touching the scene:
//   - corners: the element's rectangle after pivot, scale and rotation;
//   - vertices: triangles (three vertices each) for images and raw images, already nine-sliced,
//     filled and tinted; uv (0, 0) is the first pixel of the texture's first row, i.e. its
//     top-left corner as Texture stores it, v grows downwards through the rows;
//   - glyphs: for texts, one entry per visible character with the font, the pixel size to
//     rasterise at (font size x the element's scale on screen), the pen position on the baseline
//     and the colour; the glyph's bitmap is placed from the pen position along xAxis (baseline
//     direction) and yAxis (up), which differ from (1, 0) and (0, 1) when the text is turned;
//   - colour: the graphic's colour x its fade multiplier x its canvas groups' alpha, straight
//     (not premultiplied) alpha; vertices and glyphs already carry their final colours;
//   - clip: a screen rectangle (scissor) when a RectMask lies above the graphic.
// Graphics whose final alpha is 0, or that lie wholly outside their clip, are left out.
//
// The list holds pointers into the scene (graphics, fonts) that stay valid until the scene
// changes; build it and use it within one frame. buildInto reuses the vectors' memory.
#pragma once

#include "engine/math/MathTypes.h"
#include "engine/resources/Texture.h"
#include "engine/ui/Graphic.h"

#include <array>
#include <memory>
#include <vector>

namespace engine {

class Engine;
class Font;

/// One vertex of a UI triangle.
struct UiVertex {
  Vec2 position{0};  ///< screen pixels from the lower-left corner
  Vec2 uv{0};        ///< texture coordinates, (0, 0) = the texture's first pixel (top-left)
  Color color{};     ///< final colour, straight alpha
};

/// One character of a text to rasterise and draw.
struct UiGlyph {
  char32_t codepoint = 0;      ///< the character
  const Font* font = nullptr;  ///< face to rasterise from (Font::path())
  float pixelSize = 14;        ///< em size in screen pixels
  Vec2 origin{0};              ///< pen position on the baseline, screen pixels
  Color color{};               ///< final colour, straight alpha
};

/// One graphic to draw.
struct UiDrawItem {
  GraphicKind kind = GraphicKind::Image;   ///< image, raw image or text
  const Graphic* graphic = nullptr;        ///< the graphic (for identity and debugging)
  int canvasSortOrder = 0;                 ///< sort order of its canvas
  std::array<Vec2, 4> corners{};           ///< lower-left, upper-left, upper-right, lower-right
  Color color{};                           ///< colour x fade x groups
  std::shared_ptr<const Texture> texture;  ///< texture of the vertices; null: untextured (white)
  std::vector<UiVertex> vertices;          ///< triangles, for images and raw images
  std::vector<UiGlyph> glyphs;             ///< characters, for texts
  Vec2 xAxis{1, 0};                        ///< screen direction of the element's local x (unit)
  Vec2 yAxis{0, 1};                        ///< screen direction of the element's local y (unit)
  bool clipped = false;                    ///< true when clip applies
  Rect clip;                               ///< scissor rectangle in screen pixels
};

/// Every canvas's graphics in drawing order.
struct UiDrawList {
  std::vector<UiDrawItem> items;  ///< back to front

  /// Rebuilds the list from the engine's canvases, reusing memory.
  void buildInto(const Engine& engine);
  /// A new list of the engine's canvases.
  static UiDrawList build(const Engine& engine);
};

}  // namespace engine
