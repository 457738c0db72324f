// Texture upload with change detection, premultiplied alpha and mipmaps.
#include "engine/gl/TextureCache.h"

#include "engine/gl/MipmapChain.h"

#include <epoxy/gl.h>

#include <vector>

namespace engine::gl {
namespace {

// Keeps one GL copy per engine texture, found by the texture's address, and refreshes it only when
// needed. get() compares the entry with the texture's version, size and buffer address and calls
// upload() on a difference. upload() premultiplies a copy of the pixels, fills level 0, sets the
// sampling, makes the mipmaps and then records what it uploaded for the next comparison. Uploads
// bind on the scratch unit, which a ScratchUnit activates for its scope.
std::vector<std::uint8_t> premultiplied(const Texture& texture) {
  std::vector<std::uint8_t> out(texture.rgba);
  for (std::size_t i = 0; i + 3 < out.size(); i += 4) {
    const unsigned a = out[i + 3];
    // At alpha 255 the formula below gives the colour back unchanged, so opaque pixels skip it.
    if (a == 255) continue;
    // Adding 127 rounds to nearest: colour 200 at alpha 128 is (25600 + 127) / 255 = 100.
    for (std::size_t c = 0; c < 3; ++c) out[i + c] = std::uint8_t((out[i + c] * a + 127) / 255);
  }
  return out;
}

void setSampling(const Texture& texture, float anisotropy, bool blendMipmaps) {
  const GLint wrap = texture.wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  const GLint mipmapped = blendMipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST;
  // Without mipmaps the filter must not be a mipmap one: GL would treat the texture as incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, texture.mipmaps ? mipmapped : GL_LINEAR);
  // Ground textures are seen at grazing angles; anisotropic filtering keeps them sharp there.
  if (texture.mipmaps && anisotropy > 1 && epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic")) {
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, anisotropy);
  }
}

/// Level `level` of the bound texture: allocated anew for a new size, overwritten otherwise.
void uploadLevel(int level, int width, int height, const std::uint8_t* rgba, bool resized) {
  if (resized) {
    glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  } else {
    glTexSubImage2D(GL_TEXTURE_2D, level, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  }
}

}  // namespace

ScratchUnit::ScratchUnit() {
  // The query returns the whole enum, such as GL_TEXTURE0 + 3, so the destructor can pass it
  // straight back.
  glGetIntegerv(GL_ACTIVE_TEXTURE, &previous_);
  glActiveTexture(GL_TEXTURE0 + kScratchTextureUnit);
}

ScratchUnit::~ScratchUnit() { glActiveTexture(GLenum(previous_)); }

GLuint TextureCache::get(const Texture& texture) {
  if (!texture.valid()) return solid(255, 255, 255, 255);
  Entry& entry = entries_[&texture];
  entry.lastUsed = frame_;
  // A new entry has no GL name yet, so its first use always uploads.
  if (!entry.texture || entry.version != texture.version || entry.width != texture.width ||
      entry.height != texture.height || entry.pixels != texture.rgba.data()) {
    upload(texture, entry);
  }
  return entry.texture.name();
}

void TextureCache::upload(const Texture& texture, Entry& entry) {
  // Worked out before the entry takes the new size below. A new entry is 0 x 0, so its storage is
  // allocated.
  const bool resized = entry.width != texture.width || entry.height != texture.height;
  if (!entry.texture) entry.texture = GlTexture::make();
  const ScratchUnit unit;
  glBindTexture(GL_TEXTURE_2D, entry.texture.name());
  // Rows are read without padding, whatever alignment was set before. This is context state and
  // stays at 1.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const std::vector<std::uint8_t> pixels = premultiplied(texture);
  uploadLevel(0, texture.width, texture.height, pixels.data(), resized);
  setSampling(texture, anisotropy_, blendMipmaps_);
  if (texture.mipmaps) {
    // The CPU chain starts from the premultiplied pixels, as the driver's does; sizes it cannot
    // match exactly go to the driver.
    if (cpuMipmaps_ && mipmapChainIsExact(texture.width, texture.height)) {
      int level = 0;
      for (const MipmapLevel& below : mipmapChain(pixels.data(), texture.width, texture.height))
        uploadLevel(++level, below.width, below.height, below.rgba.data(), resized);
    } else {
      glGenerateMipmap(GL_TEXTURE_2D);
    }
  }
  entry.version = texture.version;
  entry.width = texture.width;
  entry.height = texture.height;
  // The address of the texture's own buffer, not of the local premultiplied copy.
  entry.pixels = texture.rgba.data();
  ++uploads_;
}

GLuint TextureCache::solid(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
  // Widened before shifting, so a red of 128 or more cannot overflow a signed int. Colour (1, 2,
  // 3, 4) gives 0x01020304.
  const std::uint32_t key = std::uint32_t(r) << 24 | std::uint32_t(g) << 16 | std::uint32_t(b) << 8 | a;
  GlTexture& texture = solids_[key];
  if (!texture) {
    texture = GlTexture::make();
    const ScratchUnit unit;
    const std::uint8_t pixel[4] = {std::uint8_t(r * a / 255), std::uint8_t(g * a / 255), std::uint8_t(b * a / 255),
                                   a};
    glBindTexture(GL_TEXTURE_2D, texture.name());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  }
  return texture.name();
}

void TextureCache::endFrame(int idleFrames) {
  ++frame_;
  // With idleFrames 2, an entry last used at frame 10 survives frames 11 and 12 and is freed at
  // 13.
  std::erase_if(entries_, [&](const auto& item) { return frame_ - item.second.lastUsed > idleFrames; });
}

// The one-colour textures in solids_ stay, as they belong to no engine texture.
void TextureCache::clear() { entries_.clear(); }

}  // namespace engine::gl
