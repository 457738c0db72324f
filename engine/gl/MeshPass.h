// Draws every shown mesh with its material: the main texture times the "_Color" tint times the
// vertex colours, lit by the scene's light and hazed with distance. Opaque materials are drawn
// first; transparent ones are blended afterwards, farthest first, without writing depth. Meshes
// lie mostly on the ground (settlement areas, entry-point patches), so they are drawn slightly
// toward the camera, like lines, to stay clear of the terrain's depth.
//
// GPU copies per mesh (positions, normals, texture coordinates, colours, triangles) are made
// once and rebuilt only when the mesh's version changes. The pass tells the passes after it
// whether it drew from the same inputs as in the frame before (DrawCounters::meshesAsBefore),
// so that the line pass can put back its last picture over a still scene. Over a still scene
// the meshes are then drawn only if the line pass does not put its picture back, which covers
// them (deferWhenStill, drawDeferred).
#pragma once

#include "engine/gl/Renderer.h"
#include "engine/gl/ShaderProgram.h"
#include "engine/gl/TerrainImageCache.h"
#include "engine/mesh/Mesh.h"

#include <map>
#include <memory>
#include <vector>

namespace engine {
class MeshRenderer;
}

namespace engine::gl {

/// The mesh pass of the renderer.
class MeshPass final : public RenderPass {
 public:
  /// A pass drawing the engine's mesh renderers; textures come from the shared cache.
  MeshPass(const Engine& engine, TextureCache& textures);

  void draw(const FrameView& view, DrawCounters& counters) override;
  const char* name() const override { return "meshes"; }
  /// From now on, over a still scene, leaves the meshes undrawn until drawDeferred: for a pass
  /// after this one that puts back a picture covering them, and otherwise calls drawDeferred.
  void deferWhenStill() { defersWhenStill_ = true; }
  /// Draws the meshes this frame's draw left undrawn, if any.
  void drawDeferred(const FrameView& view, DrawCounters& counters);
  /// Forgets the meshes this frame's draw left undrawn (a picture covering them was put back).
  void dropDeferred() { deferred_ = false; }

  void sceneUnloading() override {
    copies_.clear();
    lastInputs_ = {};
  }

 private:
  struct GpuMesh {
    std::weak_ptr<const Mesh> mesh;
    std::uint64_t version = ~0ull;
    GlVertexArray vertexArray;
    GlBuffer vertices;
    GlBuffer indices;
    GLsizei indexCount = 0;
  };
  struct Item {
    const MeshRenderer* renderer;
    float distance;
  };
  GpuMesh& copyOf(const std::shared_ptr<Mesh>& mesh, DrawCounters& counters);
  void drawMesh(const MeshRenderer& renderer, DrawCounters& counters);
  TerrainPictureInputs pictureInputs(const FrameView& view);
  void drawItems(const FrameView& view, DrawCounters& counters);

  const Engine& engine_;
  TextureCache& textures_;
  ShaderProgram program_;
  std::map<const Mesh*, GpuMesh> copies_;
  std::vector<Item> opaque_;
  std::vector<Item> transparent_;
  TerrainPictureInputs lastInputs_;  // what the frame before drew from
  bool defersWhenStill_ = false;
  bool deferred_ = false;  // this frame's meshes are left for drawDeferred
};

}  // namespace engine::gl
