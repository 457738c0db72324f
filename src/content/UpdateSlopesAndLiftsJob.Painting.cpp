// Terrain painting of the content build. Every splat cell gets its base cover (snow, water or
// forest) from the marks carried in the elevation grid; the prepared slope surfaces are then
// filled in by scan lines over their outlines and painted as clean snow with a softened,
// half-forest edge. Layer 3 (settlement) never gets weight: settlements are polygons.
#include "content/UpdateSlopesAndLiftsJob.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace skimap {

namespace {

// Marks in an elevation sample as the painting reads them.
constexpr std::int32_t kFirstWater = 20001;
constexpr std::int32_t kLastWater = 99999;
constexpr std::int32_t kFirstForest = 100001;
// Forest thinner than this is painted as open ground.
constexpr float kMinForestDensity = 0.6f;
// Weight of snow on open ground before normalising.
constexpr float kOpenGroundSnow = 0.8f;

// Cell indices of points far outside the grid are held to this range, so that converting
// them to integers stays defined; such cells are never painted anyway.
constexpr double kCellLimit = 1 << 30;

// NaN (from a boundary without extent) has no cell and goes to the far low end.
std::int32_t toCell(double value) {
  if (std::isnan(value)) return static_cast<std::int32_t>(-kCellLimit);
  return static_cast<std::int32_t>(std::floor(std::clamp(value, -kCellLimit, kCellLimit)));
}

// Forest density of a sample: 0 for none (or too thin), else 0.6 .. 1.0.
float forestDensity(std::int32_t v) {
  if (v < kFirstForest) return 0;
  const float density = static_cast<float>(v / 10000 - 10) / 10.0f;
  return density < kMinForestDensity ? 0 : density;
}

}  // namespace

void UpdateSlopesAndLiftsJob::addTexturesToTerrain() {
  const engine::Vec2 tile{12, 12};
  splats = {
      {forestTexture, forestTextureNrm, tile, {0, 0}},
      {snowTexture, snowTextureNrm, tile, {0, 0}},
      {waterTexture, waterTextureNrm, tile, {0, 0}},
      {cityTexture, nullptr, tile, {0, 0}},
  };
  PaintBaseTextures();
}

void UpdateSlopesAndLiftsJob::PaintBaseTextures() {
  if (elevationDataRo) paintBaseCover(*elevationDataRo);
  SnowStrength snowStrength(splatmapData.columns, splatmapData.rows);
  PaintSlopes(splatmapData, snowStrength);
}

void UpdateSlopesAndLiftsJob::paintBaseCover(const ElevationDataRo& grid) {
  const std::int64_t width = grid.width;
  const std::int64_t height = grid.height;
  if (width <= 0 || height <= 0 || grid.metres.size() != static_cast<std::size_t>(width * height)) {
    throw std::invalid_argument("the elevation grid does not hold width x height values");
  }
  const int columns = splatmapData.columns;
  const int rows = splatmapData.rows;
  // Where each row's sample starts in the grid, worked out once instead of once per cell.
  std::vector<std::size_t> rowStarts(static_cast<std::size_t>(std::max(rows, 0)));
  for (int r = 0; r < rows; ++r) rowStarts[static_cast<std::size_t>(r)] = static_cast<std::size_t>(r * height / rows * width);
  for (int c = 0; c < columns; ++c) {
    const auto sampleColumn = static_cast<std::size_t>(c * width / columns);
    for (int r = 0; r < rows; ++r) {
      const std::int32_t v = grid.metres[rowStarts[static_cast<std::size_t>(r)] + sampleColumn];
      const float forest = forestDensity(v);
      float snow = 0;
      float water = 0;
      if (v >= kFirstWater && v <= kLastWater) {
        water = 1;
      } else {
        snow = kOpenGroundSnow;
      }
      if (forest > 0) {
        // Forest dominates; what shows through it is a tenth of the thinning share.
        snow *= (1 - forest) / 10;
        water *= (1 - forest) / 10;
      }
      const float sum = forest + snow + water;
      splatmapData.setCell(c, r, forest / sum, snow / sum, water / sum, 0);
    }
  }
}

void UpdateSlopesAndLiftsJob::PaintSlopes(SplatmapData& weights, SnowStrength& snowStrength) const {
  if (area) {
    for (const SlopeRo& slope : area->slopes)
      for (const PolygonRo& polygon : slope.polygons)  // holes are painted over
        PaintSlopeFromPolygon(decompressPointList(polygon.outer), snowStrength);
  }
  antiAliasSnow(snowStrength, terrainHeightMapWidth, 0.8f, 0.5f, 0.5f);
  applySnowStrength(snowStrength, weights);
}

void UpdateSlopesAndLiftsJob::PaintSlopeFromPolygon(std::span<const LatLonRo> polygon,
                                                    SnowStrength& snowStrength) const {
  if (polygon.size() < 3) return;
  markOutlineCells(getPointsAsInts(polygon), snowStrength);
}

std::vector<UpdateSlopesAndLiftsJob::MapPointInt> UpdateSlopesAndLiftsJob::getPointsAsInts(
    std::span<const LatLonRo> points) const {
  std::vector<MapPointInt> cells;
  cells.reserve(points.size());
  for (const LatLonRo& p : points) cells.push_back(ToMapPointInt(p.lat, p.lon));
  return cells;
}

