// A framebuffer that belongs to an embedding host: the default framebuffer of the host's window
// (0) or a framebuffer object of the host, in the host's current context. The map only draws;
// the host made the context current, sized the framebuffer and swaps or composites it.
#pragma once

#include "engine/gl/RenderTarget.h"

namespace engine::gl {

/// The host's framebuffer as a render target.
class HostFramebuffer final : public RenderTarget {
 public:
  /// A target drawing into the framebuffer object `framebuffer` (0: the default one) of the
  /// given size in pixels.
  HostFramebuffer(unsigned framebuffer, int width, int height);

  /// Binds the host's framebuffer and sets the viewport to its size.
  void bind() override;
  int width() const override { return width_; }
  int height() const override { return height_; }
  /// Nothing to do: the host swaps.
  void present() override {}
  /// Reads the framebuffer (for the default one: the back buffer, before the host swaps).
  FramePixels readPixels() override;
  /// The host's renderbuffers when its framebuffer object draws into one-sample RGBA8 colour
  /// and 24-bit depth with 8-bit stencil renderbuffers; zeros for anything else (the default
  /// framebuffer, textures, other formats, multisampling).
  Buffers singleSampleBuffers() const override;

  /// The host resized its framebuffer.
  void resize(int width, int height);
  /// Draws into another framebuffer object of the host from now on.
  void setFramebuffer(unsigned framebuffer) { framebuffer_ = framebuffer; }
  /// The framebuffer object drawn into.
  unsigned framebuffer() const { return framebuffer_; }

 private:
  unsigned framebuffer_;
  int width_;
  int height_;
};

}  // namespace engine::gl
