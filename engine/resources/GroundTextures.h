// Procedural ground textures for the terrain's splat layers (snow, forest, water, settlement),
// each with a matching tangent-space normal map. Both come from one height and colour field
// built on wrap-around noise, so they tile seamlessly and line up with each other.
#pragma once

#include "engine/resources/Texture.h"

#include <string>

namespace engine {

/// The kinds of ground the terrain is painted with.
enum class Ground { Snow, Forest, Water, Settlement };

/// A ground's colour texture and its normal map.
struct GroundTextures {
  Texture color;   ///< RGB colour, opaque, tiling
  Texture normal;  ///< tangent-space normal: RGB = n * 0.5 + 0.5, x along columns, y up the rows (green up)
};

/// Makes a ground's textures, `size` x `size` pixels, deterministic for a given ground and size.
GroundTextures makeGroundTextures(Ground ground, int size, std::string colorName, std::string normalName);

}  // namespace engine
