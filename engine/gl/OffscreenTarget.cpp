// Offscreen framebuffer setup, resolve and readback.
#include "engine/gl/OffscreenTarget.h"

#include <algorithm>
#include <string>

namespace engine::gl {
namespace {

// Gives the renderbuffer storage of the format and size (multisampled when samples > 1).
void storeRenderbuffer(const GlRenderbuffer& buffer, GLenum format, int width, int height, int samples) {
  // Giving storage again to an existing renderbuffer keeps its name and discards its content,
  // which is what lets resize reuse the same objects.
  glBindRenderbuffer(GL_RENDERBUFFER, buffer.name());
  if (samples > 1) glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
  else glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
}

void checkSize(int width, int height) {
  if (width <= 0 || height <= 0) {
    throw GlError("an offscreen target needs a positive size, not " + std::to_string(width) + " x " +
                  std::to_string(height));
  }
}

// Checks the framebuffer bound at the moment, so it has to be called right after the attachments
// are made; `which` only names it in the message.
void checkComplete(const char* which) {
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    throw GlError(std::string("the offscreen ") + which + " framebuffer is incomplete (status 0x" +
                  std::to_string(status) + ")");
  }
}

}  // namespace

OffscreenTarget::OffscreenTarget(int width, int height, int samples) : width_(width), height_(height) {
  checkSize(width, height);
  GLint maxSamples = 1;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  // Limits the request to between 1 and the driver's maximum: 0 becomes 1, and 16 becomes 4 where
  // the maximum is 4.
  samples_ = std::clamp(samples, 1, std::max(1, int(maxSamples)));
  drawFramebuffer_ = GlFramebuffer::make();
  drawColor_ = GlRenderbuffer::make();
  depth_ = GlRenderbuffer::make();
  // The resolve objects exist only with multisampling; otherwise readFramebuffer() returns the
  // drawing one.
  if (samples_ > 1) {
    readFramebuffer_ = GlFramebuffer::make();
    readColor_ = GlRenderbuffer::make();
  }
  storeBuffers();
}

void OffscreenTarget::storeBuffers() {
  storeRenderbuffer(drawColor_, GL_RGBA8, width_, height_, samples_);
  storeRenderbuffer(depth_, GL_DEPTH24_STENCIL8, width_, height_, samples_);
  glBindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer_.name());
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, drawColor_.name());
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_.name());
  checkComplete("drawing");
  if (samples_ > 1) {
    storeRenderbuffer(readColor_, GL_RGBA8, width_, height_, 1);
    glBindFramebuffer(GL_FRAMEBUFFER, readFramebuffer_.name());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, readColor_.name());
    checkComplete("resolve");
  }
  // Leaves the default framebuffer bound, so bind() has to be called before drawing, after a
  // resize too.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void OffscreenTarget::resize(int width, int height) {
  checkSize(width, height);
  // An unchanged size returns early and keeps the content.
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  storeBuffers();
}

void OffscreenTarget::bind() {
  glBindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer_.name());
  glViewport(0, 0, width_, height_);
}

void OffscreenTarget::present() {
  resolve();
  fence_.frameDrawn();
}

void OffscreenTarget::resolve() {
  if (samples_ <= 1) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFramebuffer_.name());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, readFramebuffer_.name());
  // The blit averages or picks the samples of each pixel as the driver does. Only colour is
  // copied, so depth stays in the multisampled buffer.
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  // Binds the drawing framebuffer again, so that drawing can go on after a resolve.
  glBindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer_.name());
}

// With multisampling the result is empty, as there is no single-sample depth buffer to hand out.
RenderTarget::Buffers OffscreenTarget::singleSampleBuffers() const {
  if (samples_ > 1) return {};
  return {drawColor_.name(), depth_.name()};
}

// Does not resolve by itself: with multisampling, resolve() or present() has to come first, or the
// pixels are those of an earlier resolve. OpenGL returns the bottom row first.
FramePixels OffscreenTarget::readPixels() {
  FramePixels frame{width_, height_, std::vector<std::uint8_t>(std::size_t(width_) * height_ * 4)};
  glBindFramebuffer(GL_READ_FRAMEBUFFER, readFramebuffer());
  // Rows are packed without padding to fit the vector. With an alignment of 8 left set elsewhere,
  // a 3 pixel row of 12 bytes would take 16 and overrun it.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, frame.rgba.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  return frame;
}

}  // namespace engine::gl
