// Frame pacing with one fence per frame.
#include "engine/gl/FrameFence.h"

#include "engine/gl/GlObjects.h"

#include <utility>

namespace engine::gl {
namespace {

constexpr GLuint64 kWaitNanoseconds = 1'000'000'000;

/// Blocks until the fence is signalled; a lost context or bad fence is an error, not a hang.
void waitFor(GLsync fence) {
  for (;;) {
    const GLenum result = glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, kWaitNanoseconds);
    if (result == GL_ALREADY_SIGNALED || result == GL_CONDITION_SATISFIED) return;
    if (result == GL_WAIT_FAILED) throw GlError("waiting for a drawn frame failed (glClientWaitSync)");
  }
}

}  // namespace

FrameFence::~FrameFence() {
  if (previous_ != nullptr) glDeleteSync(previous_);
}

void FrameFence::frameDrawn() {
  GLsync drawn = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  glFlush();
  GLsync before = std::exchange(previous_, drawn);
  if (before == nullptr) return;
  try {
    waitFor(before);
  } catch (...) {
    glDeleteSync(before);
    throw;
  }
  glDeleteSync(before);
}

}  // namespace engine::gl
