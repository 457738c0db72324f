// Mipmap levels made on the CPU; see MipmapChain.h for the filter and when it is exact.
#include "engine/gl/MipmapChain.h"

#include <algorithm>
#include <cstddef>

namespace engine::gl {
namespace {

/// The size of the level below one of `size` texels along an axis.
int halved(int size) { return std::max(1, size / 2); }

/// Where texel i of a level of `to` texels samples its parent of `from` texels along one axis:
/// the first parent texel and the weight of the next one, in 256ths.
struct Tap {
  int first = 0;
  int next = 0;
  int weight = 0;
};

/// The parent position of texel i's centre, ((i + 0.5) from / to - 0.5) texels, in 256ths:
/// whole when the axis halves exactly.
std::vector<Tap> taps(int from, int to) {
  std::vector<Tap> out(static_cast<std::size_t>(to));
  for (int i = 0; i < to; ++i) {
    const long long position = 128LL * (2 * i + 1) * from / to - 128;
    Tap& tap = out[static_cast<std::size_t>(i)];
    tap.first = static_cast<int>(position >> 8);
    tap.next = std::min(tap.first + 1, from - 1);
    tap.weight = static_cast<int>(position & 255);
  }
  return out;
}

/// a + (b - a) w / 256, rounded to nearest.
int lerp(int a, int b, int weight) { return (a * 256 + (b - a) * weight + 128) >> 8; }

bool axisHalvesExactly(int size) {
  const int below = halved(size);
  return (128LL * size) % below == 0;
}

MipmapLevel levelBelow(const std::uint8_t* parent, int width, int height) {
  MipmapLevel level{halved(width), halved(height), {}};
  level.rgba.resize(static_cast<std::size_t>(level.width) * level.height * 4);
  const std::vector<Tap> columns = taps(width, level.width);
  const std::vector<Tap> rows = taps(height, level.height);
  std::uint8_t* out = level.rgba.data();
  for (const Tap& row : rows) {
    const std::uint8_t* upper = parent + static_cast<std::size_t>(row.first) * width * 4;
    const std::uint8_t* lower = parent + static_cast<std::size_t>(row.next) * width * 4;
    for (const Tap& column : columns) {
      const std::size_t left = static_cast<std::size_t>(column.first) * 4;
      const std::size_t right = static_cast<std::size_t>(column.next) * 4;
      for (std::size_t c = 0; c < 4; ++c) {
        const int top = lerp(upper[left + c], upper[right + c], column.weight);
        const int bottom = lerp(lower[left + c], lower[right + c], column.weight);
        *out++ = static_cast<std::uint8_t>(lerp(top, bottom, row.weight));
      }
    }
  }
  return level;
}

}  // namespace

bool mipmapChainIsExact(int width, int height) {
  for (; width > 1 || height > 1; width = halved(width), height = halved(height)) {
    if (!axisHalvesExactly(width) || !axisHalvesExactly(height)) return false;
  }
  return true;
}

std::vector<MipmapLevel> mipmapChain(const std::uint8_t* rgba, int width, int height) {
  std::vector<MipmapLevel> levels;
  const std::uint8_t* parent = rgba;
  while (width > 1 || height > 1) {
    levels.push_back(levelBelow(parent, width, height));
    parent = levels.back().rgba.data();
    width = levels.back().width;
    height = levels.back().height;
  }
  return levels;
}

}  // namespace engine::gl
