// Draws every shown terrain as a heightfield mesh (TerrainMesh: the exact triangles its
// collider hits near the camera, simplified within a pixel far away), its splat layers blended
// by their weights (each layer's texture tiled at its tile size, with its normal map), lit by
// the scene's sun and sky and hazed with distance. Chunks outside the view are skipped and the
// others drawn nearest first, so that hidden ground costs little shading.
//
// GPU copies per terrain data: the chunked vertices and indices, and the splat weights as an
// RGBA texture. Only the layers that carry weight somewhere are drawn, up to four (the splat
// texture's channels); each chunk is shaded with a shader compiled for the layers that carry
// weight near it (within the reach of the weights' cubic filter), so layers absent from a
// chunk cost it nothing and the picture is the same as with every layer. Chunks with the same
// layers are drawn with one call. Each copy is rebuilt only when the data's version counter
// for it changes. While a terrain is hidden (its area loading behind the loading screen), its
// mesh and its packed weights (TerrainSplat) are made on worker threads, so that its first draw
// only hands them to the GPU.
//
// The ground is shaded either as its triangles are rasterised, or once per pixel from a ground
// buffer (TerrainShaders.h tells why software rasterisers want that): the chunks write the
// ground buffer and the frame's depth; a full-screen pass writes each ground pixel's set of
// layers as the depth of a buffer of the ground buffer's own, and one full-screen pass per
// set, at that set's depth, shades its pixels into the frame. Only targets that lend their
// buffers (offscreen, one sample per pixel) can be shaded so. Both ways give the same picture.
//
// On targets that lend their buffers, while nothing the terrain's picture is drawn from changes
// (a still camera), the picture last drawn is put back instead of being drawn again
// (TerrainImageCache).
#pragma once

#include "engine/gl/ChunkIndexBuffer.h"
#include "engine/gl/GroundBuffer.h"
#include "engine/gl/Renderer.h"
#include "engine/gl/ShaderProgram.h"
#include "engine/gl/TerrainImageCache.h"
#include "engine/gl/TerrainMesh.h"
#include "engine/gl/TerrainSplat.h"
#include "engine/gl/VisibleChunks.h"
#include "engine/terrain/TerrainData.h"

#include <array>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace engine {
class Terrain;
}

namespace engine::gl {

/// The terrain pass of the renderer.
class TerrainPass final : public RenderPass {
 public:
  /// Cells per side of a culling chunk: small, so that the view frustum, the cover by nearer
  /// ground and the level of detail leave out and simplify much; the drawn chunks' indices are
  /// one draw call (ChunkIndexBuffer), so their number costs little.
  static constexpr int kChunkCells = 16;
  /// Cells per side of the blocks whose chunks share their level of detail: blocks this large
  /// keep the levels that the lines lying on the ground were tuned against.
  static constexpr int kLevelCells = 64;
  /// Layers with weight drawn at most.
  static constexpr int kMaxLayers = 4;
  /// A chunk is drawn at the coarsest level whose error is at most this fraction of its
  /// distance (half the depth pull of lines, about a pixel on screen).
  static constexpr float kLevelTolerance = 0.002f;

  /// A pass drawing the engine's terrains; textures come from the shared cache. `options`
  /// (the renderer's) say how to shade; `software` tells that the context renders on the CPU.
  TerrainPass(const Engine& engine, TextureCache& textures, const RendererOptions& options, bool software);

  void draw(const FrameView& view, DrawCounters& counters) override;
  const char* name() const override { return "terrain"; }
  void sceneUnloading() override {
    copies_.clear();
    pendingMeshes_.clear();
    pendingSplats_.clear();
    retiredMeshes_.clear();
    retiredSplats_.clear();
    image_.forget();
  }

 private:
  struct GpuTerrain {
    std::weak_ptr<const TerrainData> data;
    std::uint64_t heightsVersion = ~0ull;
    std::uint64_t splatVersion = ~0ull;
    GlVertexArray vertexArray;
    GlBuffer vertices;
    ChunkIndexBuffer indices;  // the drawn chunks
    GlTexture splat;
    std::vector<TerrainMesh::Chunk> chunks;
    SplatTexels splatTexels;  // the splat texture as uploaded, with the cells' reach
    GlTexture reach;          // per splat cell: the channels with weight within the cubic filter's reach
    ChunkChannels chunkChannels;
    bool warnedLayers = false;
  };
  // Drawn chunks with the same channels, drawn with one call: indices [first, first + count)
  // of the terrain's chunk index buffer.
  struct Group {
    std::uint8_t channels;
    std::size_t first;
    std::size_t count;
  };
  using Programs = std::array<std::unique_ptr<ShaderProgram>, kMaxLayers + 1>;  // by number of layers

