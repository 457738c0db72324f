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
};

}  // namespace engine
