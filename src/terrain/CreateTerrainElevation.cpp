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
#include <span>
#include <string_view>
#include <vector>

namespace skimap {
namespace {

// Metres of elevation per world unit of height: the terrain's full height is a fifteenth of
// the range in metres.
constexpr float kMetresPerHeightUnit = 15;

// The grid record of the inflated JSON: read directly in its usual plain form, by the record
// mapper otherwise (which also raises the errors of a text that is not a grid).
ElevationDataRo readElevationGrid(std::span<const std::uint8_t> inflated) {
  const std::string_view text(reinterpret_cast<const char*>(inflated.data()), inflated.size());
  if (std::optional<PlainElevationGrid> plain = readPlainElevationGrid(text)) {
    return ElevationDataRo{plain->width, plain->height, std::move(plain->metres)};
  }
  return engine::parseRecord<ElevationDataRo>(viewAsUtf8Text(inflated));
}

// The heightmap of a grid: R = width + 1 samples per side, the grid's heights as fractions of
// its elevation range in all but the last row and column (which stay 0), and the range in
// metres.
struct NormalisedGrid {
  std::vector<float> samples;  // R x R, row by row; 0 at the lowest elevation, 1 at the highest
  int resolution = 0;          // R
  float rangeMetres = 1;       // max - min
};

// Two passes: elevations in metres into the samples with their range, then the fractions in
// place. A grid of one elevation throughout has no range to divide by; it counts as one metre,
// which changes no other grid (one of whole metres that is not flat spans at least one) and
// makes it a flat terrain at height 0.
NormalisedGrid normalise(const ElevationDataRo& grid, std::int32_t waterConstant, std::int32_t forestMarker) {
  const auto rows = static_cast<std::size_t>(grid.height);
  const auto columns = static_cast<std::size_t>(grid.width);
  NormalisedGrid out;
  out.resolution = grid.width + 1;
  const std::size_t stride = columns + 1;
  out.samples.assign(stride * stride, 0.0f);
  float lowest = elevationFromCode(grid.metres.front(), waterConstant, forestMarker);
  float highest = lowest;
  for (std::size_t r = 0; r < rows; ++r) {
    const std::int32_t* codes = grid.metres.data() + r * columns;
    float* row = out.samples.data() + r * stride;
    for (std::size_t c = 0; c < columns; ++c) {
      const float metres = elevationFromCode(codes[c], waterConstant, forestMarker);
      row[c] = metres;
      lowest = std::min(lowest, metres);
      highest = std::max(highest, metres);
    }
  }
  out.rangeMetres = std::max(highest - lowest, 1.0f);
  for (std::size_t r = 0; r < rows; ++r) {
    float* row = out.samples.data() + r * stride;
    for (std::size_t c = 0; c < columns; ++c) row[c] = (row[c] - lowest) / out.rangeMetres;
  }
  return out;
}

// Terrain data of the geometry above: the heightmap `extent` high with samples `step` apart,
// one splat cell per grid cell.
std::shared_ptr<engine::TerrainData> makeTerrainData(const ElevationDataRo& grid, NormalisedGrid heights, float step,
                                                     float extent) {
  auto data = std::make_shared<engine::TerrainData>();
  data->setHeightmap(heights.resolution, std::move(heights.samples));
  data->setSize({static_cast<float>(grid.height) * step, extent, static_cast<float>(grid.width) * step});
  data->setAlphamapResolution(grid.width);
  return data;
}

}  // namespace

std::shared_ptr<ElevationDataRo> CreateTerrain::decompress(std::string_view gzipBase64) {
  const std::string_view text = trimWhiteSpace(gzipBase64);
  const std::optional<engine::ByteBuffer> inflated = unpackElevationPayload(text);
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
  if (const std::optional<std::string> problem =
          elevationGridProblem(heightData.width, heightData.height, heightData.metres.size())) {
    engine::Log::error(*problem);
    return;
  }
  NormalisedGrid grid = normalise(heightData, waterConstant, forestMarker);
  const float rangeMetres = grid.rangeMetres;
  const float extent = rangeMetres / kMetresPerHeightUnit;
  std::shared_ptr<engine::TerrainData> data = makeTerrainData(heightData, std::move(grid), stretchFactorTerrain, extent);

  if (terrain) terrain->sceneObject().destroy();
  terrain = {};
  terrainData.reset();

  engine::SceneObject& terrainObject = engine().createObject("TerrainObj");
  terrainObject.setLayer(engine().layers().define("LayerWithHeight"));
  OneHeightMeter = extent / rangeMetres;
  startingCameraHeight = extent;

  engine::Terrain& shown = terrainObject.addComponent<engine::Terrain>(data);
  terrainObject.addComponent<engine::TerrainCollider>(data);
  shown.materialTemplate = terrainMaterial;
  shown.castShadows = false;
  terrain = shown;
  terrainData = std::move(data);

  LoadingStarted();
}

}  // namespace skimap
