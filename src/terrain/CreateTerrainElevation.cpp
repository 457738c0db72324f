// The elevation payload decoded into its grid, and the grid turned into the terrain.
//
// Geometry of the terrain built here, on which the mapping and everything placed on the
// terrain rely: heightmap sample (r, c) is grid row r (north to south, world x) and column c
// (west to east, world z); one grid step is stretchFactorTerrain world units along both axes;
// the corner x = 0, z = 0 is the boundary's north-west corner; a sample's world height is
// (elevation - min) x OneHeightMeter, so the lowest point lies at y = 0 and the highest at
// E = (max - min) / 15. The heightmap has one sample more per side than the grid; that last
// row and column stay at height 0.
#include "terrain/CreateTerrain.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/JsonRecord.h"
#include "engine/terrain/Terrain.h"
#include "engine/terrain/TerrainCollider.h"
#include "terrain/ElevationGrid.h"
#include "terrain/ElevationPayload.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace skimap {
namespace {

// World units of height per metre of elevation range: the terrain's full height is a
// fifteenth of the range in metres.
constexpr float kMetresPerHeightUnit = 15;

// The grid record of the inflated JSON: read directly in its usual plain form, by the record
// mapper otherwise (which also raises the errors of a text that is not a grid).
ElevationDataRo readElevationGrid(const std::vector<std::uint8_t>& inflated) {
  const std::string_view text(reinterpret_cast<const char*>(inflated.data()), inflated.size());
  if (std::optional<PlainElevationGrid> plain = readPlainElevationGrid(text)) {
    return ElevationDataRo{plain->width, plain->height, std::move(plain->metres)};
  }
  return engine::parseRecord<ElevationDataRo>(viewAsUtf8Text(inflated));
}

}  // namespace

std::shared_ptr<ElevationDataRo> CreateTerrain::decompress(const std::string& gzipBase64) {
  const std::string_view text = trimWhiteSpace(gzipBase64);
  const std::optional<std::vector<std::uint8_t>> inflated = unpackElevationPayload(text);
  if (!inflated) {
    engine::Log::error("no base64 string provided for ElevationData");
    engine::Log::info(std::string(text));
    return nullptr;
  }
  auto grid = std::make_shared<ElevationDataRo>(readElevationGrid(*inflated));
  // A grid that cannot become a terrain stops the area build here, before anything is sized
  // from it.
  if (const std::optional<std::string> problem = elevationGridProblem(grid->width, grid->height, grid->metres.size())) {
    engine::Log::error(*problem);
    return nullptr;
  }
  return grid;
}

void CreateTerrain::addTerrainWithHeightMap(const ElevationDataRo& heightData) {
  // The grid is tested again here, as the terrain is sized from it (decompress has rejected
  // such grids already); a rejected grid leaves the current terrain as it is.
  const std::size_t valueCount = heightData.metres.size();
  if (const std::optional<std::string> problem = elevationGridProblem(heightData.width, heightData.height, valueCount)) {
    engine::Log::error(*problem);
    return;
  }
  if (terrain) terrain->sceneObject().destroy();
  terrain = {};
  terrainData.reset();

  // First pass: elevations in metres and their range.
  std::vector<float> heights(valueCount);
  std::transform(heightData.metres.begin(), heightData.metres.end(), heights.begin(),
                 [this](std::int32_t v) { return elevationFromCode(v, waterConstant, forestMarker); });
  const auto [lowest, highest] = std::minmax_element(heights.begin(), heights.end());
  const float min = *lowest;
  // A grid of one elevation throughout has no range to divide by; it counts as one metre, which
  // changes nothing else (every other grid of whole metres spans at least one) and makes it a
  // flat terrain at height 0.
  const float range = std::max(*highest - min, 1.0f);

  // Second pass: normalised heights.
  for (float& h : heights) h = (h - min) / range;

  engine::SceneObject& terrainObject = engine().createObject("TerrainObj");
  terrainObject.setLayer(engine().layers().define("LayerWithHeight"));

  const float extent = range / kMetresPerHeightUnit;
  OneHeightMeter = extent / range;
  startingCameraHeight = extent;

  // The data is given the resulting geometry directly: R = width + 1 samples per side spaced
  // stretchFactorTerrain apart, and one splat cell per grid cell.
  const int rows = heightData.height;
  const int columns = heightData.width;
  auto data = std::make_shared<engine::TerrainData>();
  data->setHeightmapResolution(columns + 1);
  data->setSize({static_cast<float>(rows) * stretchFactorTerrain, extent, static_cast<float>(columns) * stretchFactorTerrain});
  data->setAlphamapResolution(columns);
  data->setHeights(0, 0, rows, columns, heights);

  engine::Terrain& shown = terrainObject.addComponent<engine::Terrain>(data);
  terrainObject.addComponent<engine::TerrainCollider>(data);
  shown.materialTemplate = terrainMaterial;
  shown.castShadows = false;
  terrain = shown;
  terrainData = std::move(data);

  LoadingStarted();
}

}  // namespace skimap
