// The chunks of a terrain to draw for a view, nearest first: those in the view frustum, less
// those hidden behind nearer ground (TerrainOcclusion), each at the level of detail its
// distance allows and with only the skirts that can show — an edge shared with a neighbour
// drawn at the same level has the same samples on both sides, so no crack opens there.
//
// Hidden chunks are found only while the camera is where the cover argument holds: above the
// ground within reach of the near plane, over the terrain.
#pragma once

#include "engine/gl/TerrainMesh.h"
#include "engine/gl/TerrainOcclusion.h"

#include <cstdint>
#include <vector>

namespace engine {
class Camera;
}

namespace engine::gl {

/// One chunk to draw.
struct ChunkDraw {
  int chunk = 0;              ///< index into the mesh's chunks
  int level = 0;              ///< level of detail
  std::uint8_t skirts = 0;    ///< bit per TerrainMesh::Side: that edge's skirt is drawn
  float distance = 0;         ///< from the camera to the chunk's box
};

/// What the chunks are found for.
struct ChunkView {
  const Camera* camera = nullptr;  ///< the frustum test and the near plane
  Mat4 viewProjection{1.0f};       ///< world to clip space
  Vec3 cameraPosition{0};          ///< world position of the camera
  Vec3 origin{0};                  ///< world position of the terrain's corner
  int width = 1, height = 1;       ///< pixels of the target
  float levelTolerance = 0.002f;   ///< see TerrainMesh::levelFor
  bool leaveOutHidden = true;      ///< leave out chunks hidden behind nearer ground
};

/// Finds the chunks to draw, frame after frame (keeping its buffers).
class VisibleChunks {
 public:
  /// The chunks of `chunks` to draw for `view`, nearest first.
  const std::vector<ChunkDraw>& find(const std::vector<TerrainMesh::Chunk>& chunks, const ChunkView& view);
  /// Chunks in the frustum left out by the last find() as hidden.
  int hiddenCount() const { return hidden_; }

 private:
  bool coverHolds(const std::vector<TerrainMesh::Chunk>& chunks, const ChunkView& view, float nearReach) const;
  void chooseSkirts(const std::vector<TerrainMesh::Chunk>& chunks);

  std::vector<ChunkDraw> draws_;
  std::vector<int> drawnLevel_;  // per chunk: level drawn this frame, -1 when not drawn
  TerrainOcclusion occlusion_;
  int hidden_ = 0;
};

}  // namespace engine::gl
