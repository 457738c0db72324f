// Where the renderer draws a frame: the back buffer of a window or an offscreen framebuffer.
// The renderer binds the target, draws, and leaves presenting (swapping, resolving) to it.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

namespace engine::gl {

/// RGBA8 pixels read back from a target, row 0 at the bottom (as OpenGL returns them).
struct FramePixels {
  int width = 0;                    ///< pixels per row
  int height = 0;                   ///< rows
  std::vector<std::uint8_t> rgba;   ///< width * height * 4 bytes, bottom row first

  /// The four bytes of the pixel x pixels from the left and y pixels from the bottom.
  const std::uint8_t* at(int x, int y) const { return rgba.data() + (std::size_t(y) * width + x) * 4; }
};

/// A surface the renderer can draw into.
class RenderTarget {
 public:
  virtual ~RenderTarget() = default;
  /// Binds the target as the draw framebuffer and sets the viewport to its size.
  virtual void bind() = 0;
  /// Width in pixels.
  virtual int width() const = 0;
  /// Height in pixels.
  virtual int height() const = 0;
  /// Finishes the frame drawn since bind(): swaps a window's buffers, resolves multisampling.
  virtual void present() = 0;
  /// The pixels of the frame last drawn: after present() for an offscreen target, before it
  /// for a window (whose back buffer is undefined after a swap).
  virtual FramePixels readPixels() = 0;

  /// The buffers the target draws into, one sample per pixel, for passes that draw into them
  /// from framebuffers of their own.
  struct Buffers {
    GLuint color = 0;         ///< RGBA8 colour renderbuffer
    GLuint depthStencil = 0;  ///< 24-bit depth, 8-bit stencil renderbuffer
    int samples = 1;          ///< samples per pixel of both
  };
  /// The target's buffers, or zeros when it cannot lend them (a window's, a multisampled one).
  virtual Buffers singleSampleBuffers() const { return {}; }
  /// The buffers frames are drawn into, of one sample per pixel or more, for raw copies of
  /// their contents; zeros when the target cannot lend them (a window's).
  virtual Buffers drawBuffers() const { return singleSampleBuffers(); }
};

}  // namespace engine::gl
