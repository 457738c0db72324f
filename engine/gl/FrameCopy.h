// Copies a frame's colour into the bound draw framebuffer by drawing it: a triangle over the
// viewport whose fragments fetch the frame's pixel under them. A software rasteriser compiles
// the shader of its own blit (the frame's RGBA into a window's BGRA) at the first blit of each
// process, 40-50 ms at the first frame shown; this program's compiled form is served by the
// driver's shader disk cache from the second run on, like the map's own programs.
#pragma once

#include "engine/gl/GlObjects.h"
#include "engine/gl/ShaderProgram.h"

namespace engine::gl {

/// Draws a colour renderbuffer pixel for pixel into the lower left of the bound framebuffer.
class FrameCopy {
 public:
  /// Compiles the program in the current context. Throws GlError.
  FrameCopy();

  /// Draws the single-sample RGBA8 renderbuffer `color` of width x height pixels into the
  /// bound draw framebuffer, row 0 at the bottom, without blending, depth or stencil; the GL
  /// state it changes is restored afterwards.
  void draw(GLuint color, int width, int height);

 private:
  void fitTexture(int width, int height);

  ShaderProgram program_;
  GlVertexArray vertexArray_;
  GlTexture texture_;  // the frame's colour, copied from its renderbuffer
  int width_ = 0;
  int height_ = 0;
};

}  // namespace engine::gl
