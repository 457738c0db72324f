// Packing the splat weights, their reach and the chunks' channels.
#include "engine/gl/TerrainSplat.h"

#include <algorithm>
#include <cmath>

namespace engine::gl {
namespace {

// Layers that carry weight somewhere, in order.
std::vector<int> layersWithWeight(int layers, std::span<const float> weights) {
  std::vector<int> weighted;
  for (int l = 0; l < layers; ++l) {
    for (std::size_t i = std::size_t(l); i < weights.size(); i += std::size_t(layers)) {
      if (weights[i] > 0) {
        weighted.push_back(l);
        break;
      }
    }
  }
  return weighted;
}

// Per splat cell (the cell a point's filter footprint starts from, one texel left of and below
// it): the channels of the texels from two before to three after it, one more on every side
// than the cubic B-spline reads, so that no rounding of a position can leave a layer out.
std::vector<std::uint8_t> reachOf(int n, const std::vector<std::uint8_t>& texels) {
  std::vector<std::uint8_t> channels(texels.size() / 4, 0);
  for (std::size_t i = 0; i < channels.size(); ++i)
    for (int k = 0; k < 4; ++k)
      if (texels[i * 4 + std::size_t(k)] != 0) channels[i] = std::uint8_t(channels[i] | (1 << k));
  // Separable: along the rows, then along the columns.
  const auto spread = [n](const std::vector<std::uint8_t>& in, bool alongRows) {
    std::vector<std::uint8_t> out(in.size(), 0);
    for (int r = 0; r < n; ++r)
      for (int c = 0; c < n; ++c) {
        std::uint8_t any = 0;
        for (int d = -2; d <= 3; ++d) {
          const int rr = alongRows ? r : std::clamp(r + d, 0, n - 1), cc = alongRows ? std::clamp(c + d, 0, n - 1) : c;
          any = std::uint8_t(any | in[std::size_t(rr) * n + cc]);
        }
        out[std::size_t(r) * n + c] = any;
      }
    return out;
  };
  return spread(spread(channels, true), false);
}

}  // namespace

SplatTexels SplatTexels::pack(int n, int layers, std::span<const float> weights, int maxLayers) {
  SplatTexels splat;
  splat.resolution = n;
  std::vector<int> weighted = layersWithWeight(layers, weights);
  splat.weightedLayers = weighted.size();
  if (int(weighted.size()) > maxLayers) weighted.resize(std::size_t(maxLayers));
  splat.drawnLayers = weighted;

  // Texel (column, row) of the splat texture is alphamap cell (column along z, row along x).
  splat.texels.assign(std::size_t(n) * n * 4, 0);
  for (int c = 0; c < n; ++c) {
    for (int r = 0; r < n; ++r) {
      std::uint8_t* texel = &splat.texels[(std::size_t(r) * n + c) * 4];
      for (std::size_t channel = 0; channel < weighted.size(); ++channel) {
        const float w = weights[(std::size_t(c) * n + r) * layers + std::size_t(weighted[channel])];
        texel[channel] = std::uint8_t(std::lround(std::clamp(w, 0.0f, 1.0f) * 255.0f));
      }
    }
  }
  splat.reach = reachOf(n, splat.texels);
  return splat;
}

// The channels that the weights' filter reads a non-zero texel of anywhere on a chunk: the
// texels under the chunk and two more on every side (the cubic B-spline's reach).
ChunkChannels ChunkChannels::find(const SplatTexels& splat, Vec3 size, const std::vector<Bounds>& bounds) {
  const int n = splat.resolution;
  ChunkChannels found;
  found.channels.assign(bounds.size(), 0);
  found.layerSets.assign(bounds.size(), 1);  // the empty set
  if (n <= 0 || splat.texels.size() != std::size_t(n) * n * 4 || size.x <= 0 || size.z <= 0) return found;
  const auto texel = [n](float local, float extent) { return int(std::floor(local / extent * float(n))); };
  for (std::size_t i = 0; i < bounds.size(); ++i) {
    const Bounds& b = bounds[i];
    const int c0 = std::max(texel(b.min().z, size.z) - 2, 0), c1 = std::min(texel(b.max().z, size.z) + 2, n - 1);
    const int r0 = std::max(texel(b.min().x, size.x) - 2, 0), r1 = std::min(texel(b.max().x, size.x) + 2, n - 1);
    std::uint8_t channels = 0;
    for (int r = r0; r <= r1; ++r)
      for (int c = c0; c <= c1; ++c) {
        const std::uint8_t* t = &splat.texels[(std::size_t(r) * n + c) * 4];
        for (int k = 0; k < 4; ++k)
          if (t[k] != 0) channels = std::uint8_t(channels | (1 << k));
      }
    found.channels[i] = channels;
    // The cells a point of the chunk starts its filter footprint from.
    std::uint16_t sets = 0;
    const int cc0 = std::max(texel(b.min().z, size.z) - 1, 0), cc1 = std::min(texel(b.max().z, size.z) + 1, n - 1);
    const int cr0 = std::max(texel(b.min().x, size.x) - 1, 0), cr1 = std::min(texel(b.max().x, size.x) + 1, n - 1);
    for (int r = cr0; r <= cr1; ++r)
      for (int c = cc0; c <= cc1; ++c) sets = std::uint16_t(sets | (1u << splat.reach[std::size_t(r) * n + c]));
    found.layerSets[i] = sets;
  }
  return found;
}

}  // namespace engine::gl
