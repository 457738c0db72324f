// Drawing into and reading back the host's framebuffer.
#include "engine/gl/HostFramebuffer.h"

#include "engine/gl/GlObjects.h"

#include <string>

namespace engine::gl {
namespace {

// The renderbuffer at an attachment of the bound read framebuffer when it has the format and
// one sample per pixel, else 0.
GLuint singleSampleRenderbuffer(GLenum attachment, GLenum format) {
  GLint type = GL_NONE;
  glGetFramebufferAttachmentParameteriv(GL_READ_FRAMEBUFFER, attachment, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
  // A texture or an empty attachment point ends here, before its name could be taken for a
  // renderbuffer's.
  if (type != GL_RENDERBUFFER) return 0;
  GLint name = 0;
  glGetFramebufferAttachmentParameteriv(GL_READ_FRAMEBUFFER, attachment, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &name);
  // Renderbuffer parameters can be read just from the bound one, so the host's binding is saved
  // here and put back after the queries.
  GLint bound = 0;
  glGetIntegerv(GL_RENDERBUFFER_BINDING, &bound);
  glBindRenderbuffer(GL_RENDERBUFFER, GLuint(name));
  GLint samples = 0;
  GLint internalFormat = 0;
  glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_SAMPLES, &samples);
  glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_INTERNAL_FORMAT, &internalFormat);
  glBindRenderbuffer(GL_RENDERBUFFER, GLuint(bound));
  // A renderbuffer made without multisampling reports 0 samples, so both 0 and 1 pass.
  return samples <= 1 && GLenum(internalFormat) == format ? GLuint(name) : 0;
}

}  // namespace

HostFramebuffer::HostFramebuffer(unsigned framebuffer, int width, int height) : framebuffer_(framebuffer) {
  resize(width, height);
}

void HostFramebuffer::resize(int width, int height) {
  // Throws before either member is written, so a failed resize leaves the old size in force.
  if (width <= 0 || height <= 0)
    throw GlError("a host framebuffer needs a positive size, not " + std::to_string(width) + " x " + std::to_string(height));
  width_ = width;
  height_ = height;
}

void HostFramebuffer::bind() {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, width_, height_);
}

RenderTarget::Buffers HostFramebuffer::singleSampleBuffers() const {
  if (framebuffer_ == 0) return {};  // the default framebuffer's buffers have no names to lend
  GLint bound = 0;
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &bound);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  const GLuint color = singleSampleRenderbuffer(GL_COLOR_ATTACHMENT0, GL_RGBA8);
  const GLuint depth = singleSampleRenderbuffer(GL_DEPTH_ATTACHMENT, GL_DEPTH24_STENCIL8);
  const GLuint stencil = singleSampleRenderbuffer(GL_STENCIL_ATTACHMENT, GL_DEPTH24_STENCIL8);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(bound));
  // Depth and stencil must be one and the same renderbuffer, because the result has a single name
  // for both. Depth in 7 and stencil in 8 gives zeros even if both formats fit.
  if (color == 0 || depth == 0 || depth != stencil) return {};
  return {color, depth};
}

FramePixels HostFramebuffer::readPixels() {
  FramePixels frame{width_, height_, std::vector<std::uint8_t>(std::size_t(width_) * height_ * 4)};
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  glReadBuffer(framebuffer_ == 0 ? GL_BACK : GL_COLOR_ATTACHMENT0);
  // Rows must lie without padding to fit the vector. With an alignment of 8, a width of 3 would
  // turn rows of 12 bytes into 16 and write past the end.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, frame.rgba.data());
  return frame;
}

}  // namespace engine::gl
