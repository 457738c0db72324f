// A texture as the engine holds it: 8-bit RGBA pixels in memory, uploaded by the renderer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// How texture coordinates outside [0, 1] are treated.
enum class TextureWrap { Repeat, Clamp };

/// RGBA8 pixels, row 0 at the top of the picture. The renderer re-uploads the texture whenever
/// `version` changes, so code that edits `rgba` calls markChanged().
struct Texture {
  std::string name;                 ///< resource name ("snow", "logos/brand", ...)
  int width = 0;                    ///< pixels per row
  int height = 0;                   ///< rows
  std::vector<std::uint8_t> rgba;   ///< width * height * 4 bytes
  TextureWrap wrap = TextureWrap::Repeat;  ///< wrap mode for sampling
  bool mipmaps = true;              ///< sample with mipmaps (tiling ground textures)
  std::uint64_t version = 0;        ///< bumped on every change of the pixels

  /// Tells the renderer that the pixels changed.
  void markChanged() { ++version; }
  /// True when the texture holds pixels.
  bool valid() const { return width > 0 && height > 0 && rgba.size() == std::size_t(width) * height * 4; }

  /// A texture of the given size with every pixel transparent black.
  static Texture blank(std::string name, int width, int height) {
    Texture texture;
    texture.name = std::move(name);
    texture.width = width;
    texture.height = height;
    texture.rgba.assign(std::size_t(width) * height * 4, 0);
    return texture;
  }
  /// The four bytes (r, g, b, a) of the pixel in column x of row y.
  std::uint8_t* pixel(int x, int y) { return rgba.data() + (std::size_t(y) * width + x) * 4; }
  /// The four bytes (r, g, b, a) of the pixel in column x of row y.
  const std::uint8_t* pixel(int x, int y) const { return rgba.data() + (std::size_t(y) * width + x) * 4; }
};

}  // namespace engine