UpdateSlopesAndLiftsJob::MapPointInt UpdateSlopesAndLiftsJob::ToMapPointInt(float lat, float lon) const {
  const float north = (lat - bottomLat) / (topLat - bottomLat);
  const float east = (lon - leftLon) / (rightLon - leftLon);
  return {toCell((1 - north) * static_cast<float>(terrainHeightMapHeight)),
          toCell(east * static_cast<float>(terrainHeightMapWidth))};
}

void UpdateSlopesAndLiftsJob::markOutlineCells(std::span<const MapPointInt> intPoints, SnowStrength& snowStrength) {
  if (intPoints.empty()) return;
  const auto [minIt, maxIt] =
      std::minmax_element(intPoints.begin(), intPoints.end(), [](auto& a, auto& b) { return a.z < b.z; });
  // Columns outside the grid are never painted, so the scan covers only those inside it.
  const std::int32_t minZ = std::max(minIt->z, 0);
  const std::int32_t maxZ = std::min(maxIt->z, snowStrength.columns - 1);
  if (minZ > maxZ) return;
  ScanLines scanLines;
  populateScanLines(minZ, maxZ, intPoints, scanLines);
  calculateSnowPoints(minZ, scanLines, snowStrength);
}

void UpdateSlopesAndLiftsJob::populateScanLines(std::int32_t minZ, std::int32_t maxZ,
                                                std::span<const MapPointInt> intPoints, ScanLines& scanLines) {
  scanLines.assign(static_cast<std::size_t>(maxZ - minZ + 1), {});
  const std::size_t count = intPoints.size();
  for (std::size_t k = 0; k < count; ++k) {
    const MapPointInt& p1 = intPoints[k];
    const MapPointInt& p2 = intPoints[(k + 1) % count];
    if (p1.z == p2.z) continue;  // runs along the column: crosses none
    const double slope = (static_cast<double>(p2.x) - p1.x) / (static_cast<double>(p2.z) - p1.z);
    // Half-open in the column, so a corner shared by two edges counts once.
    const std::int32_t from = std::max(std::min(p1.z, p2.z), minZ);
    const std::int32_t to = std::min(std::max(p1.z, p2.z), maxZ + 1);
    for (std::int32_t z = from; z < to; ++z) {
      scanLines[static_cast<std::size_t>(z - minZ)].push_back(toCell(p1.x + slope * (static_cast<double>(z) - p1.z)));
    }
  }
  for (auto& crossings : scanLines) std::sort(crossings.begin(), crossings.end());
}

void UpdateSlopesAndLiftsJob::calculateSnowPoints(std::int32_t minZ, const ScanLines& scanLines,
                                                  SnowStrength& snowStrength) {
  const std::int32_t n = snowStrength.columns;
  const std::int32_t rows = snowStrength.rows;
  for (std::size_t i = 0; i < scanLines.size(); ++i) {
    const std::int32_t z = minZ + static_cast<std::int32_t>(i);
    if (z < 0 || z >= n) continue;
    const auto& crossings = scanLines[i];
    for (std::size_t k = 0; k + 1 < crossings.size(); k += 2) {
      std::int32_t start = crossings[k];
      std::int32_t end = crossings[k + 1];
      // One more cell on either side, so neighbouring outlines meet without a gap.
      if (start > 0) --start;
      if (end < rows) ++end;
      // A span that leaves the grid, or reaches its last row, is dropped whole.
      if (start < 0 || end >= rows) continue;
      for (std::int32_t row = start; row <= end; ++row) snowStrength.at(z, row) = 1;
    }
  }
}

void UpdateSlopesAndLiftsJob::antiAliasSnow(SnowStrength& s, std::int32_t heightMapResolution, float upperLimit,
                                            float lowerLimit, float newValue) {
  // The heightmap has one sample more per side than the grid has cells; the pass stays inside
  // the grid also when it is smaller than that.
  const std::int32_t lastRow = std::min(heightMapResolution - 3, s.rows - 2);
  const std::int32_t lastColumn = std::min(heightMapResolution - 4, s.columns - 2);
  for (std::int32_t r = 1; r <= lastRow; ++r) {
    for (std::int32_t c = 0; c <= lastColumn; ++c) {
      const float a = s.at(c, r - 1);
      float& b = s.at(c, r);
      const float e = s.at(c, r + 1);
      float& d = s.at(c + 1, r - 1);
      float& f = s.at(c + 1, r);
      // Each rule sees what the rules before it wrote.
      if (d < lowerLimit && f > upperLimit && a > upperLimit) d = newValue;
      if (b < lowerLimit && f > upperLimit && a > upperLimit) b = newValue;
      if (f > upperLimit && e > upperLimit && b < lowerLimit) b = newValue;
      if (f < lowerLimit && d > upperLimit && b > upperLimit) f = newValue;
    }
  }
}

void UpdateSlopesAndLiftsJob::applySnowStrength(const SnowStrength& snowStrength, SplatmapData& weights) {
  for (int c = 0; c < weights.columns; ++c) {
    for (int r = 0; r < weights.rows; ++r) {
      const float strength = snowStrength.at(c, r);
      if (strength > 0.6f) {
        weights.setCell(c, r, 0, 0.97f, 0, 0);
      } else if (strength > 0.4f) {
        weights.setCell(c, r, 0.48f, 0.49f, 0, 0);
      }
    }
  }
}

}  // namespace skimap
