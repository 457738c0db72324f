// Draws every shown terrain as a heightfield mesh with the exact triangles its collider hits,
// its splat layers blended by their weights (each layer's texture tiled at its tile size, with
// its normal map), lit by the scene's sun and sky and hazed with distance.
//
// GPU copies per terrain data: the vertices (local positions and smooth sample normals) cut
// into square chunks that are culled against the view, one index buffer, and the splat weights
// as an RGBA texture (layer i in channel i). Each is rebuilt only when the data's version
// counter for it changes. Up to four layers are drawn; more are reported once and left out.
#pragma once

#include "engine/gl/Renderer.h"
#include "engine/gl/ShaderProgram.h"
#include "engine/terrain/TerrainData.h"

#include <map>
#include <memory>
#include <vector>

namespace engine {
class Terrain;
}

namespace engine::gl {

/// The terrain pass of the renderer.
class TerrainPass final : public RenderPass {
 public:
  /// Cells per side of a culling chunk.
  static constexpr int kChunkCells = 64;
  /// Splat layers drawn at most.
  static constexpr int kMaxLayers = 4;

  /// A pass drawing the engine's terrains; textures come from the shared cache.
  TerrainPass(const Engine& engine, TextureCache& textures);

  void draw(const FrameView& view, DrawCounters& counters) override;
  void sceneUnloading() override { copies_.clear(); }

 private:
  struct Chunk {
    Bounds localBounds;
    GLsizei indexCount = 0;
    std::size_t firstIndex = 0;
  };
  struct GpuTerrain {
    std::weak_ptr<const TerrainData> data;
    std::uint64_t heightsVersion = ~0ull;
    std::uint64_t alphamapVersion = ~0ull;
    GlVertexArray vertexArray;
    GlBuffer vertices;
    GlBuffer indices;
    GlTexture splat;
    std::vector<Chunk> chunks;
    bool warnedLayers = false;
  };
  GpuTerrain& copyOf(const std::shared_ptr<TerrainData>& data, DrawCounters& counters);
  void uploadGeometry(const TerrainData& data, GpuTerrain& gpu);
  void uploadSplat(const TerrainData& data, GpuTerrain& gpu);
  void bindLayers(const Terrain& terrain, const TerrainData& data, GpuTerrain& gpu);
  void drawTerrain(const Terrain& terrain, const FrameView& view, DrawCounters& counters);

  const Engine& engine_;
  TextureCache& textures_;
  ShaderProgram program_;
  std::map<const TerrainData*, GpuTerrain> copies_;
};

}  // namespace engine::gl
