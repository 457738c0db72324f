// The indices of the terrain chunks drawn in a frame, one after another in one element
// buffer, so that the whole terrain is one draw call however many chunks it has: a software
// rasteriser pays for every sub-draw of a multi-draw, which would eat what small chunks save.
// The buffer is rebuilt only when the chunks, their levels, skirts or order change, which a
// moving camera does now and then, not every frame.
#pragma once

#include "engine/gl/GlObjects.h"
#include "engine/gl/TerrainMesh.h"
#include "engine/gl/VisibleChunks.h"

#include <cstdint>
#include <vector>

namespace engine::gl {

/// Appends the indices of chunk level `level` with the skirts `skirts` (bit per
/// TerrainMesh::Side) from `mesh` (the mesh's index array) to `out`.
void appendChunkIndices(const TerrainMesh::Level& level, std::uint8_t skirts, const std::vector<std::uint32_t>& mesh,
                        std::vector<std::uint32_t>& out);

/// One frame's chunk indices on the GPU.
class ChunkIndexBuffer {
 public:
  /// Takes the mesh's index array to copy the chunks' ranges from; the next update() rebuilds.
  void setMeshIndices(std::vector<std::uint32_t> indices);
  /// Makes the buffer, bound as the element buffer of the bound vertex array, hold the indices
  /// of `draws` in order. True when it was rebuilt (the draws differ from the last ones).
  bool update(const std::vector<TerrainMesh::Chunk>& chunks, const std::vector<ChunkDraw>& draws);
  /// First index of draw `i` of the last update; firstIndexOf(draws.size()) is the total.
  std::size_t firstIndexOf(std::size_t i) const { return starts_[i]; }

 private:
  std::vector<std::uint32_t> mesh_;
  std::vector<std::uint32_t> concatenated_;
  std::vector<ChunkDraw> drawn_;      // the draws the buffer holds
  std::vector<std::size_t> starts_{0};
  GlBuffer buffer_;
  bool stale_ = true;
};

}  // namespace engine::gl
