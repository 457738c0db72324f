// Drawing into and reading back the host's framebuffer.
#include "engine/gl/HostFramebuffer.h"

#include "engine/gl/GlObjects.h"

#include <string>

namespace engine::gl {

HostFramebuffer::HostFramebuffer(unsigned framebuffer, int width, int height) : framebuffer_(framebuffer) {
  resize(width, height);
}

void HostFramebuffer::resize(int width, int height) {
  if (width <= 0 || height <= 0)
    throw GlError("a host framebuffer needs a positive size, not " + std::to_string(width) + " x " + std::to_string(height));
  width_ = width;
  height_ = height;
}

void HostFramebuffer::bind() {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, width_, height_);
}

FramePixels HostFramebuffer::readPixels() {
  FramePixels frame{width_, height_, std::vector<std::uint8_t>(std::size_t(width_) * height_ * 4)};
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  glReadBuffer(framebuffer_ == 0 ? GL_BACK : GL_COLOR_ATTACHMENT0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, frame.rgba.data());
  return frame;
}

}  // namespace engine::gl
