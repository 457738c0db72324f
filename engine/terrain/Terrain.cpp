// The terrain component: terrain data placed at its object's position.
#include "engine/terrain/Terrain.h"

#include "engine/core/SceneObject.h"

#include <stdexcept>

namespace engine {

// Answers world-space queries by subtracting the object's position and asking the terrain data.
// The constructor goes through setTerrainData, so both ways of supplying data reject null, and the
// queries use data_ unchecked.
Terrain::Terrain(std::shared_ptr<TerrainData> data) { setTerrainData(std::move(data)); }

void Terrain::setTerrainData(std::shared_ptr<TerrainData> data) {
  // Thrown before data_ is touched, so a failed call keeps the old data.
  if (!data) throw std::invalid_argument("a terrain needs terrain data");
  data_ = std::move(data);
}

Vec3 Terrain::position() const { return transform().position(); }

float Terrain::sampleHeight(const Vec3& worldPosition) const {
  const Vec3 local = worldPosition - position();
  return data_->interpolatedHeight(local.x, local.z);
}

Vec3 Terrain::normalAt(const Vec3& worldPosition) const {
  const Vec3 local = worldPosition - position();
  return data_->interpolatedNormal(local.x, local.z);
}

Bounds Terrain::worldBounds() const {
  const Vec3 corner = position();
  return Bounds::fromMinMax(corner, corner + data_->size());
}

}  // namespace engine
