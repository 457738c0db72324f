// Draws every canvas over the 3D view from the UI layer's draw list: images and raw images as
// their ready-made triangles, texts as glyph quads from the glyph atlas. Items that share a
// texture and a clip rectangle go into one draw call wherever that keeps the picture (see
// CanvasBatches.h); a clip mask becomes a scissor rectangle. The vertex data is uploaded only
// when it differs from the last frame's.
#pragma once

#include "engine/gl/CanvasBatches.h"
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
    float coverage;  // 1: reads the glyph page's coverage, 0: the image texture
  };
  // A run of an item's triangles drawn with one key, planned into a draw call.
  struct Piece {
    int batch = 0;
    std::size_t first = 0;  // in pieceVertices_
    std::size_t count = 0;
  };
  struct Batch {
    CanvasBatchKey key;
    GLint first = 0;
    GLsizei count = 0;
  };
  void collect(const UiDrawItem& item);
  void addTriangles(const UiDrawItem& item);
  void addGlyphs(const UiDrawItem& item);
  // Plans the vertices from `first` to the end of pieceVertices_ as one piece of the item.
  void addPiece(GLuint texture, bool coverage, const UiDrawItem& item, std::size_t first);
  // Puts the pieces' vertices in the order of their draw calls.
  void arrange();
  void upload(DrawCounters& counters);
  static void bindTexture(int unit, GLuint texture);
  // Binds the first image texture and glyph page of the frame's calls.
  void bindFirstTextures();
  void applyClip(const Batch& batch, const FrameView& view) const;

  const Engine& engine_;
  TextureCache& textures_;
  const Texture white_;  // what images without a texture show
  GlyphAtlas atlas_;
  PreparedGlyphs* prepared_ = nullptr;  // the UI system's glyphs made ahead, during draw()
  ShaderProgram program_;
  GlVertexArray vertexArray_;
  GlBuffer vertexBuffer_;
  UiDrawList list_;
  CanvasBatches plan_;
  std::vector<Vertex> pieceVertices_;  // in drawing order of the items
  std::vector<Piece> pieces_;
  std::vector<Vertex> vertices_;  // in the order of the draw calls
  std::vector<Vertex> uploaded_;  // what the buffer holds
  std::vector<Batch> batches_;
};

}  // namespace engine::gl
