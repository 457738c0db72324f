// The terrain component: shows a TerrainData at its object's position. The renderer draws the
// data of every enabled Terrain on an active object with its custom material (or its own
// terrain shading when none is set), blending the splat layers by their weights.
//
// The terrain uses only its object's world position: rotation and scale are ignored, so local
// terrain coordinates are the world coordinates minus that position.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/MathTypes.h"
#include "engine/terrain/TerrainData.h"

#include <memory>

namespace engine {

struct Material;

/// Shows terrain data in the scene (enable or disable the component to show or hide it).
class Terrain : public Component {
 public:
  /// A terrain showing the data (which may be shared with a TerrainCollider).
  explicit Terrain(std::shared_ptr<TerrainData> data = std::make_shared<TerrainData>());

  /// The data shown.
  const std::shared_ptr<TerrainData>& terrainData() const { return data_; }
  /// Shows other data; throws std::invalid_argument for null.
  void setTerrainData(std::shared_ptr<TerrainData> data);

  /// Custom material the renderer draws the terrain with (owned by the resource store), or none.
  Material* materialTemplate = nullptr;
  /// Whether the terrain casts shadows (the renderer may ignore it).
  bool castShadows = true;

  /// World position of the terrain's corner (local 0, 0, 0).
  Vec3 position() const;
  /// Height of the drawn surface under a world point, in world units above the terrain's base
  /// (the object's y); outside the terrain the nearest edge point counts.
  float sampleHeight(const Vec3& worldPosition) const;
  /// World y of the drawn surface under a world point (sampleHeight plus the base).
  float surfaceY(const Vec3& worldPosition) const { return sampleHeight(worldPosition) + position().y; }
  /// Smooth unit normal of the surface under a world point.
  Vec3 normalAt(const Vec3& worldPosition) const;
  /// World-space box of the terrain: its horizontal extent and heights 0 .. size.y above the base.
  Bounds worldBounds() const;

 private:
  std::shared_ptr<TerrainData> data_;
};

}  // namespace engine
