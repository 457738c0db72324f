// Conversions between latitude/longitude, world positions, heightmap samples and the screen.
//
// World x grows southwards from the northern boundary edge, z eastwards from the western edge
// (see CreateTerrainElevation.cpp for the terrain's geometry). Two forms turn a geographic
// point into a world position: GetMapVectorFromLatLon scales the boundary fractions by the
// grid's width W and height H and takes the height of the nearest sample; GetWorldPosFromLatLon
// scales them by the heightmap resolution R = W + 1 and casts a ray onto the terrain. The lines
// of the content build use the R-scaled form, so people and trails placed by it sit on them.
//
// Before an area is loaded there is no grid and no terrain: sizes count as 0 and heights as 0,
// so nothing here fails, but the results mean nothing (callers test readyForAction()).
#include "terrain/CreateTerrain.h"

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/terrain/Terrain.h"
#include "engine/terrain/TerrainData.h"

#include <array>
#include <cmath>

namespace skimap {
namespace {

// Height from which the ray-cast form looks down, and how far the ray reaches.
constexpr float kRayStartHeight = 15000;
constexpr float kRayLength = 20000;
// Height reported for points off the terrain; higher than any terrain.
constexpr float kOffTerrainHeight = 10000;

// The nearest whole number to `value`, halves going to the even neighbour (the default
// floating-point rounding), clamped to 0 .. last; NaN counts as 0.
int nearestIndex(float value, int last) {
  const float rounded = std::nearbyint(value);
  if (!(rounded > 0)) return 0;
  if (rounded >= static_cast<float>(last)) return last;
  return static_cast<int>(rounded);
}

// Grid and heightmap sizes of the current area (0 before one is loaded).
struct GridSize {
  float width = 0;       // W
  float height = 0;      // H
  int resolution = 0;    // R, samples per side of the heightmap
};

GridSize gridSizeOf(const ElevationDataRo* grid, const engine::TerrainData* data) {
  GridSize size;
  if (grid) {
    size.width = static_cast<float>(grid->width);
    size.height = static_cast<float>(grid->height);
  }
  if (data) size.resolution = data->heightmapResolution();
  return size;
}

// Height in world units of the sample nearest to the fractional indices (i along x, j along
// z), indices clamped onto the heightmap; 0 without a terrain.
float sampleHeightNear(const engine::TerrainData* data, float i, float j) {
  if (!data) return 0;
  const int last = data->heightmapResolution() - 1;
  return data->height(nearestIndex(i, last), nearestIndex(j, last));
}

}  // namespace

engine::Vec3 CreateTerrain::GetMapVectorFromLatLon(float lat, float lon, float yOffset) const {
  const GridSize grid = gridSizeOf(elevationDataRo.get(), terrainData.get());
  const float southward = 1 - (lat - bottomLat) / heightLat;  // 1 - fLat
  const float eastward = (lon - leftLon) / widthLon;          // fLon
  const float resolution = static_cast<float>(grid.resolution);
  const float y = sampleHeightNear(terrainData.get(), southward * resolution, eastward * resolution) + yOffset;
  return {southward * grid.height * stretchFactorTerrain, y, eastward * grid.width * stretchFactorTerrain};
}

engine::Vec3 CreateTerrain::GetWorldPosFromLatLon(float lat, float lon, float yOffset) const {
  const float fLat = (lat - bottomLat) / heightLat;
  const float fLon = (lon - leftLon) / widthLon;
  // On or outside the boundary (and for a boundary without extent) there is no position.
  if (!(fLat > 0 && fLat < 1) || !(fLon > 0 && fLon < 1)) return engine::Vec3{0};
  const float scale = static_cast<float>(gridSizeOf(elevationDataRo.get(), terrainData.get()).resolution) * stretchFactorTerrain;
  const engine::Ray down{{(1 - fLat) * scale, kRayStartHeight, fLon * scale}, {0, -1, 0}};
  if (const std::optional<engine::RaycastHit> hit = engine().physics().raycast(down, kRayLength, heightLayerMask)) {
    return {hit->point.x, hit->point.y + yOffset, hit->point.z};
  }
  return {0, yOffset, 0};
}

engine::Vec3 CreateTerrain::GetScreenPosFromLatLon(float lat, float lon, float offset) const {
  const engine::Vec3 world = GetWorldPosFromLatLon(lat, lon, offset);
  const engine::Camera* camera = engine().mainCamera();
  return camera ? camera->worldToScreenPoint(world) : engine::Vec3{0};
}

engine::Vec3 CreateTerrain::GetMapVectorFromPoint(const engine::Vec3& point) const {
  const float height = terrain ? terrain->sampleHeight(point) : 0;
  return point + engine::Vec3{0, height, 0};
}

float CreateTerrain::getHeightFromLocalPoint(const engine::Vec3& localPoint) const {
  const float i = localPoint.x / stretchFactorTerrain;
  const float j = localPoint.z / stretchFactorTerrain;
  const auto resolution = static_cast<float>(gridSizeOf(elevationDataRo.get(), terrainData.get()).resolution);
  if (i > resolution || j > resolution) return kOffTerrainHeight;
  return sampleHeightNear(terrainData.get(), i, j);
}

engine::Vec3 CreateTerrain::downHillPointFrom(const engine::Vec3& point, float offset) const {
  const float x = point.x;
  const float z = point.z;
  const float o = offset;
  const std::array<engine::Vec3, 9> candidates = {{{x, point.y, z},
                                                   {x, point.y, z - o},
                                                   {x, point.y, z + o},
                                                   {x - o, point.y, z},
                                                   {x - o, point.y, z - o},
                                                   {x - o, point.y, z + o},
                                                   {x + o, point.y, z},
                                                   {x + o, point.y, z - o},
                                                   {x + o, point.y, z + o}}};
  // Strictly lower only, so ties keep the earlier candidate; all off the terrain keeps point.
  engine::Vec3 lowest = point;
  float lowestHeight = kOffTerrainHeight;
  for (const engine::Vec3& candidate : candidates) {
    const float height = getHeightFromLocalPoint(candidate);
    if (height < lowestHeight) {
      lowest = candidate;
      lowestHeight = height;
    }
  }
  return lowest;
}

bool CreateTerrain::pointInArea(float lat, float lon) const {
  return leftLon <= lon && lon <= rightLon && bottomLat <= lat && lat <= topLat;
}

engine::Vec3 CreateTerrain::GetMapCenterPoint(float yOffset) const {
  return GetMapVectorFromLatLon((topLat + bottomLat) / 2, (rightLon + leftLon) / 2, yOffset);
}

}  // namespace skimap
