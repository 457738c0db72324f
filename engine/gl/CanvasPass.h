// Draws every canvas over the 3D view from the UI layer's draw list: images and raw images as
// their ready-made triangles, texts as glyph quads from the glyph atlas. Consecutive items that
// share a texture and a clip rectangle go into one draw call; a clip mask becomes a scissor
// rectangle. The vertex data is uploaded only when it differs from the last frame's.
#pragma once

#include "engine/gl/GlyphAtlas.h"
#include "engine/gl/Renderer.h"
#include "engine/gl/ShaderProgram.h"
#include "engine/ui/UiDrawList.h"

#include <vector>

namespace engine::gl {

/// The UI pass of the renderer.
class CanvasPass final : public RenderPass {
 public:
  /// A pass reading the engine's canvases; textures come from the shared cache.
  CanvasPass(const Engine& engine, TextureCache& textures);

  void draw(const FrameView& view, DrawCounters& counters) override;
  const char* name() const override { return "canvases"; }

 private:
  struct Vertex {
    Vec2 position;
    Vec2 uv;
    Vec4 color;  // straight alpha
  };
  struct Batch {
    GLuint texture = 0;
    bool coverage = false;  // glyph atlas page: the red channel is the coverage
    bool clipped = false;
    Rect clip;
    GLint first = 0;
    GLsizei count = 0;
  };
  void collect(const UiDrawItem& item);
  void addTriangles(const UiDrawItem& item);
  void addGlyphs(const UiDrawItem& item);
  Batch& batchFor(GLuint texture, bool coverage, const UiDrawItem& item);
  void upload(DrawCounters& counters);
  void applyClip(const Batch& batch, const FrameView& view) const;

  const Engine& engine_;
  TextureCache& textures_;
  GlyphAtlas atlas_;
  ShaderProgram program_;
  GlVertexArray vertexArray_;
  GlBuffer vertexBuffer_;
  UiDrawList list_;
  std::vector<Vertex> vertices_;
  std::vector<Vertex> uploaded_;  // what the buffer holds
  std::vector<Batch> batches_;
};

}  // namespace engine::gl
