// The area's elevation grid with its land cover, and its coding into the elevation payload.
//
// Sample (row r, column c) of a W x W grid lies at latitude top - r * height / W and longitude
// left + c * width / W: row 0 on the northern edge, column 0 on the western edge, the same
// spacing by which the map places samples. Each value of the payload codes elevation and land
// cover in one integer:
//   open ground  v = metres                         (v <= 20000)
//   water        v = 20000 + metres                 (20000 < v <= 100000)
//   forest       v = (10 + k) * 10000 + metres      (v > 100000; k = density code 0..10)
// Values that the coding cannot hold are clamped: water lies at least 1 m high, forest between
// 0 m (1 m with density code 0) and 9999 m, open ground at most 20000 m.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "apps/areagen/convert/Geo.h"

namespace skimap::areagen {

/// Land cover of one grid sample.
enum class LandCover : std::uint8_t { Open, Water, Forest };

/// Upper limit of open-ground values; water lies above it.
inline constexpr std::int32_t kWaterConstant = 20000;
/// Upper limit of water values; forest lies above it.
inline constexpr std::int32_t kForestMarker = 100000;
/// Highest forest density code the map reads (density = code / 10).
inline constexpr int kMaxForestDensity = 10;

/// The coded payload value of one sample.
std::int32_t codeSample(double metres, LandCover cover, int forestDensity);

/// A square grid of elevations and land cover over a boundary.
struct ElevationGrid {
  GeoBox boundary;                     ///< the rectangle the grid spans
  int size = 0;                        ///< samples per side (W = H)
  std::vector<double> metres;          ///< elevation per sample, row by row
  std::vector<LandCover> cover;        ///< land cover per sample
  std::vector<std::uint8_t> density;   ///< forest density code per sample (forest only)

  /// An open-ground grid of the given size over the boundary, all at 0 m.
  ElevationGrid(const GeoBox& box, int samplesPerSide);

  /// The position of sample (row, col).
  LatLon positionOf(int row, int col) const;
  /// Index of sample (row, col).
  std::size_t indexOf(int row, int col) const { return std::size_t(row) * size + col; }
  /// Elevation at a position, bilinear between samples, clamped to the grid.
  double elevationAt(LatLon p) const;
  /// Lowest and highest elevation of the grid.
  std::pair<double, double> elevationRange() const;
  /// Number of samples of a land cover.
  std::size_t count(LandCover kind) const;
  /// Marks a sample as forest of a density code (water stays water).
  void plantForest(std::size_t index, int densityCode);
  /// Marks a sample as water.
  void flood(std::size_t index) { cover[index] = LandCover::Water; }
};

/// The payload: Base64 of gzip of {"width":W,"height":W,"metres":[...]}.
std::string encodeElevationPayload(const ElevationGrid& grid);

/// Calls fill(row, col) for every sample whose position lies inside the rings, even-odd over
/// all rings together, so that inner rings cut holes into outer ones.
template <typename Fill>
void forEachSampleInside(const ElevationGrid& grid, const std::vector<Path>& rings, Fill&& fill);

/// The columns of one row that lie inside the rings (even-odd), as sorted [first, last) pairs.
std::vector<std::pair<int, int>> rowSpans(const ElevationGrid& grid, const std::vector<Path>& rings, int row);

template <typename Fill>
void forEachSampleInside(const ElevationGrid& grid, const std::vector<Path>& rings, Fill&& fill) {
  GeoBox bounds;
  bool first = true;
  for (const Path& ring : rings) {
    if (ring.empty()) continue;
    const GeoBox b = boundsOf(ring);
    bounds = first ? b : GeoBox{std::min(bounds.south, b.south), std::min(bounds.west, b.west),
                                std::max(bounds.north, b.north), std::max(bounds.east, b.east)};
    first = false;
  }
  if (first || !bounds.intersects(grid.boundary)) return;
  const double step = (grid.boundary.north - grid.boundary.south) / grid.size;
  const int firstRow = std::max(0, int((grid.boundary.north - bounds.north) / step));
  const int lastRow = std::min(grid.size - 1, int((grid.boundary.north - bounds.south) / step) + 1);
  for (int row = firstRow; row <= lastRow; ++row) {
    for (const auto& [from, to] : rowSpans(grid, rings, row)) {
      for (int col = from; col < to; ++col) fill(row, col);
    }
  }
}

}  // namespace skimap::areagen
