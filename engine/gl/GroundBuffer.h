// The ground buffer of the terrain's once-per-pixel shading: per pixel of the frame, where the
// ground is (local position) with its smooth normal, and how its texture coordinates change
// across the pixel. The chunks are drawn into it with the frame target's own depth buffer, so
// the ground's depth is the frame's as the forward shading would leave it; the shading passes
// then draw into the target's colour with a depth buffer of the buffer's own, which holds each
// pixel's set of layers.
#pragma once

#include "engine/gl/GlObjects.h"
#include "engine/gl/RenderTarget.h"

namespace engine::gl {

/// The terrain's ground buffer, made for the target buffers it is used with.
class GroundBuffer {
 public:
  /// Texture units the shading passes read the buffer from.
  static constexpr int kPositionUnit = 9;
  static constexpr int kSlopeUnit = 10;  ///< see kPositionUnit

  /// Binds the buffer for drawing the chunks: its textures (the position cleared to zero, which
  /// means no ground) with `target`'s depth and stencil, `width` x `height` pixels. Made anew
  /// when the target's buffers or size change. Throws GlError when the driver cannot make it.
  void bindForChunks(const RenderTarget::Buffers& target, int width, int height);
  /// Binds `target`'s colour with the buffer's own depth, cleared, for the shading passes.
  void bindForShading();
  /// Binds the two textures at their units (the active unit is left at 0).
  void bindTextures() const;

 private:
  void make(const RenderTarget::Buffers& target, int width, int height);

  int width_ = 0, height_ = 0;
  RenderTarget::Buffers lent_;
  GlTexture position_, slope_;
  GlRenderbuffer layerDepth_;
  GlFramebuffer chunks_;   // position and slope textures, the target's depth and stencil
  GlFramebuffer shading_;  // the target's colour, the layer depth
};

}  // namespace engine::gl
