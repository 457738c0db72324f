// Line geometry of the content build: geographic points become terrain-hugging world
// positions. Sparse point lists get filler points so that no straight piece cuts through a
// ridge, high gondolas and zip lines hang as a sagging cable between their stations, and slope
// and lift lines run from their low end to their high end.
#include "content/UpdateSlopesAndLiftsJob.h"

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

namespace skimap {

using engine::Vec3;

namespace {

// Height of the ray's origin above the terrain and its reach: far above and below any area.
constexpr float kRayStartHeight = 15000.0f;
constexpr float kRayLength = 20000.0f;

// Appends pointCount + 2 evenly spaced points from start (included) towards end (excluded).
void appendPointsBetween(const Vec3& start, const Vec3& end, int pointCount, std::vector<Vec3>& out) {
  const int m = pointCount + 2;
  for (int i = 0; i < m; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(m);
    out.push_back((1.0f - t) * start + t * end);
  }
}

// The part [t0, t1] of the track from a to b ((latitude, longitude, 0) triples) that runs
// over the box; false when none does. NaN coordinates leave the whole track.
bool clipToBox(const Vec3& a, const Vec3& b, const GeoBox& box, float& t0, float& t1) {
  t0 = 0;
  t1 = 1;
  const float from[2] = {a.x, a.y}, change[2] = {b.x - a.x, b.y - a.y};
  const float low[2] = {box.bottomLat, box.leftLon}, high[2] = {box.topLat, box.rightLon};
  for (int axis = 0; axis < 2; ++axis) {
    if (change[axis] == 0) {
      if (from[axis] < low[axis] || from[axis] > high[axis]) return false;
      continue;
    }
    float enter = (low[axis] - from[axis]) / change[axis], leave = (high[axis] - from[axis]) / change[axis];
    if (enter > leave) std::swap(enter, leave);
    t0 = std::max(t0, enter);
    t1 = std::min(t1, leave);
    if (!(t0 <= t1)) return false;
  }
  return true;
}

// The filler points of one pair: from a (included) towards b (excluded), at most 0.001 degrees
// apart over the box. A pair wholly over the box follows the plain rule; of one that leaves
// it only the part over the box is filled, so a far point multiplies no work.
void appendFilledPair(const Vec3& a, const Vec3& b, const GeoBox& box, std::vector<Vec3>& out) {
  float t0 = 0, t1 = 1;
  if (!clipToBox(a, b, box, t0, t1)) {
    out.push_back(a);
    return;
  }
  // Plain degrees, no latitude correction: the gap only has to be small, not exact.
  const float gap = std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y)) * (t1 - t0);
  const float count = gap / UpdateSlopesAndLiftsJob::kMaxPointGapDegrees;
  // Tested before the conversion: NaN and huge counts have no int value.
  if (!(count >= 1)) {
    out.push_back(a);
    return;
  }
  const int n = static_cast<int>(std::min(count, static_cast<float>(UpdateSlopesAndLiftsJob::kMaxFillerPointsPerPair)));
  if (t0 == 0 && t1 == 1) {
    appendPointsBetween(a, b, n, out);
    return;
  }
  if (t0 > 0) out.push_back(a);
  appendPointsBetween(a + t0 * (b - a), a + t1 * (b - a), n, out);
}

// (latitude, longitude, 0) triples, the form the filler rule works on.
std::vector<Vec3> asTriples(std::span<const LatLonRo> points) {
  std::vector<Vec3> triples;
  triples.reserve(points.size());
  for (const LatLonRo& p : points) triples.push_back({p.lat, p.lon, 0});
  return triples;
}

// Sag below the straight cable at parameter t: zero at the stations, deepest at the middle.
float cableSag(float t) { return std::sqrt(t <= 0.5f ? t : 1.0f - t); }

}  // namespace

Vec3 UpdateSlopesAndLiftsJob::GetMapVectorFromLatLon(float lat, float lon, float yOffset,
                                                     bool canBeOutsideOfMapBounds) const {
  float u = (lon - leftLon) / (rightLon - leftLon);  // west to east
  float v = (lat - bottomLat) / (topLat - bottomLat);  // south to north
  const float clampedU = std::clamp(u, 0.0f, 1.0f);
  const float clampedV = std::clamp(v, 0.0f, 1.0f);
  if (!canBeOutsideOfMapBounds) {
    u = clampedU;
    v = clampedV;
  }
  const float extentX = static_cast<float>(terrainHeightMapWidth) * stretchFactor;
  const float extentZ = static_cast<float>(terrainHeightMapHeight) * stretchFactor;

  // The surface is looked up inside the boundary even for points that lie outside it.
  const engine::Ray down{{(1.0f - clampedV) * extentX, kRayStartHeight, clampedU * extentZ}, {0, -1, 0}};
  const auto hit = engine_.physics().raycast(down, kRayLength, heightLayerMask);
  const float surface = hit ? hit->point.y : 0.0f;
  return {(1.0f - v) * extentX, surface + yOffset, u * extentZ};
}

