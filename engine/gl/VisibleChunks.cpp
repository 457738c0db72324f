// Frustum, level of detail, cover by nearer ground, skirts.
#include "engine/gl/VisibleChunks.h"

#include "engine/core/Camera.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine::gl {
namespace {

float distanceTo(const Bounds& box, const Vec3& point) {
  return glm::distance(glm::clamp(point, box.min(), box.max()), point);
}

}  // namespace

const std::vector<ChunkDraw>& VisibleChunks::find(const std::vector<TerrainMesh::Chunk>& chunks,
                                                  const ChunkView& view) {
  draws_.clear();
  hidden_ = 0;
  for (std::size_t i = 0; i < chunks.size(); ++i) {
    const TerrainMesh::Chunk& chunk = chunks[i];
    const Bounds world{chunk.bounds.center + view.origin, chunk.bounds.extents};
    if (view.camera && !view.camera->isVisible(world)) continue;
    const float distance = distanceTo(world, view.cameraPosition);
    const float levelDistance = distanceTo({chunk.levelBounds.center + view.origin, chunk.levelBounds.extents}, view.cameraPosition);
    draws_.push_back({int(i), TerrainMesh::levelFor(chunk, levelDistance, view.levelTolerance), 0, distance});
  }
  std::sort(draws_.begin(), draws_.end(), [](const ChunkDraw& a, const ChunkDraw& b) {
    return a.distance < b.distance || (a.distance == b.distance && a.chunk < b.chunk);
  });

  // The near plane's corners are this far from the camera: no ground may come nearer.
  const float nearPlane = view.camera ? view.camera->nearClipPlane : 0.0f;
  const float tanHalf = view.camera ? std::tan(glm::radians(view.camera->fieldOfView) * 0.5f) : 0.0f;
  const float aspect = view.camera ? view.camera->aspect() : 1.0f;
  const float nearReach = nearPlane * std::sqrt(1 + tanHalf * tanHalf * (1 + aspect * aspect));
  if (view.leaveOutHidden && view.camera && coverHolds(chunks, view, nearReach)) {
    occlusion_.begin(view.viewProjection, view.width, view.height, nearPlane);
    std::erase_if(draws_, [&](const ChunkDraw& draw) {
      const TerrainMesh::Chunk& chunk = chunks[std::size_t(draw.chunk)];
      const auto hidden = [&](const Bounds& box) { return occlusion_.hides({box.center + view.origin, box.extents}); };
      if (hidden(chunk.bounds) || std::all_of(chunk.parts.begin(), chunk.parts.end(), hidden)) {
        ++hidden_;
        return true;
      }
      // The prism under each floor, down to the chunk's bottom, lies under the drawn ground.
      const float bottom = chunk.bounds.min().y;
      for (const TerrainMesh::Floor& floor : chunk.floors) {
        std::array<Vec3, 8> prism;
        for (std::size_t k = 0; k < 4; ++k) {
          prism[k] = floor.corners[k] + view.origin;
          prism[k + 4] = Vec3{floor.corners[k].x, bottom, floor.corners[k].z} + view.origin;
        }
        occlusion_.addSolid(prism);
      }
      return false;
    });
  }
  chooseSkirts(chunks);
  return draws_;
}

// The cover argument needs every ray from the camera to meet the ground beyond the near plane
// and inside the terrain: the camera over the terrain, and every chunk within the near plane's
// reach lower than the camera by more than that reach.
bool VisibleChunks::coverHolds(const std::vector<TerrainMesh::Chunk>& chunks, const ChunkView& view,
                               float nearReach) const {
  const Vec3 camera = view.cameraPosition - view.origin;
  Vec2 lo{1e30f}, hi{-1e30f};
  for (const TerrainMesh::Chunk& chunk : chunks) {
    lo = glm::min(lo, Vec2{chunk.bounds.min().x, chunk.bounds.min().z});
    hi = glm::max(hi, Vec2{chunk.bounds.max().x, chunk.bounds.max().z});
    for (const Bounds& part : chunk.parts) {
      const Vec3 min = part.min(), max = part.max();
      const Vec2 nearest = glm::clamp(Vec2{camera.x, camera.z}, Vec2{min.x, min.z}, Vec2{max.x, max.z});
      if (glm::distance(nearest, Vec2{camera.x, camera.z}) <= nearReach && max.y >= camera.y - nearReach) return false;
    }
  }
  return camera.x > lo.x && camera.x < hi.x && camera.z > lo.y && camera.z < hi.y;
}

// An edge's skirt is left out only where the neighbour across it is drawn at the same level.
void VisibleChunks::chooseSkirts(const std::vector<TerrainMesh::Chunk>& chunks) {
  drawnLevel_.assign(chunks.size(), -1);
  for (const ChunkDraw& draw : draws_) drawnLevel_[std::size_t(draw.chunk)] = draw.level;
  for (ChunkDraw& draw : draws_) {
    const auto& neighbours = chunks[std::size_t(draw.chunk)].neighbours;
    for (std::size_t side = 0; side < neighbours.size(); ++side) {
      const int other = neighbours[side];
      if (other < 0 || drawnLevel_[std::size_t(other)] != draw.level) draw.skirts = std::uint8_t(draw.skirts | (1u << side));
    }
  }
}

}  // namespace engine::gl
