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
  FramePixels readPixels() override;
  Buffers singleSampleBuffers() const override;
  /// Samples per pixel actually used (1 without multisampling).
  int samples() const { return samples_; }

 private:
  int width_;
  int height_;
  int samples_;
  GlFramebuffer drawFramebuffer_;  // where frames are drawn (multisampled or not)
  GlRenderbuffer drawColor_;
  GlRenderbuffer depth_;
  GlFramebuffer readFramebuffer_;  // resolved frames; the same as the draw one without multisampling
  GlRenderbuffer readColor_;
  FrameFence fence_;
};

}  // namespace engine::gl
