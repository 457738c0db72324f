// The terrain picture's inputs, and its copy kept and put back with raw image copies.
#include "engine/gl/TerrainImageCache.h"

#include "engine/gl/FrameView.h"
#include "engine/gl/TextureCache.h"
#include "engine/resources/Material.h"
#include "engine/resources/Texture.h"
#include "engine/terrain/Terrain.h"
#include "engine/terrain/TerrainData.h"

#include <epoxy/gl.h>

#include <algorithm>

namespace engine::gl {
namespace {

bool sameObject(const std::weak_ptr<TerrainData>& a, const std::weak_ptr<TerrainData>& b) {
  // Compares owners, not addresses, so it still works once the objects are gone.
  return !a.owner_before(b) && !b.owner_before(a);
}

void addTerrain(TerrainPictureInputs& inputs, const Terrain& terrain, TextureCache& textures) {
  const std::shared_ptr<TerrainData>& data = terrain.terrainData();
  inputs.addData(data);
  inputs.add(data->versions());
  inputs.add(data->size());
  inputs.add(terrain.position());
  const Material* material = terrain.materialTemplate;
  const bool tinted = material && material->hasColor(Material::kColor);
  // Vec4{-1} marks a terrain without tint and adds as many bytes as a colour would.
  inputs.add(tinted ? material->color().toVec4() : Vec4{-1});
  // The count goes ahead of the layers, so the same layers split differently between terrains give
  // different bytes.
  inputs.add(data->splatLayers().size());
  for (const SplatLayer& layer : data->splatLayers()) {
    addTextureInputs(inputs, layer.texture, textures);
    addTextureInputs(inputs, layer.normalMap, textures);
    inputs.add(layer.tileSize);
    inputs.add(layer.tileOffset);
  }
}

void copyImage(GLuint from, GLuint to, int width, int height) {
  glCopyImageSubData(from, GL_RENDERBUFFER, 0, 0, 0, 0, to, GL_RENDERBUFFER, 0, 0, 0, 0, width, height, 1);
}

}  // namespace

void addTextureInputs(TerrainPictureInputs& inputs, const Texture* texture, TextureCache& textures) {
  inputs.add(texture);
  if (texture == nullptr) return;
  inputs.add(texture->version);
  inputs.add(texture->width);
  inputs.add(texture->height);
  // Only the buffer's address is added, not its pixels, so an edit made in place shows up only
  // through the version.
  inputs.add(texture->rgba.data());
  (void)textures.get(*texture);
}

void addLightInputs(TerrainPictureInputs& inputs, const Lighting& light) {
  // Fields are added one by one, since padding bytes in a whole struct could differ between equal
  // values. A field the drawing newly depends on must be added too, or an outdated picture is
  // restored.
  inputs.add(light.toSun);
  inputs.add(light.sunColor);
  inputs.add(light.sunStrength);
  inputs.add(light.groundBounce);
  inputs.add(light.ambientStrength);
  inputs.add(light.hazeStart);
  inputs.add(light.hazeMax);
}

void addViewInputs(TerrainPictureInputs& inputs, const FrameView& view) {
  inputs.add(view.viewProjection);
  inputs.add(view.cameraPosition);
  inputs.add(view.farPlane);
  inputs.add(view.skyColor);
  inputs.add(view.skyAlpha);
  addLightInputs(inputs, view.light);
  inputs.add(view.target);
  inputs.add(view.targetWidth);
  inputs.add(view.targetHeight);
  inputs.add(view.screenWidth);
  inputs.add(view.screenHeight);
  // The buffers count as well as the target's address, so a target that swaps its buffers is seen
  // as changed.
  if (view.target != nullptr) inputs.add(view.target->drawBuffers());
}

bool TerrainPictureInputs::operator==(const TerrainPictureInputs& other) const {
  // Expired data never matches, not even itself, so a picture of freed terrain data is not
  // restored. Testing one side is enough: with the same owner, both have expired or neither has.
  return bytes_ == other.bytes_ && std::equal(data_.begin(), data_.end(), other.data_.begin(), other.data_.end(),
                                              [](const auto& a, const auto& b) { return !a.expired() && sameObject(a, b); });
}

TerrainPictureInputs terrainPictureInputs(const std::vector<Terrain*>& terrains, const FrameView& view,
                                          bool oncePerPixel, TextureCache& textures) {
  TerrainPictureInputs inputs;
  addViewInputs(inputs, view);
  inputs.add(oncePerPixel);
  inputs.add(terrains.size());
  for (const Terrain* terrain : terrains) addTerrain(inputs, *terrain, textures);
  return inputs;
}

bool TerrainImageCache::supported() {
  // epoxy gives the version as ten times the major number plus the minor, so 43 is OpenGL 4.3.
  return epoxy_gl_version() >= 43 || epoxy_has_gl_extension("GL_ARB_copy_image");
}

bool TerrainImageCache::restore(const TerrainPictureInputs& inputs, const FrameView& view) {
  if (!hasKept_ || view.target == nullptr || !(inputs == kept_)) return false;
  const RenderTarget::Buffers target = view.target->drawBuffers();
  // The raw copy needs equal sample counts and matching sizes. All checks come before the first
  // copy, so a false result leaves the target untouched.
  if (target.color == 0 || target.samples != samples_ || view.targetWidth != width_ || view.targetHeight != height_)
    return false;
  copyImage(color_.name(), target.color, width_, height_);
  if (keepsDepth_) copyImage(depthStencil_.name(), target.depthStencil, width_, height_);
  return true;
}

void TerrainImageCache::drawn(TerrainPictureInputs inputs, const FrameView& view) {
  // Must be compared before the move below overwrites lastDrawn_. With inputs A drawn twice, the
  // first draw only records A and the second makes the copy. A single draw with B then leaves that
  // copy in place, so going back to A can restore at once.
  const bool still = hasLastDrawn_ && inputs == lastDrawn_;
  lastDrawn_ = std::move(inputs);
  hasLastDrawn_ = true;
  const RenderTarget::Buffers target = view.target ? view.target->drawBuffers() : RenderTarget::Buffers{};
  if (!still || target.color == 0 || (hasKept_ && kept_ == lastDrawn_)) return;
  allocate(view.targetWidth, view.targetHeight, target.samples);
  copyImage(target.color, color_.name(), width_, height_);
  if (keepsDepth_) copyImage(target.depthStencil, depthStencil_.name(), width_, height_);
  kept_ = lastDrawn_;
  hasKept_ = true;
}

void TerrainImageCache::forget() {
  // The renderbuffers stay allocated, and allocate() reuses them if the next copy has the same
  // size and samples.
  hasLastDrawn_ = hasKept_ = false;
  lastDrawn_ = kept_ = TerrainPictureInputs{};
}

void TerrainImageCache::allocate(int width, int height, int samples) {
  if (color_ && width == width_ && height == height_ && samples == samples_) return;
  const auto storage = [&](GlRenderbuffer& buffer, GLenum format) {
    buffer = GlRenderbuffer::make();
    glBindRenderbuffer(GL_RENDERBUFFER, buffer.name());
    // Storage follows the target's sample count, as the image copy demands; 0 and 1 both get plain
    // storage.
    if (samples > 1) glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
    else glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
  };
  storage(color_, GL_RGBA8);
  if (keepsDepth_) storage(depthStencil_, GL_DEPTH24_STENCIL8);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  width_ = width;
  height_ = height;
  samples_ = samples;
}

}  // namespace engine::gl
