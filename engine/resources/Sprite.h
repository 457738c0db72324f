// A sprite: a rectangle of a texture drawn by the UI layer's images (icons, buttons, logos).
#pragma once

#include "engine/math/MathTypes.h"
#include "engine/resources/Texture.h"

#include <memory>
#include <string>

namespace engine {

/// A rectangle of texture pixels; (x, y) is its top-left pixel (row 0 is the top row).
struct SpriteRect {
  int x = 0;       ///< first column
  int y = 0;       ///< first row
  int width = 0;   ///< columns
  int height = 0;  ///< rows
  friend constexpr bool operator==(const SpriteRect&, const SpriteRect&) = default;
};

/// A texture rectangle with a pivot. The texture is shared, so a sprite stays drawable however
/// long the UI keeps it, also when it was made at run time from a downloaded picture.
struct Sprite {
  std::string name;                        ///< resource name, or empty for a run-time sprite
  std::shared_ptr<const Texture> texture;  ///< the pixels
  SpriteRect rect;                         ///< the part of the texture shown
  Vec2 pivot{0.5f, 0.5f};                  ///< fixed point as a fraction of the rectangle from its lower-left corner
  /// Pixels at the left, bottom, right and top edge that keep their size when the image is
  /// stretched (nine-slice drawing); all zero for a sprite that scales as a whole.
  Vec4 border{0.0f};

  /// A sprite showing the whole texture, with the pivot in its centre.
  static Sprite whole(std::shared_ptr<const Texture> texture, std::string name = {}) {
    Sprite sprite;
    sprite.name = std::move(name);
    sprite.rect = {0, 0, texture ? texture->width : 0, texture ? texture->height : 0};
    sprite.texture = std::move(texture);
    return sprite;
  }
};

}  // namespace engine
