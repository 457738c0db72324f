// The content build job: construction, the inputs the hub hands it, and its two phases.
// StartLoad converts and paints; FinishLoad hands over in an order that the hub, the label
// layer and the highlighting rely on (see FinishLoad).
#include "content/UpdateSlopesAndLiftsJob.h"

#include "camera/SlopeAndLiftManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/lines/Line.h"
#include "engine/resources/ResourceStore.h"
#include "engine/terrain/Terrain.h"
#include "terrain/CreateTerrain.h"

#include <algorithm>
#include <array>
#include <utility>

namespace skimap {

namespace {

// The layer the terrain's collider lies on.
constexpr std::string_view kHeightLayer = "LayerWithHeight";

// Every group of scene objects one build makes; the next build replaces them.
constexpr std::array<std::string_view, 5> kGroups = {
    UpdateSlopesAndLiftsJob::kSlopesGroup, UpdateSlopesAndLiftsJob::kLiftsGroup,
    UpdateSlopesAndLiftsJob::kStreetsGroup, UpdateSlopesAndLiftsJob::kSettlementAreasGroup,
    UpdateSlopesAndLiftsJob::kEntryPointAreasGroup};

// Waits until the end of the next frame (after its rendering).
engine::Task endOfNextFrame() {
  co_await engine::nextFrame();
  co_await engine::endOfFrame();
}

void destroyLines(std::vector<UpdateSlopesAndLiftsJob::LineRef>& lines) {
  for (auto& line : lines)
    if (engine::Line* live = line.get()) live->destroyLine();
  lines.clear();
}

}  // namespace

UpdateSlopesAndLiftsJob::UpdateSlopesAndLiftsJob(engine::Engine& engine)
    : liftColorNormal{0, 0, 0, 1},
      liftColorNa{0.7529412f, 0.05490196f, 0.05490196f, 1},
      engine_(engine),
      allLinesStorage_(),
      allBlobsStorage_() {
  allLines = &allLinesStorage_;
  allBlobs = &allBlobsStorage_;
}

void UpdateSlopesAndLiftsJob::runForHub(CreateTerrain& hub) { fromHub(hub)->StartLoad(); }

engine::Task UpdateSlopesAndLiftsJob::buildForHub(CreateTerrain& hub) {
  if (!hub.IsLoadingInProgress()) {
    runForHub(hub);
    co_return;
  }
  const std::unique_ptr<UpdateSlopesAndLiftsJob> job = fromHub(hub);
  co_await endOfNextFrame();
  if (!job->ConvertFeatures()) co_return;
  co_await endOfNextFrame();
  job->PaintTerrain();
  co_await endOfNextFrame();
  job->FinishLines();
  co_await endOfNextFrame();
  job->FinishAnchorsAndHandOver();
}

std::unique_ptr<UpdateSlopesAndLiftsJob> UpdateSlopesAndLiftsJob::fromHub(CreateTerrain& hub) {
  auto made = std::make_unique<UpdateSlopesAndLiftsJob>(hub.engine());
  UpdateSlopesAndLiftsJob& job = *made;
  job.elevationDataRo = hub.elevationDataRo;
  job.area = hub.area;
  job.allLines = &hub.allLines;
  job.allBlobs = &hub.allBlobs;
  job.terrainData = hub.terrainData;
  job.snowTexture = hub.snowTexture;
  job.snowTextureNrm = hub.snowTextureNrm;
  job.forestTexture = hub.forestTexture;
  job.forestTextureNrm = hub.forestTextureNrm;
  job.waterTexture = hub.waterTexture;
  job.waterTextureNrm = hub.waterTextureNrm;
  job.cityTexture = hub.cityTexture;
  job.topLat = hub.topLat;
  job.bottomLat = hub.bottomLat;
  job.rightLon = hub.rightLon;
  job.leftLon = hub.leftLon;
  job.lineTexture = hub.lineTexture;
  job.liftLineEnd = hub.liftLineEnd;
  job.dashTexture = hub.dashTexture;
  if (hub.terrainData) {
    job.terrainAlphaMapWidth = hub.terrainData->alphamapResolution();
    job.terrainAlphaMapHeight = hub.terrainData->alphamapResolution();
    job.terrainHeightMapWidth = hub.terrainData->heightmapResolution();
    job.terrainHeightMapHeight = hub.terrainData->heightmapResolution();
  }
  job.createTerrain = &hub;
  job.stretchFactor = hub.stretchFactorTerrain;
  job.isNorthAmerican = hub.isNorthAmerican();
  job.slopeAndLiftManager = hub.slopeAndLiftManager.get();
  job.resources = hub.resources;
  job.oneHeightMeter = hub.OneHeightMeter;
  return made;
}

void UpdateSlopesAndLiftsJob::StartLoad() {
  if (!ConvertFeatures()) return;
  PaintTerrain();
  FinishLoad();
}

bool UpdateSlopesAndLiftsJob::ConvertFeatures() {
  if (!area) return false;
  heightLayerMask = engine_.layers().mask({kHeightLayer});

  lifts = getInternalLiftReps(area->lifts);
  slopes = getInternalSlopeReps(area->slopes);
  streets = getInternalStreetReps(area->streets);
  settlementAreas = getInternalSettlementAreaReps(area->settlementAreas);
  return true;
}

void UpdateSlopesAndLiftsJob::PaintTerrain() {
  terrainAlphaMapLayers = 4;
  splatmapData = SplatmapData(terrainAlphaMapWidth, terrainAlphaMapHeight, terrainAlphaMapLayers);
  addTexturesToTerrain();
}

void UpdateSlopesAndLiftsJob::FinishLoad() {
  FinishLines();
  FinishAnchorsAndHandOver();
}

void UpdateSlopesAndLiftsJob::FinishLines() {
  // 1. The previous build's lines (and its other content) go.
  destroyLines(*allLines);
  destroyLines(*allBlobs);
  destroyPreviousContent();

  // 2. The label layer's capping distance, before any label exists.
  if (createTerrain) createTerrain->SetCappingDistance();

  // 3. The painted weights, before the lines so that the first picture is complete; handed
  // over, not copied (nothing reads them here after).
  if (terrainData) {
    terrainData->setSplatLayers(splats);
    terrainData->setAlphamaps(0, 0, splatmapData.columns, splatmapData.rows, std::move(splatmapData.values));
  }

  // 4. Lines.
  CreateLinesForSlopesAndLifts(isNorthAmerican);
  CreateStreets();

  // 5. Polygons: like the lines, drawn only once the loading screen goes, so they share the
  // lines' frame and leave the label anchors' frame lighter.
  CreateSettlementAreas();
}

void UpdateSlopesAndLiftsJob::FinishAnchorsAndHandOver() {
  // 5. Label anchors.
  CreatePeaks();
  CreatePOIs();

  // 6. Plates and markers need the lines' features.
  if (createTerrain) {
    createTerrain->createPistePlates(slopes);
    createTerrain->createLiftPlates(lifts);
    // 7. Per-frame line redraws may start.
    createTerrain->SetLoading(false);
  }

  // 8. and 9. The entry-point patches ask the highlighting for lift bottoms.
  if (slopeAndLiftManager) slopeAndLiftManager->setLiftsAndSlopes(lifts, slopes);
  CreateEntryPointAreas();

  // 10. Every line exists now: the hub shows the map and starts the visibility checks.
  if (createTerrain) createTerrain->loadingJobFinished();

  // What was skipped or odd on the way, in one line.
  if (const std::optional<std::string> summary = report.summary()) engine::Log::warning(*summary);
}

engine::SceneObject& UpdateSlopesAndLiftsJob::createGroup(std::string_view name) {
  return engine_.createObject(std::string(name));
}

void UpdateSlopesAndLiftsJob::destroyPreviousContent() {
  // A rebuild for a new slope/lift version would otherwise leave a second set of polygons and
  // patches and empty line groups that the line shifting finds first.
  for (const auto& root : engine_.roots()) {
    if (root->destroyed()) continue;
    if (std::find(kGroups.begin(), kGroups.end(), root->name()) != kGroups.end()) root->destroy();
  }
}

engine::Material* UpdateSlopesAndLiftsJob::material(std::string_view name) const {
  return resources ? resources->findMaterial(name) : nullptr;
}

bool UpdateSlopesAndLiftsJob::inDesktopRun() const {
  const auto* device = engine_.system<engine::Device>();
  return device && device->isEditor();
}

float UpdateSlopesAndLiftsJob::terrainHeightAt(float x, float z) const {
  // The terrain's corner lies at the world origin, so world and terrain coordinates agree.
  return terrainData ? terrainData->interpolatedHeight(x, z) : 0.0f;
}

}  // namespace skimap
