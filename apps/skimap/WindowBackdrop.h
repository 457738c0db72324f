// The still picture the window composes under the map, as the headless run does (see
// ArBackdrop.h): after each frame it is drawn into the window's framebuffer where the map left
// it transparent (blended by one minus the framebuffer's alpha), scaled to cover the window.
// The window needs an alpha channel for that.
#pragma once

#include "engine/gl/GlObjects.h"
#include "engine/gl/ShaderProgram.h"
#include "engine/resources/Texture.h"

namespace skimap {

/// A picture under the map's transparent sky in the window (see the file comment).
class WindowBackdrop {
 public:
  /// Uploads the picture into the current context. Throws engine::gl::GlError.
  explicit WindowBackdrop(const engine::Texture& picture);

  /// Draws the picture under the frame in framebuffer 0 of a drawable of the given size.
  void drawUnder(int width, int height) const;

 private:
  engine::gl::ShaderProgram program_;
  engine::gl::GlObject<engine::gl::TextureKind> texture_;
  engine::gl::GlObject<engine::gl::VertexArrayKind> vertexArray_;
  int pictureWidth_;
  int pictureHeight_;
};

}  // namespace skimap
