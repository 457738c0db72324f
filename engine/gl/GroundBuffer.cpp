// The ground buffer's textures and its two framebuffers.
#include "engine/gl/GroundBuffer.h"

#include "engine/gl/TextureCache.h"

#include <string>
#include <utility>

namespace engine::gl {
namespace {

// Keeps two framebuffers built around colour and depth-stencil buffers lent by the frame's target.
// bindForChunks has to come first, since it makes or remakes everything; bindForShading and
// bindTextures then use what it left. The framebuffers share no attachment, so the shading can
// sample the very textures the chunks wrote. The stored size and lent names tell whether the
// present objects still fit the target.
GlTexture makeTexture(GLenum format, int width, int height) {
  GlTexture texture = GlTexture::make();
  glBindTexture(GL_TEXTURE_2D, texture.name());
  glTexImage2D(GL_TEXTURE_2D, 0, GLint(format), width, height, 0, GL_RGBA, GL_FLOAT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  return texture;
}

void checkComplete(const char* which) {
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    throw GlError(std::string("the terrain's ground buffer for ") + which + " is incomplete (status 0x" +
                  std::to_string(status) + ")");
  }
}

}  // namespace

void GroundBuffer::make(const RenderTarget::Buffers& target, int width, int height) {
  // If a step below throws, the size stays 0 x 0, so the next bindForChunks with a real size makes
  // everything again instead of binding a half-made framebuffer.
  width_ = height_ = 0;  // incomplete until made
  const ScratchUnit unit;
  // 32-bit floats: the texture coordinates of a tile of 512 texels over 15 units need them, and
  // the mipmap levels the slopes choose must be the forward shading's.
  position_ = makeTexture(GL_RGBA32F, width, height);
  slope_ = makeTexture(GL_RGBA32F, width, height);
  layerDepth_ = GlRenderbuffer::make();
  glBindRenderbuffer(GL_RENDERBUFFER, layerDepth_.name());
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);

  chunks_ = GlFramebuffer::make();
  glBindFramebuffer(GL_FRAMEBUFFER, chunks_.name());
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, position_.name(), 0);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT1, GL_TEXTURE_2D, slope_.name(), 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, target.depthStencil);
  const GLenum buffers[] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1};
  // Draw buffers belong to the framebuffer object, so setting them once lasts. Without this call a
  // new object writes attachment 0 alone and the slopes would be lost.
  glDrawBuffers(2, buffers);
  checkComplete("the chunks");

  shading_ = GlFramebuffer::make();
  glBindFramebuffer(GL_FRAMEBUFFER, shading_.name());
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, target.color);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, layerDepth_.name());
  checkComplete("the shading");
  width_ = width;
  height_ = height;
  lent_ = target;
}

void GroundBuffer::bindForChunks(const RenderTarget::Buffers& target, int width, int height) {
  if (width != width_ || height != height_ || target.color != lent_.color || target.depthStencil != lent_.depthStencil)
    make(target, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, chunks_.name());
  glViewport(0, 0, width, height);
  const GLfloat noGround[4] = {0, 0, 0, 0};
  // Clears the position alone: the slope texture keeps old values where no chunk draws, and the
  // target's depth and stencil stay as they were.
  glClearBufferfv(GL_COLOR, 0, noGround);
}

void GroundBuffer::bindForShading() {
  glBindFramebuffer(GL_FRAMEBUFFER, shading_.name());
  // glClear obeys the depth mask, so with writes left off by an earlier pass the old layer depth
  // would survive the clear.
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
}

void GroundBuffer::bindTextures() const {
  const std::pair<int, GLuint> units[] = {{kPositionUnit, position_.name()}, {kSlopeUnit, slope_.name()}};
  for (const auto& [unit, texture] : units) {
    glActiveTexture(GLenum(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, texture);
  }
  glActiveTexture(GL_TEXTURE0);
}

}  // namespace engine::gl
