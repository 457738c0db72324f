// The cover map: floors drawn into it as convex quads, boxes tested against it.
#include "engine/gl/TerrainOcclusion.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace engine::gl {
namespace {

constexpr float kNothing = std::numeric_limits<float>::infinity();
// A box counts as hidden only when its nearest corner lies this fraction of its depth behind
// the cover, so that no rounding of the depths can hide a box that touches its cover.
constexpr float kDepthMargin = 1e-3f;

// Twice the signed area of the triangle (a, b, p): positive when p lies left of a -> b.
float side(float ax, float ay, float bx, float by, float px, float py) {
  return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
}

Vec3 cornerOf(const Bounds& box, int corner) {
  const Vec3 lo = box.min(), hi = box.max();
  return {corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z};
}

}  // namespace

void TerrainOcclusion::begin(const Mat4& viewProjection, int width, int height, float nearPlane) {
  viewProjection_ = viewProjection;
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
  nearPlane_ = nearPlane;
  columns_ = (width_ + kCellPixels - 1) / kCellPixels;
  rows_ = (height_ + kCellPixels - 1) / kCellPixels;
  cover_.assign(std::size_t(columns_) * std::size_t(rows_), kNothing);
}

TerrainOcclusion::Projected TerrainOcclusion::project(const Vec3& world) const {
  const Vec4 clip = viewProjection_ * Vec4(world, 1.0f);
  if (clip.w < nearPlane_ * 0.999f) return {0, 0, 0};  // at or behind the near plane
  return {(clip.x / clip.w * 0.5f + 0.5f) * float(width_), (clip.y / clip.w * 0.5f + 0.5f) * float(height_), clip.w};
}

void TerrainOcclusion::addSolid(std::span<const Vec3> solid) {
  // The solid's outline on screen: the convex hull of its corners (monotone chain), anticlockwise.
  std::array<Projected, 8> projected;
  const std::size_t count = std::min(solid.size(), projected.size());
  const auto corners = std::span(projected).first(count);
  float farthest = 0;
  for (std::size_t i = 0; i < count; ++i) {
    corners[i] = project(solid[i]);
    if (corners[i].depth <= 0) return;  // partly behind the near plane: left out
    farthest = std::max(farthest, corners[i].depth);
  }
  std::sort(corners.begin(), corners.end(),
            [](const Projected& a, const Projected& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  std::array<Projected, 16> hull;
  std::size_t n = 0;
  const auto turnsLeft = [&](const Projected& p) {
    return n >= 2 && side(hull[n - 2].x, hull[n - 2].y, hull[n - 1].x, hull[n - 1].y, p.x, p.y) > 0;
  };
  for (const Projected& p : corners) {  // lower hull
    while (n >= 2 && !turnsLeft(p)) --n;
    hull[n++] = p;
  }
  const std::size_t lower = n + 1;
  for (auto p = corners.rbegin() + 1; p != corners.rend(); ++p) {  // upper hull
    while (n >= lower && !turnsLeft(*p)) --n;
    hull[n++] = *p;
  }
  --n;  // the last point is the first
  if (n < 3) return;

  float x0 = kNothing, x1 = -kNothing, y0 = kNothing, y1 = -kNothing;
  for (std::size_t i = 0; i < n; ++i) {
    x0 = std::min(x0, hull[i].x);
    x1 = std::max(x1, hull[i].x);
    y0 = std::min(y0, hull[i].y);
    y1 = std::max(y1, hull[i].y);
  }
  // Rows of cell corners (grid points) that can lie inside, and where each row crosses the
  // outline; grid points beyond the screen's last pixel stand for the screen's edge.
  const int gy0 = std::max(int(std::ceil(y0 / kCellPixels)), 0), gy1 = std::min(int(std::floor(y1 / kCellPixels)), rows_);
  if (gy1 - gy0 < 1 || x1 - x0 < kCellPixels) return;  // no whole cell inside
  const auto cornerX = [this](int gx) { return std::min(float(gx * kCellPixels), float(width_)); };
  spans_.resize(std::size_t(gy1 - gy0 + 1));
  for (int gy = gy0; gy <= gy1; ++gy) {
    const float py = std::min(float(gy * kCellPixels), float(height_));
    float left = kNothing, right = -kNothing;
    for (std::size_t e = 0; e < n; ++e) {
      const Projected& a = hull[e];
      const Projected& b = hull[(e + 1) % n];
      if ((py < a.y && py < b.y) || (py > a.y && py > b.y)) continue;
      if (a.y == b.y) {  // along the row
        left = std::min({left, a.x, b.x});
        right = std::max({right, a.x, b.x});
        continue;
      }
      const float x = a.x + (b.x - a.x) * (py - a.y) / (b.y - a.y);
      left = std::min(left, x);
      right = std::max(right, x);
    }
    // A hundredth of a pixel inward, against the rounding of the crossings.
    spans_[std::size_t(gy - gy0)] = {left + 0.01f, right - 0.01f};
  }
  // A cell is covered when its four corners are inside: the outline is convex.
  for (int cy = gy0; cy < gy1; ++cy) {
    const Span& below = spans_[std::size_t(cy - gy0)];
    const Span& above = spans_[std::size_t(cy - gy0 + 1)];
    const float left = std::max(below.left, above.left), right = std::min(below.right, above.right);
    if (!(left < right)) continue;
    float* row = &cover_[std::size_t(cy) * std::size_t(columns_)];
    for (int cx = std::max(int(std::ceil(left / kCellPixels)), 0); cx < columns_ && cornerX(cx + 1) <= right; ++cx)
      if (cornerX(cx) >= left) row[cx] = std::min(row[cx], farthest);
  }
}

bool TerrainOcclusion::hides(const Bounds& box) const {
  if (cover_.empty()) return false;
  float nearest = kNothing;
  float x0 = kNothing, x1 = -kNothing, y0 = kNothing, y1 = -kNothing;
  for (int corner = 0; corner < 8; ++corner) {
    const Projected p = project(cornerOf(box, corner));
    if (p.depth <= 0) return false;  // reaches the near plane
    nearest = std::min(nearest, p.depth);
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  // The cells its pixels may fall in, one pixel wider on every side for the rasteriser's
  // rounding; a box reaching past the screen is tested on the cells at the screen's edge.
  const auto cell = [](float pixels) { return int(std::floor(pixels / kCellPixels)); };
  const int cx0 = std::max(cell(x0 - 1), 0), cx1 = std::min(cell(x1 + 1), columns_ - 1);
  const int cy0 = std::max(cell(y0 - 1), 0), cy1 = std::min(cell(y1 + 1), rows_ - 1);
  if (cx0 > cx1 || cy0 > cy1) return false;  // off the screen: the frustum test decides
  const float limit = nearest * (1.0f - kDepthMargin);
  // From the top down: ground behind a ridge shows above it first.
  for (int cy = cy1; cy >= cy0; --cy)
    for (int cx = cx0; cx <= cx1; ++cx)
      if (!(cover_[std::size_t(cy) * std::size_t(columns_) + std::size_t(cx)] < limit)) return false;
  return true;
}

}  // namespace engine::gl