std::vector<Vec3> UpdateSlopesAndLiftsJob::MakePointsBetween(const Vec3& start, const Vec3& end, int pointCount) {
  std::vector<Vec3> points;
  points.reserve(static_cast<std::size_t>(std::max(pointCount + 2, 0)));
  appendPointsBetween(start, end, pointCount, points);
  return points;
}

std::vector<Vec3> UpdateSlopesAndLiftsJob::addPointsToAvoidLineCuttingTerrain(std::span<const Vec3> linePoints,
                                                                              const GeoBox& over) {
  std::vector<Vec3> out;
  if (linePoints.empty()) return out;
  out.reserve(std::min(linePoints.size(), kMaxPositionsPerLine));
  for (std::size_t k = 0; k + 1 < linePoints.size() && out.size() < kMaxPositionsPerLine; ++k) {
    appendFilledPair(linePoints[k], linePoints[k + 1], over, out);
  }
  if (out.size() >= kMaxPositionsPerLine) {
    out.resize(kMaxPositionsPerLine);  // the rest of an overlong line is cut off
  } else {
    out.push_back(linePoints.back());
  }
  return out;
}

std::vector<Vec3> UpdateSlopesAndLiftsJob::cableBetween(const Vec3& first, const Vec3& last, float height) const {
  // A cable hangs straight from station to station, lowered by the sag, but never below the
  // ground under it; the points between the stations play no part.
  const Vec3 a = GetMapVectorFromLatLon(first.x, first.y, height, true);
  const Vec3 b = GetMapVectorFromLatLon(last.x, last.y, height, true);
  std::vector<Vec3> cable;
  cable.reserve(kCablePointCount);
  for (int i = 0; i < kCablePointCount; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(kCablePointCount - 1);
    const Vec3 straight = a + t * (b - a);
    const Vec3 hanging{straight.x, straight.y - kCableSag * cableSag(t), straight.z};
    const Vec3 latLon = first + t * (last - first);
    const Vec3 ground = GetMapVectorFromLatLon(latLon.x, latLon.y, height, true);
    cable.push_back(ground.y > hanging.y ? ground : hanging);
  }
  return cable;
}

std::vector<Vec3> UpdateSlopesAndLiftsJob::onTerrain(std::span<const Vec3> latLonPoints, float height) const {
  std::vector<Vec3> positions;
  positions.reserve(latLonPoints.size());
  for (const Vec3& p : latLonPoints) positions.push_back(GetMapVectorFromLatLon(p.x, p.y, height, true));
  return positions;
}

std::vector<Vec3> UpdateSlopesAndLiftsJob::getPointsWithFillerPointsIfNeeded(std::span<const LatLonRo> points,
                                                                             float height,
                                                                             std::string_view liftType) const {
  const std::vector<Vec3> filled = addPointsToAvoidLineCuttingTerrain(asTriples(points), boundaryBox());
  if (filled.empty()) return {};
  std::vector<Vec3> result = (liftType == kHighGondola || liftType == kZipLine)
                                 ? cableBetween(filled.front(), filled.back(), height)
                                 : onTerrain(filled, height);
  if (result.front().y > result.back().y) std::reverse(result.begin(), result.end());
  return result;
}

std::vector<Vec3> UpdateSlopesAndLiftsJob::getPointsForStreets(std::span<const LatLonRo> points, float height) const {
  return onTerrain(addPointsToAvoidLineCuttingTerrain(asTriples(points), boundaryBox()), height);
}

UpdateSlopesAndLiftsJob::MiddleLineResult UpdateSlopesAndLiftsJob::middleOfLine(std::span<const Vec3> points) {
  if (points.empty()) return {};
  if (points.size() == 1) return {points[0], points[0], points[0]};

  const std::size_t pieces = points.size() - 1;
  float length = 0;
  for (std::size_t k = 0; k < pieces; ++k) length += glm::distance(points[k], points[k + 1]);
  const float half = length * 0.5f;

  float walked = 0;
  std::size_t j = 0;
  while (j < pieces - 1) {
    const float piece = glm::distance(points[j], points[j + 1]);
    if (walked + piece > half) break;
    walked += piece;
    ++j;
  }
  const Vec3& start = points[j];
  const Vec3& end = points[j + 1];
  const float pieceLength = glm::distance(start, end);
  // A piece of zero length (a line whose points coincide) has its start as the middle.
  const float s = pieceLength > 0 ? std::clamp((half - walked) / pieceLength, 0.0f, 1.0f) : 0.0f;
  return {start, end, start + s * (end - start)};
}

}  // namespace skimap
