// Seeded noise that wraps around: every function here repeats exactly over the unit square of
// texture coordinates, so pictures made from it tile without seams.
#pragma once

#include "engine/math/MathTypes.h"

#include <cstdint>

namespace engine {

/// Value noise, fractal sums and cellular noise on lattices that wrap at u, v = 1.
class TileableNoise {
 public:
  /// Noise of the given seed; equal seeds give equal noise.
  explicit TileableNoise(std::uint32_t seed) : seed_(seed) {}

  /// A hash of a lattice point and a salt, uniform in [0, 1).
  float random(int x, int y, int salt) const;
  /// Smooth value noise in [0, 1] at texture coordinates (u, v) with cellsX x cellsY lattice
  /// cells per tile.
  float value(Vec2 uv, int cellsX, int cellsY) const;
  /// Sum of `octaves` layers of value noise, starting at `cells` cells per tile and doubling,
  /// each layer's weight `gain` times the previous one; normalised to [0, 1].
  float fractal(Vec2 uv, int cells, int octaves, float gain = 0.5f) const;

  /// The nearest feature point of a cellular pattern.
  struct Cell {
    float distance = 0;        ///< to the nearest feature point, in cells
    float secondDistance = 0;  ///< to the second nearest, in cells
    Vec2 offset{0};            ///< from the nearest feature point to the sample, in cells
    std::uint32_t id = 0;      ///< hash of the nearest point's cell (stable across the wrap)
  };
  /// Cellular noise with `cells` x `cells` cells per tile, each with one feature point placed
  /// at random within `jitter` (0 = cell centre, 1 = anywhere in the cell).
  Cell cellular(Vec2 uv, int cells, float jitter) const;

 private:
  std::uint32_t hash(int x, int y, int salt) const;

  std::uint32_t seed_;
};

}  // namespace engine
