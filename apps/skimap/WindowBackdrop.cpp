// The window's backdrop: one full-screen triangle under the frame.
#include "apps/skimap/WindowBackdrop.h"

#include <algorithm>

namespace skimap {
namespace {

// A triangle that covers the screen, from the vertex number alone; uv runs 0..1 over the
// screen from the lower-left corner.
constexpr const char* kVertex = R"(
out vec2 vScreen;
void main() {
  vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vScreen = corner;
  gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The picture's part that covers the screen: `uShown` is the share of the picture's width and
// height in view, centred; its rows run from the top.
constexpr const char* kFragment = R"(
in vec2 vScreen;
uniform sampler2D uPicture;
uniform vec2 uShown;
out vec4 outColor;
void main() {
  vec2 uv = vec2(0.5 + (vScreen.x - 0.5) * uShown.x, 0.5 - (vScreen.y - 0.5) * uShown.y);
  outColor = vec4(texture(uPicture, uv).rgb, 1.0);
}
)";

}  // namespace

WindowBackdrop::WindowBackdrop(const engine::Texture& picture)
    : program_("window backdrop", engine::gl::glslSource({kVertex}), engine::gl::glslSource({kFragment})),
      texture_(engine::gl::GlObject<engine::gl::TextureKind>::make()),
      vertexArray_(engine::gl::GlObject<engine::gl::VertexArrayKind>::make()),
      pictureWidth_(picture.width),
      pictureHeight_(picture.height) {
  glBindTexture(GL_TEXTURE_2D, texture_.name());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, picture.width, picture.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               picture.rgba.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
}

void WindowBackdrop::drawUnder(int width, int height) const {
  if (width <= 0 || height <= 0 || pictureWidth_ <= 0 || pictureHeight_ <= 0) return;
  const float scale = std::max(float(width) / float(pictureWidth_), float(height) / float(pictureHeight_));
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  const GLboolean depthTest = glIsEnabled(GL_DEPTH_TEST);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  // Under what is there: the frame's colours are premultiplied by its alpha.
  glBlendFunc(GL_ONE_MINUS_DST_ALPHA, GL_ONE);
  program_.use();
  program_.set("uShown", engine::Vec2{float(width) / (float(pictureWidth_) * scale),
                                       float(height) / (float(pictureHeight_) * scale)});
  program_.set("uPicture", 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture_.name());
  glBindVertexArray(vertexArray_.name());
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glBindTexture(GL_TEXTURE_2D, 0);
  glDisable(GL_BLEND);
  if (depthTest) glEnable(GL_DEPTH_TEST);
}

}  // namespace skimap
