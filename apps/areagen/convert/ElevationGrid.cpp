// The elevation grid, its coding and its rasterisation of outlines.
#include "apps/areagen/convert/ElevationGrid.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "apps/areagen/convert/Encoding.h"

namespace skimap::areagen {

// Holds the elevation grid's geometry, its coding into payload integers and the row-wise filling
// of outlines. encodeElevationPayload runs each sample through codeSample and compresses the
// resulting text, while rowSpans tells forEachSampleInside which columns of a row to visit. The
// clamps in codeSample keep the three value ranges apart, since the integer alone tells the land
// cover: forest of density code 7 at 1520 m gives 17 * 10000 + 1520 = 171520, and water at -3 m
// gives 20001.
std::int32_t codeSample(double metres, LandCover cover, int forestDensity) {
  const auto m = static_cast<std::int32_t>(std::lround(metres));
  switch (cover) {
    case LandCover::Water:
      return kWaterConstant + std::clamp(m, 1, kForestMarker - kWaterConstant);
    case LandCover::Forest: {
      const int k = std::clamp(forestDensity, 0, kMaxForestDensity);
      // With density code 0, 0 m would give 100000, the highest water value, hence the minimum of
      // 1. The cap of 9999 keeps a height from spilling into the next density code.
      return (10 + k) * 10000 + std::clamp(m, k == 0 ? 1 : 0, 9999);
    }
    case LandCover::Open:
      break;
  }
  // Only the top is capped; heights below zero pass through as negative values.
  return std::min(m, kWaterConstant);
}

// cover and density take their length from metres, so metres must stay declared before them in the
// struct.
ElevationGrid::ElevationGrid(const GeoBox& box, int samplesPerSide)
    : boundary(box),
      size(samplesPerSide),
      metres(std::size_t(samplesPerSide) * samplesPerSide, 0.0),
      cover(metres.size(), LandCover::Open),
      density(metres.size(), 0) {}

// Divides by size, not size - 1, so the last row and column lie one step inside the southern and
// eastern edges.
LatLon ElevationGrid::positionOf(int row, int col) const {
  return {boundary.north - row * (boundary.north - boundary.south) / size,
          boundary.west + col * (boundary.east - boundary.west) / size};
}

double ElevationGrid::elevationAt(LatLon p) const {
  const double y = std::clamp((boundary.north - p.lat) / (boundary.north - boundary.south) * size, 0.0, size - 1.0);
  const double x = std::clamp((p.lon - boundary.west) / (boundary.east - boundary.west) * size, 0.0, size - 1.0);
  // Stops at size - 2 so that the neighbour r + 1 exists; on the last row fy becomes 1 instead.
  // This needs at least two samples per side.
  const int r = std::min(int(y), size - 2);
  const int c = std::min(int(x), size - 2);
  const double fy = y - r;
  const double fx = x - c;
  const auto at = [&](int row, int col) { return metres[indexOf(row, col)]; };
  const double top = at(r, c) + (at(r, c + 1) - at(r, c)) * fx;
  const double bottom = at(r + 1, c) + (at(r + 1, c + 1) - at(r + 1, c)) * fx;
  return top + (bottom - top) * fy;
}

// Needs a grid with samples, as both iterators are dereferenced.
std::pair<double, double> ElevationGrid::elevationRange() const {
  const auto [low, high] = std::minmax_element(metres.begin(), metres.end());
  return {*low, *high};
}

std::size_t ElevationGrid::count(LandCover kind) const { return std::size_t(std::count(cover.begin(), cover.end(), kind)); }

void ElevationGrid::plantForest(std::size_t index, int densityCode) {
  // With this check, and flood overwriting forest, water wins in whichever order the two are
  // called.
  if (cover[index] == LandCover::Water) return;
  cover[index] = LandCover::Forest;
  density[index] = static_cast<std::uint8_t>(std::clamp(densityCode, 0, kMaxForestDensity));
}

std::string encodeElevationPayload(const ElevationGrid& grid) {
  std::string text = "{\"width\":" + std::to_string(grid.size) + ",\"height\":" + std::to_string(grid.size) +
                     ",\"metres\":[";
  // Seven characters per value: the largest code, 209999, has six digits, plus the comma.
  text.reserve(text.size() + grid.metres.size() * 7);
  char buffer[16];
  for (std::size_t i = 0; i < grid.metres.size(); ++i) {
    if (i > 0) text += ',';
    const std::int32_t v = codeSample(grid.metres[i], grid.cover[i], grid.density[i]);
    text.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, v).ptr);
  }
  text += "]}";
  return gzipBase64(text);
}

std::vector<std::pair<int, int>> rowSpans(const ElevationGrid& grid, const std::vector<Path>& rings, int row) {
  const double lat = grid.positionOf(row, 0).lat;
  std::vector<double> crossings;
  for (const Path& ring : rings) {
    // j starts at the last point, so the edge that closes the ring is included.
    for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
      const LatLon& a = ring[i];
      const LatLon& b = ring[j];
      // Counting a point on the row's latitude as not above it makes a ring passing through a
      // vertex cross once, and skips level edges, which would divide by zero.
      if ((a.lat > lat) != (b.lat > lat)) crossings.push_back(a.lon + (lat - a.lat) * (b.lon - a.lon) / (b.lat - a.lat));
    }
  }
  std::sort(crossings.begin(), crossings.end());
  const double west = grid.boundary.west;
  const double step = (grid.boundary.east - west) / grid.size;
  std::vector<std::pair<int, int>> spans;
  // Sorted crossings pair up as enter and leave: an outline crossed at columns 10 and 50 with a
  // hole from 20 to 30 gives [10, 20) and [30, 50).
  for (std::size_t k = 0; k + 1 < crossings.size(); k += 2) {
    // Columns whose sample longitude lies in [enter, leave).
    const int from = std::max(0, int(std::ceil((crossings[k] - west) / step)));
    // Crossings at 2.3 and 5.0 steps give columns 3 and 4; column 5 falls to a neighbour sharing
    // that edge.
    const int to = std::min(grid.size, int(std::ceil((crossings[k + 1] - west) / step)));
    if (from < to) spans.emplace_back(from, to);
  }
  return spans;
}

}  // namespace skimap::areagen
