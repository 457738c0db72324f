// Ray casts against the triangulated heightfield: clip to the terrain's box, walk the crossed
// cells with a 2D DDA, and find the first downward crossing of the surface in each cell.
#include "engine/terrain/TerrainCollider.h"

#include "engine/core/SceneObject.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace engine {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The ray in grid units (one unit per cell along x and z, world units along y), in double
// precision so that crossings at cell edges and diagonals come out consistently.
struct GridRay {
  double ox, oy, oz;  // origin
  double dx, dy, dz;  // change per unit of distance along the world ray
  double gx(double t) const { return ox + dx * t; }
  double y(double t) const { return oy + dy * t; }
  double gz(double t) const { return oz + dz * t; }
};

// The surface of one cell: corner heights in world units.
struct Cell {
  int ix, iz;
  double a, b, c, d;  // A = (ix, iz), B = (ix + 1, iz), C = (ix, iz + 1), D = (ix + 1, iz + 1)

  // True on the (A, D, B) half, where fx >= fz.
  static bool lowerHalf(double fx, double fz) { return fx >= fz; }
  double height(double fx, double fz) const {
    fx = std::clamp(fx, 0.0, 1.0);
    fz = std::clamp(fz, 0.0, 1.0);
    return lowerHalf(fx, fz) ? a + fx * (b - a) + fz * (d - b) : a + fz * (c - a) + fx * (d - c);
  }
  double minHeight() const { return std::min({a, b, c, d}); }
  double maxHeight() const { return std::max({a, b, c, d}); }
};

// The ray's parameter range inside [lo, hi] along one axis, intersected with [t0, t1].
bool clipSlab(double origin, double direction, double lo, double hi, double& t0, double& t1) {
  if (std::abs(direction) < 1e-300) return origin >= lo && origin <= hi;
  double near = (lo - origin) / direction, far = (hi - origin) / direction;
  if (near > far) std::swap(near, far);
  t0 = std::max(t0, near);
  t1 = std::min(t1, far);
  return t0 <= t1;
}

// Walks the surface inside one cell over [ta, tb]; `above` carries whether the ray was last
// above the surface (or, where it entered the terrain's box, on it). Returns the distance of
// the first downward crossing, if any.
std::optional<double> crossCell(const GridRay& ray, const Cell& cell, double ta, double tb, bool& above,
                                bool& lowerHit) {
  const double ya = ray.y(ta), yb = ray.y(tb);
  if (std::min(ya, yb) > cell.maxHeight()) {
    above = true;
    return std::nullopt;
  }
  if (std::max(ya, yb) < cell.minHeight()) {
    above = false;
    return std::nullopt;
  }
  const auto fx = [&](double t) { return ray.gx(t) - cell.ix; };
  const auto fz = [&](double t) { return ray.gz(t) - cell.iz; };
  const auto gap = [&](double t) { return ray.y(t) - cell.height(fx(t), fz(t)); };

  // Split where the track crosses the diagonal fx = fz; each piece lies in one triangle.
  std::array<double, 3> ts{ta, tb, tb};
  int count = 2;
  const double diagonalRate = ray.dx - ray.dz;
  if (std::abs(diagonalRate) > 1e-300) {
    const double tDiagonal = ta - (fx(ta) - fz(ta)) / diagonalRate;
    if (tDiagonal > ta && tDiagonal < tb) {
      ts = {ta, tDiagonal, tb};
      count = 3;
    }
  }
  double gapStart = gap(ts[0]);
  for (int i = 0; i + 1 < count; ++i) {
    const double gapEnd = gap(ts[std::size_t(i) + 1]);
    if (above && gapStart >= 0 && gapEnd <= 0) {
      const double span = ts[std::size_t(i) + 1] - ts[std::size_t(i)];
      const double share = gapStart > gapEnd ? gapStart / (gapStart - gapEnd) : 0.0;
      const double mid = ts[std::size_t(i)] + span * 0.5;
      lowerHit = Cell::lowerHalf(fx(mid), fz(mid));
      return ts[std::size_t(i)] + span * share;
    }
    if (gapEnd > 0) above = true;
    if (gapEnd < 0) above = false;
    gapStart = gapEnd;
  }
  return std::nullopt;
}

Vec3 triangleNormal(const TerrainData& data, int ix, int iz, bool lowerHalf) {
  const Vec3 a = data.samplePosition(ix, iz);
  const Vec3 d = data.samplePosition(ix + 1, iz + 1);
  if (lowerHalf) return glm::normalize(glm::cross(d - a, data.samplePosition(ix + 1, iz) - a));
  return glm::normalize(glm::cross(data.samplePosition(ix, iz + 1) - a, d - a));
}

}  // namespace

