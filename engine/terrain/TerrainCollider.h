// The heightfield collider of a terrain: ray casts hit exactly the triangles the renderer draws
// (see TerrainData.h for the triangulation), on the layer of the collider's object.
//
// A ray is first clipped to the terrain's box; then a 2D walk (DDA) visits only the cells its
// horizontal track crosses, nearest first, and stops at the first cell where it goes from
// above the surface to on or below it. A ray straight down touches one cell, so its cost does
// not depend on the grid size. The surface is hit from above; a ray that starts below it hits
// where it next comes down through it.
#pragma once

#include "engine/physics/Physics.h"
#include "engine/terrain/TerrainData.h"

#include <memory>
#include <utility>

namespace engine {

/// A Collider for terrain data placed at its object's world position (rotation and scale ignored).
class TerrainCollider : public Collider {
 public:
  /// A collider for the data (share it with the Terrain that shows it).
  explicit TerrainCollider(std::shared_ptr<const TerrainData> data);

  /// The data hit by rays.
  const std::shared_ptr<const TerrainData>& terrainData() const { return data_; }
  /// Uses other data; throws std::invalid_argument for null.
  void setTerrainData(std::shared_ptr<const TerrainData> data);

  /// Nearest hit of a world ray within maxDistance; the normal is the hit triangle's.
  std::optional<RaycastHit> raycast(const Ray& ray, float maxDistance) const override;

 private:
  std::shared_ptr<const TerrainData> data_;
};

/// Nearest hit of a ray given in the terrain's local coordinates with the drawn surface:
/// the distance along the ray and the hit triangle's normal; a ray that is not finite, or a
/// NaN reach, hits nothing. Used by TerrainCollider.
std::optional<std::pair<float, Vec3>> raycastHeightfield(const TerrainData& data, const Ray& localRay,
                                                         float maxDistance);

}  // namespace engine
