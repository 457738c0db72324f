// Paces frames drawn without a window. A window's swap submits the frame to the driver and
// blocks once the driver holds a frame or two; offscreen there is no swap, so nothing would
// ever submit or wait, and a driver that batches work until it is flushed (Mesa's llvmpipe
// does) keeps every frame's commands and vertex data queued: memory grows with each frame.
// The fence submits each frame and waits for the one before it, so at most two frames are in
// the driver's hands at any time.
#pragma once

#include <epoxy/gl.h>

namespace engine::gl {

/// Submits frames and bounds how many the driver holds (see the file comment).
class FrameFence {
 public:
  FrameFence() = default;
  ~FrameFence();
  FrameFence(const FrameFence&) = delete;
  FrameFence& operator=(const FrameFence&) = delete;

  /// Ends a frame: submits its commands, then waits until the frame before it is finished.
  void frameDrawn();

 private:
  GLsync previous_ = nullptr;  // fence after the last frame drawn, not yet known to be finished
};

}  // namespace engine::gl
