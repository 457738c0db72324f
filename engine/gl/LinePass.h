// Draws every shown line from the geometry its last draw3D built (world-space quads of the
// line's pixel width, joins, point squares, texture coordinates and colours), depth-tested
// against the terrain so that a line behind a ridge is hidden, and pulled slightly toward the
// camera so that a line lying on the ground wins against the ground under it.
//
// Lines are merged by texture into a few vertex buffers, one draw call each. The merged
// buffers are rebuilt only in frames in which the set of shown lines or any line's geometry
// changed, and uploaded only when the rebuilt data differ (a line redrawn every frame for a
// still camera builds the same triangles); a still camera draws the buffers of the frame before.
#pragma once

#include "engine/core/Object.h"
#include "engine/gl/Renderer.h"
#include "engine/gl/ShaderProgram.h"
#include "engine/lines/LineGeometry.h"

#include <vector>

namespace engine {
class Line;
struct Texture;
}

namespace engine::gl {

/// The line pass of the renderer.
class LinePass final : public RenderPass {
 public:
  /// A pass drawing the engine's lines; textures come from the shared cache.
  LinePass(const Engine& engine, TextureCache& textures);

  void draw(const FrameView& view, DrawCounters& counters) override;
  const char* name() const override { return "lines"; }
  void sceneUnloading() override;

 private:
  struct Shown {
    Ref<Line> line;
    std::uint64_t version = 0;
  };
  struct Group {
    const Texture* texture = nullptr;
    std::vector<LineVertex> vertices;   // what the buffers hold
    std::vector<std::uint32_t> indices;
    std::vector<LineVertex> nextVertices;  // being rebuilt
    std::vector<std::uint32_t> nextIndices;
    GlVertexArray vertexArray;
    GlBuffer vertexBuffer;
    GlBuffer indexBuffer;
    GLsizei indexCount = 0;
  };
  bool unchanged(const std::vector<Line*>& lines) const;
  void rebuild(const std::vector<Line*>& lines, DrawCounters& counters);
  Group& groupFor(const Texture* texture);
  static void upload(Group& group, DrawCounters& counters);

  const Engine& engine_;
  TextureCache& textures_;
  ShaderProgram program_;
  std::vector<Shown> shown_;   // the lines in the buffers, with the geometry versions they had
  std::vector<Group> groups_;  // by texture, in the order the textures first appear
};

}  // namespace engine::gl
