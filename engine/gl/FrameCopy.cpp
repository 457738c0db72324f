// The frame's copy into a window by a draw.
#include "engine/gl/FrameCopy.h"

#include <array>

namespace engine::gl {
namespace {

// A triangle that covers the viewport: (-1,-1), (3,-1), (-1,3).
constexpr const char* kVertexShader = R"(
void main() {
  vec2 corner = vec2(float((gl_VertexID & 1) << 2), float((gl_VertexID & 2) << 1));
  gl_Position = vec4(corner - 1.0, 0.0, 1.0);
}
)";

// The fragment at window pixel (x, y) takes the frame's pixel (x, y): no filtering, no flip.
constexpr const char* kFragmentShader = R"(
uniform sampler2D uFrame;
out vec4 fragColor;
void main() { fragColor = texelFetch(uFrame, ivec2(gl_FragCoord.xy), 0); }
)";

// Saves the state the copy changes and puts it back when it goes out of scope, so that the
// passes drawing after the copy (a backdrop, the next frame) find what they left.
class SavedState {
 public:
  SavedState() {
    for (std::size_t i = 0; i < kCapabilities.size(); ++i) enabled_[i] = glIsEnabled(kCapabilities[i]);
    glGetBooleanv(GL_COLOR_WRITEMASK, colorMask_.data());
    glGetIntegerv(GL_VIEWPORT, viewport_.data());
    glGetIntegerv(GL_CURRENT_PROGRAM, &program_);
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vertexArray_);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture_);
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture_);
  }
  ~SavedState() {
    for (std::size_t i = 0; i < kCapabilities.size(); ++i) {
      if (enabled_[i]) glEnable(kCapabilities[i]);
      else glDisable(kCapabilities[i]);
    }
    glColorMask(colorMask_[0], colorMask_[1], colorMask_[2], colorMask_[3]);
    glViewport(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
    glUseProgram(GLuint(program_));
    glBindVertexArray(GLuint(vertexArray_));
    glBindTexture(GL_TEXTURE_2D, GLuint(texture_));
    glActiveTexture(GLenum(activeTexture_));
  }
  SavedState(const SavedState&) = delete;
  SavedState& operator=(const SavedState&) = delete;

  static constexpr std::array<GLenum, 5> kCapabilities{GL_BLEND, GL_DEPTH_TEST, GL_STENCIL_TEST, GL_SCISSOR_TEST,
                                                       GL_CULL_FACE};

 private:
  std::array<GLboolean, kCapabilities.size()> enabled_{};
  std::array<GLboolean, 4> colorMask_{};
  std::array<GLint, 4> viewport_{};
  GLint program_ = 0;
  GLint vertexArray_ = 0;
  GLint activeTexture_ = 0;
  GLint texture_ = 0;
};

}  // namespace

FrameCopy::FrameCopy()
    : program_("frame copy", glslSource({kVertexShader}), glslSource({kFragmentShader})),
      vertexArray_(GlVertexArray::make()),
      texture_(GlTexture::make()) {}

void FrameCopy::fitTexture(int width, int height) {
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  glBindTexture(GL_TEXTURE_2D, texture_.name());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
}

void FrameCopy::draw(GLuint color, int width, int height) {
  const SavedState saved;
  fitTexture(width, height);
  // A raw copy of the renderbuffer's bytes: no shader runs for it.
  glCopyImageSubData(color, GL_RENDERBUFFER, 0, 0, 0, 0, texture_.name(), GL_TEXTURE_2D, 0, 0, 0, 0, width, height,
                     1);
  for (const GLenum capability : SavedState::kCapabilities) glDisable(capability);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glViewport(0, 0, width, height);
  program_.use();
  program_.set("uFrame", 0);
  glBindTexture(GL_TEXTURE_2D, texture_.name());
  glBindVertexArray(vertexArray_.name());
  glDrawArrays(GL_TRIANGLES, 0, 3);
}

}  // namespace engine::gl