  GpuTerrain& copyOf(const std::shared_ptr<TerrainData>& data, DrawCounters& counters);
  void uploadGeometry(const TerrainData& data, GpuTerrain& gpu);
  void prepareHiddenTerrains(const std::vector<Terrain*>& terrains);
  void startMesh(const std::shared_ptr<TerrainData>& data);
  void startSplat(const std::shared_ptr<TerrainData>& data);
  TerrainMesh meshOf(const TerrainData& data);
  void uploadSplat(const TerrainData& data, std::uint64_t splatVersion, GpuTerrain& gpu);
  static void uploadReach(const SplatTexels& splat, GpuTerrain& gpu);
  void compileOncePerPixelPrograms();
  bool shadesOncePerPixel(std::size_t terrains, const FrameView& view) const;
  void useGroundProgram(const ShaderProgram& program, std::uint8_t channels, const Terrain& terrain,
                        const FrameView& view, const GpuTerrain& gpu);
  void bindLayers(const ShaderProgram& program, const TerrainData& data, const GpuTerrain& gpu, std::uint8_t channels);
  void findVisibleGroups(const Terrain& terrain, const FrameView& view, GpuTerrain& gpu, bool byChannels,
                         DrawCounters& counters);
  static void drawGroup(const Group& group, DrawCounters& counters);
  static void drawInTwoHalves(const Group& group, DrawCounters& counters);
  void drawTerrain(const Terrain& terrain, const FrameView& view, bool oncePerPixel, DrawCounters& counters);
  void drawLayerSets(const Terrain& terrain, const FrameView& view, const GpuTerrain& gpu, DrawCounters& counters);
  void drawOncePerPixel(const Terrain& terrain, const FrameView& view, const GpuTerrain& gpu, DrawCounters& counters);

  const Engine& engine_;
  TextureCache& textures_;
  const RendererOptions& options_;
  bool software_;
  Programs forward_;
  Programs groundShading_;                          // once-per-pixel shading from the ground buffer
  std::unique_ptr<ShaderProgram> groundBufferWriter_;  // chunks into the ground buffer
  std::unique_ptr<ShaderProgram> layerSetWriter_;      // each pixel's set of layers as its depth
  GlVertexArray fullScreen_;                        // no attributes: the full-screen triangle
  GroundBuffer groundBuffer_;
  std::map<const TerrainData*, GpuTerrain> copies_;
  // Meshes being built on a worker thread for terrains not drawn yet (a new area behind the
  // loading screen), with the heights version they are built from and their chunks' boxes
  // (ready as soon as the mesh is).
  struct PendingMesh {
    std::shared_ptr<const TerrainData> data;
    std::uint64_t heightsVersion = 0;
    std::future<TerrainMesh> mesh;
    std::shared_future<std::vector<Bounds>> chunkBounds;
  };
  std::map<const TerrainData*, PendingMesh> pendingMeshes_;
  // The splat weights of terrains not drawn yet, packed on a worker thread from the weights of
  // one version, with the chunks' channels when the chunks of `heightsVersion` were known.
  struct PreparedSplat {
    SplatTexels texels;
    std::optional<ChunkChannels> chunkChannels;
  };
  struct PendingSplat {
    std::shared_ptr<const TerrainData> data;
    std::uint64_t splatVersion = 0;
    std::uint64_t heightsVersion = 0;
    std::future<PreparedSplat> prepared;
  };
  std::map<const TerrainData*, PendingSplat> pendingSplats_;
  // Tasks whose results are no longer wanted, kept until they are done.
  std::vector<std::future<TerrainMesh>> retiredMeshes_;
  std::vector<std::future<PreparedSplat>> retiredSplats_;
  VisibleChunks visibleChunks_;
  std::vector<ChunkDraw> draws_;  // the chunks drawn, in the order of their indices
  std::vector<Group> groups_;
  std::uint16_t layerSets_ = 0;       // bit m set when some visible pixel may need the layers of channels m
  bool copiesImages_;                 // the context copies images exactly (see TerrainImageCache)
  TerrainImageCache image_;           // the last picture drawn, put back while nothing it shows changes
};

}  // namespace engine::gl
