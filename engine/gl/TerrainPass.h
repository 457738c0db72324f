// Draws every shown terrain as a heightfield mesh (TerrainMesh: the exact triangles its
// collider hits near the camera, simplified within a pixel far away), its splat layers blended
// by their weights (each layer's texture tiled at its tile size, with its normal map), lit by
// the scene's sun and sky and hazed with distance. Chunks outside the view are skipped and the
// others drawn nearest first, so that hidden ground costs little shading.
//
// GPU copies per terrain data: the chunked vertices and indices, and the splat weights as an
// RGBA texture. Only the layers that carry weight somewhere are drawn, up to four (the splat
// texture's channels); each chunk is drawn with a shader compiled for the number of layers
// that carry weight near it (within the reach of the weights' cubic filter), so layers absent
// from a chunk cost it nothing and the picture is the same as with every layer. Each copy is
// rebuilt only when the data's version counter for it changes.
#pragma once

#include "engine/gl/Renderer.h"
#include "engine/gl/ShaderProgram.h"
#include "engine/gl/TerrainMesh.h"
#include "engine/terrain/TerrainData.h"

#include <array>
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
  /// Layers with weight drawn at most.
  static constexpr int kMaxLayers = 4;
  /// A chunk is drawn at the coarsest level whose error is at most this fraction of its
  /// distance (half the depth pull of lines, about a pixel on screen).
  static constexpr float kLevelTolerance = 0.002f;

  /// A pass drawing the engine's terrains; textures come from the shared cache.
  TerrainPass(const Engine& engine, TextureCache& textures);

  void draw(const FrameView& view, DrawCounters& counters) override;
  const char* name() const override { return "terrain"; }
  void sceneUnloading() override { copies_.clear(); }

 private:
  struct GpuTerrain {
    std::weak_ptr<const TerrainData> data;
    std::uint64_t heightsVersion = ~0ull;
    std::uint64_t splatVersion = ~0ull;
    GlVertexArray vertexArray;
    GlBuffer vertices;
    GlBuffer indices;
    GlTexture splat;
    std::vector<TerrainMesh::Chunk> chunks;
    std::vector<int> drawnLayers;  // layers with weight, in splat channel order
    std::vector<std::uint8_t> texels;         // the splat texture as uploaded
    std::vector<std::uint8_t> chunkChannels;  // per chunk: bit k set when channel k has weight near it
    bool warnedLayers = false;
  };
  struct Visible {
    const TerrainMesh::Level* level;
    float distance;
    std::uint8_t channels;  // the chunk's splat channels with weight
  };
  GpuTerrain& copyOf(const std::shared_ptr<TerrainData>& data, DrawCounters& counters);
  void uploadGeometry(const TerrainData& data, GpuTerrain& gpu);
  void uploadSplat(const TerrainData& data, GpuTerrain& gpu);
  const ShaderProgram& programFor(int layers);
  void findChunkChannels(const TerrainData& data, GpuTerrain& gpu) const;
  const ShaderProgram& useProgram(std::uint8_t channels, const Terrain& terrain, const FrameView& view,
                                  const GpuTerrain& gpu);
  void bindLayers(const ShaderProgram& program, const TerrainData& data, const GpuTerrain& gpu, std::uint8_t channels);
  void drawTerrain(const Terrain& terrain, const FrameView& view, DrawCounters& counters);

  const Engine& engine_;
  TextureCache& textures_;
  std::array<std::unique_ptr<ShaderProgram>, kMaxLayers + 1> programs_;  // by number of layers
  std::map<const TerrainData*, GpuTerrain> copies_;
  std::vector<Visible> visible_;
};

}  // namespace engine::gl
