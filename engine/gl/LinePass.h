// Draws every shown line from the stroke its last draw3D built (LineStroke.h): the vertex
// shader expands each segment to its pixel width for the camera of the frame, with joins,
// point squares, texture coordinates and colours, depth-tested against the terrain so that a
// line behind a ridge is hidden, and pulled slightly toward the camera so that a line lying on
// the ground wins against the ground under it. A moving camera costs no work per line on the
// CPU, except for lines with a texture scale, whose texture u follows the length on screen and
// is recomputed (one projection per point) when the view changed.
//
// Lines are merged by texture into a few vertex buffers, one draw call each, which draws only
// the runs of line pieces whose boxes are in view (the vertex work of a software rasteriser
// grows with every vertex given to it, seen or not). The merged buffers are rebuilt and uploaded only
// in frames in which the set of shown lines or any line's stroke changed.
//
// Over a still scene (the terrain's picture put back and the meshes drawn from the same inputs
// as in the frame before) a frame whose lines are drawn from the same inputs as the frame
// before is the same picture: the pass then puts back a copy of the colour it drew instead of
// drawing again (lines write no depth, so the depth under them is already the one they were
// drawn over). On a software rasteriser that is a memory copy in place of the vertex work of
// every stroke vertex. The picture put back holds the meshes too: over a still scene the mesh
// pass leaves them for this pass, which draws them only when it draws the lines.
#pragma once

#include "engine/core/Object.h"
#include "engine/gl/MeshPass.h"
#include "engine/gl/Renderer.h"
#include "engine/gl/ShaderProgram.h"
#include "engine/gl/TerrainImageCache.h"
#include "engine/lines/LineStroke.h"

#include <vector>

namespace engine {
class Line;
struct Texture;
}

namespace engine::gl {

/// The line pass of the renderer.
class LinePass final : public RenderPass {
 public:
  /// A pass drawing the engine's lines after `meshes`; textures come from the shared cache.
  LinePass(const Engine& engine, TextureCache& textures, MeshPass& meshes);

  void draw(const FrameView& view, DrawCounters& counters) override;
  const char* name() const override { return "lines"; }
  void sceneUnloading() override;

 private:
  struct Shown {
    Ref<Line> line;
    std::uint64_t version = 0;
  };
  // A line with a texture scale in a group: where its vertices lie in the merged arrays.
  struct ScreenULine {
    const Line* line = nullptr;
    std::size_t firstVertex = 0;
  };
  // Where a piece of a line's triangles lies in its group's index buffer, and the box its
  // vertices stay near (StrokePiece).
  struct Range {
    std::size_t firstIndex = 0;
    GLsizei indexCount = 0;
    Bounds bounds;
    float reach = 0;
  };
  struct Group {
    const Texture* texture = nullptr;
    // The strokes whose vertices the vertex buffer holds, in order (read at the upload only:
    // copied from each stroke straight into the buffer, not merged on the CPU first).
    std::vector<const LineStroke*> strokes;
    std::size_t vertexCount = 0;
    std::vector<Vec2> u;
    std::vector<std::uint32_t> indices;
    std::vector<ScreenULine> screenULines;
    std::vector<Range> ranges;  // one per piece of every line, in buffer order
    GlVertexArray vertexArray;
    GlBuffer vertexBuffer;
    GlBuffer uBuffer;
    GlBuffer indexBuffer;
    GLsizei indexCount = 0;
  };
  bool unchanged(const std::vector<Line*>& lines) const;
  void rebuild(const std::vector<Line*>& lines, DrawCounters& counters);
  Group& groupFor(const Texture* texture);
  static void upload(Group& group, DrawCounters& counters);
  void updateScreenU(const FrameView& view, bool rebuilt, DrawCounters& counters);
  void setViewUniforms(const FrameView& view);
  TerrainPictureInputs pictureInputs(const FrameView& view, bool rebuilt);
  void drawGroups(const FrameView& view, DrawCounters& counters);
  void drawVisible(const Group& group, const FrameView& view, DrawCounters& counters);

  const Engine& engine_;
  TextureCache& textures_;
  MeshPass& meshes_;
  ShaderProgram program_;
  std::vector<Shown> shown_;   // the lines in the buffers, with the stroke versions they had
  std::vector<Group> groups_;  // by texture, in the order the textures first appear
  Mat4 screenUView_{0.0f};     // the view-projection that the u of scaled textures was made for
  std::vector<Vec2> scratch_;
  std::vector<GLsizei> drawCounts_;     // per frame: the runs of visible lines to draw
  std::vector<const void*> drawOffsets_;
  TerrainImageCache picture_{false};  // the colour of the last still frame with its lines
};

}  // namespace engine::gl
