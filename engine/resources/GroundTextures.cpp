// Ground pictures. Each ground is a sampler from texture coordinates to a colour and a height;
// the normal map is the height field's slope. Rows are sampled on all cores, because the
// four grounds are needed together when the first area loads.
#include "engine/resources/GroundTextures.h"

#include "engine/math/MathTypes.h"
#include "engine/resources/TileableNoise.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <thread>
#include <vector>

namespace engine {
namespace {

constexpr float kTau = 6.28318530718f;

struct GroundSample {
  Vec3 color{0};
  float height = 0;
};

using Sampler = std::function<GroundSample(Vec2 uv)>;

/// Runs fn(row) for every row, spread over the machine's cores.
void forEachRow(int rows, const std::function<void(int)>& fn) {
  const int workers = std::clamp(int(std::thread::hardware_concurrency()), 1, 8);
  std::vector<std::jthread> threads;
  for (int w = 0; w < workers; ++w) {
    threads.emplace_back([&, w] {
      for (int row = w; row < rows; row += workers) fn(row);
    });
  }
}

Vec3 snowColor(Vec2 uv, const TileableNoise& noise, float& height) {
  const float drift = noise.fractal(uv, 4, 5, 0.55f);
  const float crust = noise.fractal(uv, 16, 3, 0.5f);
  const float ripple = 0.5f + 0.5f * std::sin(kTau * (5.0f * uv.x + 2.0f * uv.y) + 5.0f * noise.fractal(uv, 4, 3));
  const float grain = noise.fractal(uv, 128, 2, 0.6f);
  height = drift * 0.55f + crust * 0.12f + ripple * 0.10f + grain * 0.10f;
  // Mostly white; faint blue in the hollows of drifts, a fine grain throughout.
  Vec3 color = glm::mix(Vec3(0.89f, 0.92f, 0.975f), Vec3(0.975f, 0.98f, 0.995f), glm::smoothstep(0.25f, 0.7f, drift));
  color += Vec3((crust - 0.5f) * 0.03f + (grain - 0.5f) * 0.045f) + Vec3(0.0f, 0.0f, (ripple - 0.5f) * 0.01f);
  return color;
}

GroundSample snow(Vec2 uv, const TileableNoise& noise) {
  GroundSample sample;
  sample.color = snowColor(uv, noise, sample.height);
  return sample;
}

/// Height and lighting of one tree crown around its cell's feature point.
struct Crown {
  float height = 0;
  float light = 0;
  std::uint32_t id = 0;
};

Crown crownAt(const TileableNoise::Cell& cell, float radius, float lift) {
  Crown crown;
  const float dome = 1.0f - (cell.distance / radius) * (cell.distance / radius);
  if (dome <= 0) return crown;
  crown.height = std::sqrt(dome) * lift;
  // Lit from the upper left of the picture.
  crown.light = std::clamp(-glm::dot(cell.offset / radius, Vec2(0.7071f)), -1.0f, 1.0f);
  crown.id = cell.id;
  return crown;
}

GroundSample forest(Vec2 uv, const TileableNoise& noise) {
  const auto big = noise.cellular(uv, 22, 0.85f);
  const auto small = noise.cellular(glm::fract(uv + Vec2(0.37f, 0.61f)), 34, 0.9f);
  const auto idRandom = [](std::uint32_t id, int shift) { return float((id >> shift) & 255u) / 255.0f; };
  const Crown a = crownAt(big, 0.45f + 0.2f * idRandom(big.id, 0), 0.8f + 0.2f * idRandom(big.id, 8));
  const Crown b = crownAt(small, 0.42f + 0.15f * idRandom(small.id, 0), 0.65f);
  const Crown& crown = a.height >= b.height ? a : b;
  const float needles = noise.fractal(uv, 192, 2, 0.5f);

  GroundSample sample;
  if (crown.height <= 0) {
    const float floor = noise.fractal(uv, 16, 3);
    sample.color = glm::mix(Vec3(0.04f, 0.08f, 0.04f), Vec3(0.09f, 0.13f, 0.06f), floor);
    sample.height = needles * 0.05f;
    return sample;
  }
  const float tone = idRandom(crown.id, 16);
  Vec3 leaves = glm::mix(Vec3(0.08f, 0.19f, 0.08f), Vec3(0.15f, 0.29f, 0.11f), tone);
  if (idRandom(crown.id, 24) > 0.9f) leaves = Vec3(0.22f, 0.32f, 0.12f);  // an occasional broadleaf
  const float shade = 0.62f + 0.38f * crown.height + 0.22f * crown.light;
  sample.color = leaves * shade + Vec3((needles - 0.5f) * 0.06f);
  sample.height = crown.height * 0.9f + needles * 0.1f;
  return sample;
}

GroundSample water(Vec2 uv, const TileableNoise& noise) {
  // Ridged noise (folded around its middle) gives the thin, branching bright lines of small
  // ripples catching the light; a long swell and a depth wash carry the larger scale.
  const float ridge = 1.0f - std::abs(2.0f * noise.fractal(uv, 6, 3, 0.5f) - 1.0f);
  const float fineRidge = 1.0f - std::abs(2.0f * noise.fractal(glm::fract(uv + Vec2(0.31f, 0.77f)), 12, 2) - 1.0f);
  const float swell = 0.5f + 0.5f * std::sin(kTau * (3.0f * uv.x + 1.0f * uv.y) + 2.0f * noise.fractal(uv, 3, 2));
  const float depth = noise.fractal(uv, 2, 4);
  GroundSample sample;
  sample.color = glm::mix(Vec3(0.08f, 0.25f, 0.44f), Vec3(0.14f, 0.37f, 0.56f), depth * 0.7f + swell * 0.3f);
  sample.color += Vec3(0.10f, 0.13f, 0.14f) * (std::pow(ridge, 8.0f) + 0.5f * std::pow(fineRidge, 10.0f));
  sample.height = ridge * 0.35f + fineRidge * 0.15f + swell * 0.5f;
  return sample;
}

/// Roof colours of the settlement texture: beige, greys and tiled browns.
constexpr std::array<Vec3, 6> kRoofs{{{0.68f, 0.64f, 0.58f}, {0.60f, 0.59f, 0.57f}, {0.62f, 0.50f, 0.43f},
                                      {0.73f, 0.69f, 0.62f}, {0.52f, 0.51f, 0.50f}, {0.66f, 0.60f, 0.52f}}};

GroundSample settlement(Vec2 uv, const TileableNoise& noise) {
  constexpr int kBlocks = 8;
  constexpr float kStreet = 0.075f;  // half width of a street, in blocks
  const Vec2 grid = uv * float(kBlocks);
  const Vec2 blockCell = glm::floor(grid);
  const Vec2 local = grid - blockCell;
  const int bx = int(blockCell.x) % kBlocks, by = int(blockCell.y) % kBlocks;
  const float grit = noise.fractal(uv, 128, 2);

  GroundSample sample;
  const float edge = std::min(std::min(local.x, 1.0f - local.x), std::min(local.y, 1.0f - local.y));
  if (edge < kStreet) {
    sample.color = Vec3(0.55f, 0.54f, 0.51f) + Vec3((grit - 0.5f) * 0.05f);
    sample.height = 0.0f;
    return sample;
  }
  // Lots: the block interior split into a few plots, each with one building.
  const Vec2 inner = (local - Vec2(kStreet)) / (1.0f - 2.0f * kStreet);
  const int lotsX = 1 + int(noise.random(bx, by, 1) * 2.0f), lotsY = 1 + int(noise.random(bx, by, 2) * 2.0f);
  const Vec2 lotGrid = inner * Vec2(float(lotsX), float(lotsY));
  const Vec2 lotCell = glm::min(glm::floor(lotGrid), Vec2(float(lotsX - 1), float(lotsY - 1)));
  const Vec2 lot = lotGrid - lotCell;
  const int lotId = (bx * 7 + int(lotCell.x)) * 13 + by * 5 + int(lotCell.y);
  const Vec2 lotSize = Vec2(1.0f - 2.0f * kStreet) / Vec2(float(lotsX), float(lotsY));  // in blocks
  const Vec2 fromCentre = (lot - Vec2(0.5f)) * lotSize;
  const Vec2 half = lotSize * 0.5f - Vec2(0.03f + 0.04f * noise.random(lotId, 3, 3));
  const bool garden = noise.random(lotId, 5, 5) < 0.15f;
  if (garden || std::abs(fromCentre.x) > half.x || std::abs(fromCentre.y) > half.y) {
    sample.color = glm::mix(Vec3(0.66f, 0.64f, 0.58f), Vec3(0.58f, 0.59f, 0.52f), noise.fractal(uv, 32, 2)) +
                   Vec3((grit - 0.5f) * 0.04f);
    sample.height = 0.15f;
    return sample;
  }
  // A gabled roof whose ridge runs along the longer side; one slope faces the light.
  const bool ridgeAlongX = half.x >= half.y;
  const float across = ridgeAlongX ? fromCentre.y / half.y : fromCentre.x / half.x;
  const Vec3 roof = kRoofs[std::size_t(noise.random(lotId, 4, 4) * float(kRoofs.size())) % kRoofs.size()];
  sample.color = roof * (across < 0 ? 1.03f : 0.94f) + Vec3((grit - 0.5f) * 0.035f);
  sample.height = 0.55f + 0.45f * (1.0f - std::abs(across));
  return sample;
}

Sampler samplerFor(Ground ground, const TileableNoise& noise) {
  switch (ground) {
    case Ground::Snow: return [&noise](Vec2 uv) { return snow(uv, noise); };
    case Ground::Forest: return [&noise](Vec2 uv) { return forest(uv, noise); };
    case Ground::Water: return [&noise](Vec2 uv) { return water(uv, noise); };
    case Ground::Settlement: return [&noise](Vec2 uv) { return settlement(uv, noise); };
  }
  return {};
}

/// Relief strength of each ground's normal map (height change per pixel to slope).
float reliefOf(Ground ground, int size) {
  const float perTexel = float(size) / 512.0f;
  switch (ground) {
    case Ground::Snow: return 10.0f * perTexel;
    case Ground::Forest: return 7.0f * perTexel;
    case Ground::Water: return 5.0f * perTexel;
    case Ground::Settlement: return 6.0f * perTexel;
  }
  return 1.0f;
}

std::uint8_t toByte(float v) { return std::uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

Texture normalMapOf(const std::vector<float>& heights, int size, float relief, std::string name) {
  Texture texture = Texture::blank(std::move(name), size, size);
  const auto h = [&](int x, int y) { return heights[std::size_t((y + size) % size) * size + (x + size) % size]; };
  forEachRow(size, [&](int y) {
    for (int x = 0; x < size; ++x) {
      const float dx = (h(x + 1, y) - h(x - 1, y)) * 0.5f;
      const float dDown = (h(x, y + 1) - h(x, y - 1)) * 0.5f;
      // The picture's y axis points up the rows, against the row index.
      const Vec3 n = glm::normalize(Vec3(-dx * relief, dDown * relief, 1.0f));
      std::uint8_t* p = texture.pixel(x, y);
      p[0] = toByte(n.x * 0.5f + 0.5f);
      p[1] = toByte(n.y * 0.5f + 0.5f);
      p[2] = toByte(n.z * 0.5f + 0.5f);
      p[3] = 255;
    }
  });
  return texture;
}

std::uint32_t seedOf(Ground ground) { return 0x51A7u + 977u * std::uint32_t(ground); }

}  // namespace

GroundTextures makeGroundTextures(Ground ground, int size, std::string colorName, std::string normalName) {
  const TileableNoise noise(seedOf(ground));
  const Sampler sampler = samplerFor(ground, noise);
  GroundTextures result;
  result.color = Texture::blank(std::move(colorName), size, size);
  std::vector<float> heights(std::size_t(size) * size);
  forEachRow(size, [&](int y) {
    for (int x = 0; x < size; ++x) {
      const Vec2 uv((float(x) + 0.5f) / float(size), (float(y) + 0.5f) / float(size));
      const GroundSample sample = sampler(uv);
      heights[std::size_t(y) * size + x] = sample.height;
      std::uint8_t* p = result.color.pixel(x, y);
      p[0] = toByte(sample.color.r);
      p[1] = toByte(sample.color.g);
      p[2] = toByte(sample.color.b);
      p[3] = 255;
    }
  });
  result.normal = normalMapOf(heights, size, reliefOf(ground, size), std::move(normalName));
  return result;
}

}  // namespace engine
