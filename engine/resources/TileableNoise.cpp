// Lattice noise with wrapped lattice indices: a point at u and at u + 1 reads the same cells.
#include "engine/resources/TileableNoise.h"

#include <cmath>

namespace engine {
namespace {

// Produces repeatable noise by hashing lattice points. Coordinates are scaled to cells and the
// lattice indices wrapped; the hash of a wrapped index and a salt then gives each point its value.
// Fractal noise sums layers of value noise, while cellular noise measures distances to hashed
// points. The seed is the only state, and no method changes it.
int wrap(int i, int period) {
  // The remainder takes the sign of i: -1 with period 8 gives -1, which becomes 7. period must be
  // positive.
  const int r = i % period;
  return r < 0 ? r + period : r;
}

// Slope and curvature are zero at 0 and 1, so neighbouring cells join without a crease.
float fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

}  // namespace

std::uint32_t TileableNoise::hash(int x, int y, int salt) const {
  // Multiply-xorshift mixing of the packed inputs; good enough spread for pictures.
  std::uint32_t h = seed_ ^ (std::uint32_t(x) * 0x9E3779B1u) ^ (std::uint32_t(y) * 0x85EBCA77u) ^
                    (std::uint32_t(salt) * 0xC2B2AE3Du);
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  return h;
}

float TileableNoise::random(int x, int y, int salt) const {
  // Keeps 24 bits, which a float holds exactly; converting all 32 could round up to 1.
  return float(hash(x, y, salt) >> 8) * (1.0f / 16777216.0f);
}

float TileableNoise::value(Vec2 uv, int cellsX, int cellsY) const {
  const float x = uv.x * float(cellsX), y = uv.y * float(cellsY);
  const float fx = std::floor(x), fy = std::floor(y);
  const int x0 = wrap(int(fx), cellsX), y0 = wrap(int(fy), cellsY);
  // With 8 cells, u = 0.95 lies between points 7 and 0.
  const int x1 = wrap(x0 + 1, cellsX), y1 = wrap(y0 + 1, cellsY);
  // Gives each grid size its own values, so octaves do not repeat one another.
  const int salt = cellsX * 131 + cellsY;
  const float tx = fade(x - fx), ty = fade(y - fy);
  const float top = glm::mix(random(x0, y0, salt), random(x1, y0, salt), tx);
  const float bottom = glm::mix(random(x0, y1, salt), random(x1, y1, salt), tx);
  return glm::mix(top, bottom, ty);
}

float TileableNoise::fractal(Vec2 uv, int cells, int octaves, float gain) const {
  float sum = 0, weight = 1, total = 0;
  for (int octave = 0; octave < octaves; ++octave) {
    sum += value(uv, cells, cells) * weight;
    total += weight;
    weight *= gain;
    // Doubling keeps the count whole, so every octave still tiles. octaves must be at least 1, or
    // the total is 0.
    cells *= 2;
  }
  return sum / total;
}

TileableNoise::Cell TileableNoise::cellular(Vec2 uv, int cells, float jitter) const {
  const Vec2 p = uv * float(cells);
  const Vec2 base = glm::floor(p);
  Cell cell;
  cell.distance = cell.secondDistance = 1e9f;
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      const int cx = int(base.x) + dx, cy = int(base.y) + dy;
      // Wrapped indices pick the random values, while the unwrapped ones place the point, so
      // distances stay right across the seam.
      const int wx = wrap(cx, cells), wy = wrap(cy, cells);
      const Vec2 feature = Vec2(float(cx), float(cy)) + Vec2(0.5f) +
                           (Vec2(random(wx, wy, cells), random(wx, wy, cells + 7919)) - Vec2(0.5f)) * jitter;
      const float d = glm::distance(p, feature);
      if (d < cell.distance) {
        cell.secondDistance = cell.distance;
        cell.distance = d;
        cell.offset = p - feature;
        cell.id = hash(wx, wy, cells + 104729);
      } else if (d < cell.secondDistance) {
        cell.secondDistance = d;
      }
    }
  }
  return cell;
}

}  // namespace engine
