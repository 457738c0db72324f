// A terrain's splat weights as the terrain pass hands them to the GPU, made from the weights
// alone: the RGBA8 splat texture of the layers that carry weight, each cell's reach (the
// channels the weights' cubic filter can read near it) and, per chunk, the channels and sets of
// channels near it. Pure data, so that it can be made on a worker thread while the area loads.
#pragma once

#include "engine/math/MathTypes.h"

#include <cstdint>
#include <span>
#include <vector>

namespace engine::gl {

/// The splat texture and the cells' reach of one terrain's weights.
struct SplatTexels {
  int resolution = 0;                 ///< alphamap cells per side N
  std::vector<int> drawnLayers;       ///< layers with weight, in channel order, at most the channels
  std::size_t weightedLayers = 0;     ///< layers with weight in all (more than drawn: some are left out)
  std::vector<std::uint8_t> texels;   ///< N x N RGBA8: texel (column, row) is cell (column along z, row along x)
  std::vector<std::uint8_t> reach;    ///< N x N: per cell the channels with weight within the filter's reach

  /// Packs the weights of an N x N alphamap with `layers` weights per cell (indexed [column,
  /// row, layer]); the first `maxLayers` (at most 4) layers with weight take the channels.
  static SplatTexels pack(int resolution, int layers, std::span<const float> weights, int maxLayers);
};

/// Per chunk of a terrain: the channels and the sets of channels that its pixels may need.
struct ChunkChannels {
  std::vector<std::uint8_t> channels;    ///< bit k set when channel k has weight near the chunk
  std::vector<std::uint16_t> layerSets;  ///< bit m set when some cell under it reaches channels m

  /// For chunks with the local boxes `bounds` on a terrain of `size`.
  static ChunkChannels find(const SplatTexels& splat, Vec3 size, const std::vector<Bounds>& bounds);
};

}  // namespace engine::gl
