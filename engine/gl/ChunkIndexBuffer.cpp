// Concatenating the drawn chunks' index ranges.
#include "engine/gl/ChunkIndexBuffer.h"

#include <algorithm>

namespace engine::gl {

// Gathers the index ranges of the drawn chunk levels into one list and uploads it as the element
// buffer. update() calls appendChunkIndices() once per draw and notes in starts_ where each range
// begins, while setMeshIndices() only marks the buffer stale.
void appendChunkIndices(const TerrainMesh::Level& level, std::uint8_t skirts, const std::vector<std::uint32_t>& mesh,
                        std::vector<std::uint32_t>& out) {
  const auto from = mesh.begin() + std::ptrdiff_t(level.firstIndex);
  out.insert(out.end(), from, from + level.surfaceIndexCount);
  auto skirt = from + level.surfaceIndexCount;
  for (std::size_t side = 0; side < level.skirtIndexCount.size(); ++side) {
    const int count = level.skirtIndexCount[side];
    if (skirts & (1u << side)) out.insert(out.end(), skirt, skirt + count);
    // Skirts lie one after another, so skipped sides must be stepped over too: with four counts of
    // 6 and mask 4, the copy starts 12 indices past the surface.
    skirt += count;
  }
}

void ChunkIndexBuffer::setMeshIndices(std::vector<std::uint32_t> indices) {
  mesh_ = std::move(indices);
  stale_ = true;
}

bool ChunkIndexBuffer::update(const std::vector<TerrainMesh::Chunk>& chunks, const std::vector<ChunkDraw>& draws) {
  if (!buffer_) buffer_ = GlBuffer::make();
  // Bound even when nothing is rebuilt, because the vertex array bound now needs this element
  // buffer.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer_.name());
  const auto same = [](const ChunkDraw& a, const ChunkDraw& b) {
    return a.chunk == b.chunk && a.level == b.level && a.skirts == b.skirts;
  };
  if (!stale_ && std::equal(draws.begin(), draws.end(), drawn_.begin(), drawn_.end(), same)) return false;
  concatenated_.clear();
  starts_.assign(1, 0);
  for (const ChunkDraw& draw : draws) {
    appendChunkIndices(chunks[std::size_t(draw.chunk)].levels[std::size_t(draw.level)], draw.skirts, mesh_,
                       concatenated_);
    starts_.push_back(concatenated_.size());
  }
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(concatenated_.size() * sizeof(std::uint32_t)),
               concatenated_.data(), GL_DYNAMIC_DRAW);
  drawn_ = draws;
  stale_ = false;
  return true;
}

}  // namespace engine::gl
