// A copy of the terrain's colour and depth as last drawn into a target, put back in place of
// drawing the terrain again while nothing the terrain's picture is drawn from has changed. A
// still camera over a still terrain then costs two memory copies instead of hundreds of
// thousands of triangles (on a software rasteriser, most of a frame).
//
// The terrain is the first thing drawn after the clear, so its picture is the cleared target
// with the terrain on it: everything it depends on goes into the inputs (the camera's matrices
// and position, the target and its size, the clear colour, the light, the way of shading, and
// per shown terrain its data, versions, place, tint and layer textures). Any difference in
// them draws the terrain anew.
//
// Lines and meshes drawn afterwards depth-test against the terrain, so the copy must be exact:
// it is a raw image copy (glCopyImageSubData) between renderbuffers of the target's own
// formats and samples, never a depth blit or a shader pass, which may round the depth.
// Contexts without image copies (before OpenGL 4.3, without GL_ARB_copy_image) and targets
// that cannot lend their buffers (the default framebuffer, a host's framebuffer of other
// buffers than RGBA8 and depth-stencil renderbuffers) always draw.
//
// The copy is kept only when a frame's inputs equal the frame's before, that is once the
// camera has held still for a frame, so that a moving camera pays for no copy.
#pragma once

#include "engine/gl/GlObjects.h"
#include "engine/gl/RenderTarget.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

namespace engine {
class Terrain;
class TerrainData;
struct Texture;
}  // namespace engine

namespace engine::gl {

struct FrameView;
struct Lighting;
class TextureCache;

/// What one frame's terrain picture is drawn from.
class TerrainPictureInputs {
 public:
  /// Adds the bytes of a plain value (floats compare by their bits: any change counts).
  template <typename T>
  void add(const T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&value);
    bytes_.insert(bytes_.end(), bytes, bytes + sizeof(T));
  }
  /// Adds a terrain data object by identity (a new object at a freed one's address differs).
  void addData(const std::shared_ptr<TerrainData>& data) { data_.emplace_back(data); }
  /// True when both hold the same values and the same data objects.
  bool operator==(const TerrainPictureInputs& other) const;

 private:
  std::vector<std::uint8_t> bytes_;
  std::vector<std::weak_ptr<TerrainData>> data_;
};

/// Adds a texture as the texture cache tells it changed (address, version, size, pixel buffer)
/// and touches its copy in `textures`, so that a long run of restored frames keeps it.
void addTextureInputs(TerrainPictureInputs& inputs, const Texture* texture, TextureCache& textures);
/// Adds the scene's light (sun, ambient, haze).
void addLightInputs(TerrainPictureInputs& inputs, const Lighting& light);
/// Adds what every 3D pass draws with: the camera's matrices and position, the far plane, the
/// sky's colour, the light, the target and its size in pixels and in the engine's screen pixels.
void addViewInputs(TerrainPictureInputs& inputs, const FrameView& view);

/// What the terrain pass reads to draw `terrains` (the shown ones, in drawing order) into the
/// view's target, shaded once per pixel or not. Touches the layer textures' copies in `textures`,
/// so that a long run of restored frames does not let them go idle and be freed.
TerrainPictureInputs terrainPictureInputs(const std::vector<Terrain*>& terrains, const FrameView& view,
                                          bool oncePerPixel, TextureCache& textures);

/// The kept copy of the terrain's picture.
class TerrainImageCache {
 public:
  /// A cache of colour and depth, or of colour alone for passes that write no depth.
  explicit TerrainImageCache(bool keepsDepth = true) : keepsDepth_(keepsDepth) {}

  /// Whether the current context copies images exactly (OpenGL 4.3 or GL_ARB_copy_image).
  static bool supported();

  /// Puts the copy kept for `inputs` back into the view's target; false (nothing done) when
  /// there is none for them or the target cannot lend its buffers.
  bool restore(const TerrainPictureInputs& inputs, const FrameView& view);
  /// Tells that the terrain was just drawn into the view's target from `inputs`: keeps a copy
  /// when they equal those of the frame drawn before.
  void drawn(TerrainPictureInputs inputs, const FrameView& view);
  /// Forgets the copy and the inputs seen (the scene is going).
  void forget();

 private:
  void allocate(int width, int height, int samples);

  TerrainPictureInputs lastDrawn_;  // inputs of the last frame drawn
  bool hasLastDrawn_ = false;
  TerrainPictureInputs kept_;       // inputs of the copy
  bool hasKept_ = false;
  bool keepsDepth_ = true;
  int width_ = 0, height_ = 0, samples_ = 1;
  GlRenderbuffer color_;         // RGBA8, as the target's colour, with its samples
  GlRenderbuffer depthStencil_;  // 24-bit depth, 8-bit stencil, as the target's
};

}  // namespace engine::gl
