// Area content besides lines and paint: settlement areas as flat polygons lying on the terrain
// with a label anchor at their middle, the label anchors of peaks and points of interest, and
// for every entry point a hidden square patch draped over the terrain around the lower station
// of its lift, which the highlighting shows on request.
#include "content/UpdateSlopesAndLiftsJob.h"

#include "camera/SlopeAndLiftManager.h"
#include "engine/core/Engine.h"
#include "engine/geometry/EarClipping.h"
#include "engine/mesh/MeshRenderer.h"
#include "engine/resources/BuiltInResources.h"
#include "terrain/CreateTerrain.h"

#include <cmath>
#include <set>
#include <span>
#include <string_view>

namespace skimap {

using engine::Vec2;
using engine::Vec3;

namespace {

// Settlement polygons and peak labels float one world unit above the ground.
constexpr float kSettlementHeight = 1;
constexpr float kPeakLabelHeight = 1;
// Entry-point patches lie just above the ground so they never flicker into it.
constexpr float kPatchHeight = 1.01f;

}  // namespace

void UpdateSlopesAndLiftsJob::CreateSettlementAreas() {
  engine::SceneObject& parent = createGroup(kSettlementAreasGroup);
  engine::Material* cityMaterial = material(engine::resource_names::kCityMaterial);
  for (const auto& settlement : settlementAreas) {
    const std::vector<LatLonRo>& shape = settlement->shape;
    if (shape.empty()) continue;

    std::vector<Vec2> outline;
    std::vector<Vec3> vertices;
    std::vector<Vec2> uv;
    outline.reserve(shape.size());
    vertices.reserve(shape.size());
    uv.reserve(shape.size());
    const Vec3 first = GetMapVectorFromLatLon(shape.front().lat, shape.front().lon, kSettlementHeight, true);
    engine::Bounds bounds{first, Vec3(0.5f)};
    for (const LatLonRo& point : shape) {
      outline.push_back(point.ToVector2());
      // Points outside the boundary are pulled onto its edge.
      vertices.push_back(GetMapVectorFromLatLon(point.lat, point.lon, kSettlementHeight, false));
      uv.push_back(point.ToVector2());
      bounds.encapsulate(vertices.back());
    }
    // World x runs against latitude and z with longitude, which mirrors the outline: triangles
    // turning counter-clockwise in (lat, lon) face up in the world.
    const std::vector<int> corners = engine::triangulatePolygon(outline, engine::Winding::CounterClockwise);
    std::vector<std::uint32_t> triangles(corners.begin(), corners.end());

    engine::SceneObject& object = engine_.createObject(settlement->name, &parent);
    auto mesh = std::make_shared<engine::Mesh>(std::move(vertices), std::move(uv), std::move(triangles));
    object.addComponent<engine::MeshRenderer>(std::move(mesh), cityMaterial);

    if (settlement->renderStrategy != RenderStrategy::NoLabel) {
      settlement->labels = {Label::make(settlement->name, bounds.center)};
    }
  }
  if (createTerrain) createTerrain->createCityLabels(settlementAreas);
}

void UpdateSlopesAndLiftsJob::CreatePeaks() {
  for (MountainPeakRo& peak : area->mountainPeaks) {
    peak.labels = {Label::make(peak.name, GetMapVectorFromLatLon(peak.lat, peak.lon, kPeakLabelHeight, true))};
  }
  if (createTerrain) createTerrain->createPeakLabels(area->mountainPeaks);
}

void UpdateSlopesAndLiftsJob::CreatePOIs() {
  for (POIRo& poi : area->pois) {
    const Vec3 position = GetMapVectorFromLatLon(poi.lat, poi.lon, oneHeightMeter, true);
    // The icon and the name are placed and hidden independently, so they need two records.
    poi.label = Label::make(poi.name, position);
    poi.nameLabel = Label::make(poi.name, position);
  }
  // Shares the area's own array, so what the label layer attaches is seen through both.
  POIRo::all = std::shared_ptr<std::vector<POIRo>>(area, &area->pois);
  if (createTerrain) createTerrain->createPOIs(area->pois);
}

engine::Mesh UpdateSlopesAndLiftsJob::entryPointPatch(const Vec3& centre, float side) const {
  // A patch larger than the terrain shows nothing more, and a side read from the host's
  // settings must not be able to ask for billions of vertices.
  // The side itself is capped, not only the vertex count, so that the patch stays centred on
  // its lift and its texture still spans it. A side that is not a number counts as 0.
  const float terrainSide = static_cast<float>(std::max(terrainHeightMapWidth, terrainHeightMapHeight)) * stretchFactor;
  const float r = side > 0 ? std::min(side, std::max(terrainSide, 1.0f)) : 0.0f;
  const int k = static_cast<int>(std::floor(r));
  const int perRow = k + 1;
  std::vector<Vec3> vertices;
  std::vector<Vec2> uv;
  vertices.reserve(static_cast<std::size_t>(perRow) * perRow);
  uv.reserve(vertices.capacity());
  for (int c = 0; c <= k; ++c) {
    for (int d = 0; d <= k; ++d) {
      const float x = centre.x + static_cast<float>(d) - r / 2;
      const float z = centre.z + static_cast<float>(c) - r / 2;
      vertices.push_back({x, terrainHeightAt(x, z) + kPatchHeight, z});
      uv.push_back(r > 0 ? Vec2(static_cast<float>(d) / r, static_cast<float>(c) / r) : Vec2(0));
    }
  }
  std::vector<std::uint32_t> triangles;
  triangles.reserve(static_cast<std::size_t>(k) * k * 6);
  for (int c = 0; c < k; ++c) {
    for (int d = 0; d < k; ++d) {
      const auto n = static_cast<std::uint32_t>(c * perRow + d);
      const auto below = n + static_cast<std::uint32_t>(perRow);
      triangles.insert(triangles.end(), {n, below, n + 1, n + 1, below, below + 1});
    }
  }
  return engine::Mesh(std::move(vertices), std::move(uv), std::move(triangles));
}

void UpdateSlopesAndLiftsJob::CreateEntryPointAreas() {
  engine::SceneObject& parent = createGroup(kEntryPointAreasGroup);
  engine::Material* patchMaterial = material(engine::resource_names::kEntryPointMaterial);
  const float side = createTerrain ? createTerrain->GetEntryPointHLRadius() : entryPointHighlightRadius;
  std::set<std::string_view> liftIds;
  for (const auto& lift : lifts) liftIds.insert(lift->id);
  for (std::size_t i = kMaxEntryPoints; i < area->entrypoints.size(); ++i)
    report.note(ContentBuildReport::OverLimit, area->entrypoints[i].id);
  for (const EntryPointRo& entryPoint : std::span(area->entrypoints).first(std::min(area->entrypoints.size(), kMaxEntryPoints))) {
    if (!liftIds.contains(entryPoint.liftId)) report.note(ContentBuildReport::EntryPointWithoutLift, entryPoint.id);
    // A lift that is missing puts the patch around the world origin.
    const Vec3 centre = slopeAndLiftManager ? slopeAndLiftManager->getLiftBottom(entryPoint.liftId) : Vec3(0);
    engine::SceneObject& object = engine_.createObject(entryPoint.id, &parent);
    object.addComponent<engine::MeshRenderer>(std::make_shared<engine::Mesh>(entryPointPatch(centre, side)),
                                             patchMaterial);
    object.setActive(false);
  }
}

}  // namespace skimap
