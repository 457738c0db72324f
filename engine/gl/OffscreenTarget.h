// An offscreen framebuffer to render into without a window: colour and depth renderbuffers,
// multisampled when asked, resolved into a plain colour buffer that frames are read back from.
#pragma once

#include "engine/gl/FrameFence.h"
#include "engine/gl/GlObjects.h"
#include "engine/gl/RenderTarget.h"

namespace engine::gl {

/// A framebuffer object of a fixed size in the current context.
class OffscreenTarget final : public RenderTarget {
 public:
  /// A width x height target with `samples` samples per pixel (0 or 1: no multisampling; the
  /// count is lowered to what the driver supports). Throws GlError when the framebuffer is
  /// incomplete.
  OffscreenTarget(int width, int height, int samples = 4);

  void bind() override;
  int width() const override { return width_; }
  int height() const override { return height_; }
  /// Resolves the multisampled frame into the readable colour buffer and submits the frame,
  /// waiting for the one before it, as a window's swap would.
  void present() override;
  /// Resolves the multisampled frame into the readable colour buffer (nothing to do with one
  /// sample per pixel); the frame drawn since bind() is then what readPixels() returns.
  void resolve();
  /// Gives the buffers a new size (their content is undefined then). The framebuffer and
  /// renderbuffer names stay, so that whoever holds them keeps drawing into this target.
  void resize(int width, int height);
  /// The framebuffer object frames are drawn into (multisampled when samples() > 1).
  GLuint drawFramebuffer() const { return drawFramebuffer_.name(); }
  /// The framebuffer object holding the resolved frame (the drawing one without multisampling).
  GLuint readFramebuffer() const { return samples_ > 1 ? readFramebuffer_.name() : drawFramebuffer_.name(); }
  FramePixels readPixels() override;
  Buffers singleSampleBuffers() const override;
  Buffers drawBuffers() const override { return {drawColor_.name(), depth_.name(), samples_}; }
  /// Samples per pixel actually used (1 without multisampling).
  int samples() const { return samples_; }

 private:
  int width_;
  int height_;
  void storeBuffers();

  int samples_;
  GlFramebuffer drawFramebuffer_;  // where frames are drawn (multisampled or not)
  GlRenderbuffer drawColor_;
  GlRenderbuffer depth_;
  GlFramebuffer readFramebuffer_;  // resolved frames; the same as the draw one without multisampling
  GlRenderbuffer readColor_;
  FrameFence fence_;
};

}  // namespace engine::gl
