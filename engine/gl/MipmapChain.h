// Mipmap levels made on the CPU, texel for texel what a GPU's linear blit makes of them.
//
// Software rasterisers generate mipmaps by drawing each level from the one above with a
// linear filter, one draw, flush and wait per level: tens of milliseconds per texture on the
// main thread at start. Made here, a 64 x 64 icon's chain costs microseconds. Each texel of a
// level is the bilinear sample of the level above at the texel's centre, with the weights in
// 256ths and each of the three interpolations rounded to nearest, which is how such a filter
// works on 8-bit colour. That is exact whenever the weights are whole 256ths: sizes that halve
// evenly, a size of 1, and an odd size 2n + 1 with n a power of two up to 128. Other chains
// (odd sizes in between) depend on the driver's coordinate rounding; they are left to it.
#pragma once

#include <cstdint>
#include <vector>

namespace engine::gl {

/// One mipmap level: RGBA8 texels row by row.
struct MipmapLevel {
  int width = 0;                   ///< texels per row
  int height = 0;                  ///< rows
  std::vector<std::uint8_t> rgba;  ///< width x height x 4 bytes
};

/// True when every level below a width x height texture samples its parent at whole 256ths,
/// so that mipmapChain gives what the linear filter gives.
bool mipmapChainIsExact(int width, int height);

/// Levels 1 to the 1 x 1 level of an RGBA8 texture of width x height texels (`rgba`, row by
/// row); empty for a 1 x 1 texture.
std::vector<MipmapLevel> mipmapChain(const std::uint8_t* rgba, int width, int height);

}  // namespace engine::gl
