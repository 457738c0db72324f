// GPU copies of the engine's textures. A texture is uploaded the first time it is drawn and
// again only when its version, size or pixel buffer changed, so a still scene uploads nothing.
// Pixels are premultiplied by their alpha on upload: filtering and mipmapping then never bleed
// the colour of transparent pixels into the edges of icons and glyphs, and every shader blends
// with (one, one minus source alpha).
//
// Texture coordinates: rows are uploaded top row first, so GL's t = 0 is the picture's top row.
#pragma once

#include "engine/gl/GlObjects.h"
#include "engine/resources/Texture.h"

#include <cstdint>
#include <unordered_map>

namespace engine::gl {

/// Texture unit that uploads bind to, so that an upload in the middle of setting up a draw
/// never replaces a texture bound for drawing (the passes use the units below it).
inline constexpr int kScratchTextureUnit = 15;

/// Makes the scratch unit active for its lifetime, then restores the active unit.
class ScratchUnit {
 public:
  ScratchUnit();
  ~ScratchUnit();
  ScratchUnit(const ScratchUnit&) = delete;
  ScratchUnit& operator=(const ScratchUnit&) = delete;

 private:
  GLint previous_ = 0;
};

/// Engine textures by address, with their GL copies.
class TextureCache {
 public:
  /// The GL texture for the engine texture, uploaded now when new or changed. An invalid
  /// texture (no pixels) gives a 1 x 1 white texture, so that its tint alone shows.
  GLuint get(const Texture& texture);
  /// A 1 x 1 texture of one RGBA colour, made once per colour.
  GLuint solid(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);
  /// Frees the copies that were not used during the last `idleFrames` calls of endFrame().
  void endFrame(int idleFrames = 600);
  /// Frees every copy (the scene that held the textures is gone).
  void clear();
  /// Sets the anisotropic filtering of mipmapped textures uploaded from now on (1: none).
  void setMaxAnisotropy(float anisotropy) { anisotropy_ = anisotropy; }
  /// Whether mipmapped textures uploaded from now on blend the two nearest mipmap levels
  /// (trilinear) or take the nearer one (half the texture reads; the difference in the
  /// picture is a faint seam where the level changes, hidden by the ground's detail).
  void setBlendMipmaps(bool blend) { blendMipmaps_ = blend; }
  /// Whether the mipmaps of textures uploaded from now on are made on the CPU (the same texels
  /// as a linear blit, see MipmapChain.h) rather than by the driver. On a software rasteriser
  /// the driver draws and waits for every level, tens of milliseconds per texture at start.
  void setCpuMipmaps(bool cpu) { cpuMipmaps_ = cpu; }
  /// Uploads done so far (new textures and changed ones).
  std::uint64_t uploads() const { return uploads_; }
  /// Number of textures held.
  std::size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    GlTexture texture;
    std::uint64_t version = 0;
    int width = 0;
    int height = 0;
    const std::uint8_t* pixels = nullptr;  // the buffer last uploaded, to notice a replaced texture
    std::int64_t lastUsed = 0;
  };
  void upload(const Texture& texture, Entry& entry);

  std::unordered_map<const Texture*, Entry> entries_;
  std::unordered_map<std::uint32_t, GlTexture> solids_;
  std::int64_t frame_ = 0;
  std::uint64_t uploads_ = 0;
  float anisotropy_ = 1;
  bool blendMipmaps_ = true;
  bool cpuMipmaps_ = false;
};

}  // namespace engine::gl