namespace {

// A ray straight down (or up) meets the surface, if at all, at the height under its origin.
std::optional<std::pair<float, Vec3>> verticalCast(const TerrainData& data, const Ray& ray, float maxDistance) {
  const Vec3& o = ray.origin;
  if (o.x < 0 || o.z < 0 || o.x > data.size().x || o.z > data.size().z || ray.direction.y == 0) return std::nullopt;
  const float surface = data.interpolatedHeight(o.x, o.z);
  if (ray.direction.y > 0 || o.y < surface) return std::nullopt;  // the surface is met from above only
  const float distance = (o.y - surface) / -ray.direction.y;
  if (distance > maxDistance) return std::nullopt;
  return std::pair{distance, data.surfaceNormal(o.x, o.z)};
}

}  // namespace

std::optional<std::pair<float, Vec3>> raycastHeightfield(const TerrainData& data, const Ray& localRay,
                                                         float maxDistance) {
  // NaN fails every bounds test below and would become a wild cell index.
  if (!localRay.isFinite() || std::isnan(maxDistance)) return std::nullopt;
  if (localRay.direction.x == 0 && localRay.direction.z == 0) return verticalCast(data, localRay, maxDistance);
  const int cells = data.heightmapResolution() - 1;
  const Vec2 spacing = data.sampleSpacing();
  const GridRay ray{localRay.origin.x / double(spacing.x), localRay.origin.y, localRay.origin.z / double(spacing.y),
                    localRay.direction.x / double(spacing.x), localRay.direction.y,
                    localRay.direction.z / double(spacing.y)};

  // Clip to the terrain's box: the grid horizontally, heights 0 .. size.y vertically.
  double t0 = 0, t1 = std::isfinite(maxDistance) ? double(maxDistance) : kInfinity;
  // A zero direction leaves the range unbounded: nothing to hit.
  if (!clipSlab(ray.ox, ray.dx, 0, cells, t0, t1) || !clipSlab(ray.oz, ray.dz, 0, cells, t0, t1) ||
      !clipSlab(ray.oy, ray.dy, 0, data.size().y, t0, t1) || !std::isfinite(t1)) {
    return std::nullopt;
  }

  // 2D DDA over the cells the track crosses, starting in the cell of the entry point.
  const auto cellOf = [&](double g) { return std::clamp(int(std::floor(g)), 0, cells - 1); };
  int ix = cellOf(ray.gx(t0)), iz = cellOf(ray.gz(t0));
  const int stepX = ray.dx > 0 ? 1 : -1, stepZ = ray.dz > 0 ? 1 : -1;
  const auto firstBorder = [&](int cell, double origin, double rate) {
    if (rate == 0) return kInfinity;
    return ((rate > 0 ? cell + 1 : cell) - origin) / rate;
  };
  double nextX = firstBorder(ix, ray.ox, ray.dx), nextZ = firstBorder(iz, ray.oz, ray.dz);
  const double deltaX = ray.dx == 0 ? kInfinity : 1.0 / std::abs(ray.dx);
  const double deltaZ = ray.dz == 0 ? kInfinity : 1.0 / std::abs(ray.dz);

  // Cells visited lie inside the grid, so the samples are read without clamping.
  const std::span<const float> samples = data.samples();
  const int resolution = data.heightmapResolution();
  const double scaleY = data.size().y;
  const auto cellAt = [&](int x, int z) {
    const float* row = samples.data() + std::ptrdiff_t(x) * resolution + z;
    return Cell{x, z, row[0] * scaleY, row[resolution] * scaleY, row[1] * scaleY, row[resolution + 1] * scaleY};
  };
  // A ray that enters on the surface (over a peak that touches the box's top, say) counts as
  // coming from above, so it hits when it goes on down.
  bool above = ray.y(t0) >= cellAt(ix, iz).height(ray.gx(t0) - ix, ray.gz(t0) - iz);
  double t = t0;
  while (true) {
    const double tEnd = std::min({nextX, nextZ, t1});
    const Cell cell = cellAt(ix, iz);
    bool lowerHit = true;
    if (const auto hit = crossCell(ray, cell, t, std::max(t, tEnd), above, lowerHit)) {
      return std::pair{float(*hit), triangleNormal(data, ix, iz, lowerHit)};
    }
    if (tEnd >= t1) return std::nullopt;
    t = std::max(t, tEnd);
    if (nextX <= nextZ) {
      ix += stepX;
      nextX += deltaX;
    } else {
      iz += stepZ;
      nextZ += deltaZ;
    }
    if (ix < 0 || ix >= cells || iz < 0 || iz >= cells) return std::nullopt;
  }
}

TerrainCollider::TerrainCollider(std::shared_ptr<const TerrainData> data) { setTerrainData(std::move(data)); }

void TerrainCollider::setTerrainData(std::shared_ptr<const TerrainData> data) {
  if (!data) throw std::invalid_argument("a terrain collider needs terrain data");
  data_ = std::move(data);
}

std::optional<RaycastHit> TerrainCollider::raycast(const Ray& ray, float maxDistance) const {
  const Vec3 corner = transform().position();
  const auto hit = raycastHeightfield(*data_, Ray{ray.origin - corner, ray.direction}, maxDistance);
  if (!hit) return std::nullopt;
  return RaycastHit{ray.getPoint(hit->first), hit->second, hit->first, const_cast<TerrainCollider*>(this)};
}

}  // namespace engine
