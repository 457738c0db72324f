// Ear clipping on a ring of vertex indices: the outline is first made counter-clockwise, then
// convex corners whose triangle holds no other outline vertex are cut off one by one.
#include "engine/geometry/EarClipping.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

using Point = glm::dvec2;

/// Twice the signed area of the triangle (o, a, b); positive when it turns counter-clockwise.
double cross(const Point& o, const Point& a, const Point& b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

/// True when p lies inside or on the counter-clockwise triangle (a, b, c).
bool insideOrOnTriangle(const Point& p, const Point& a, const Point& b, const Point& c, double eps) {
  return cross(a, b, p) >= -eps && cross(b, c, p) >= -eps && cross(c, a, p) >= -eps;
}

class EarClipper {
 public:
  EarClipper(std::span<const Vec2> outline, Winding winding) : clockwise_(winding == Winding::Clockwise) {
    points_.reserve(outline.size());
    for (const Vec2& p : outline) points_.emplace_back(p.x, p.y);
  }

  std::vector<int> run() {
    buildRing();
    if (ring_.size() < 3) return {};
    const double area = ringArea();
    if (std::abs(area) <= eps_) return {};
    if (area < 0) std::reverse(ring_.begin(), ring_.end());
    triangles_.reserve((ring_.size() - 2) * 3);
    std::size_t start = 0;
    while (ring_.size() > 3) start = clipOne(start);
    if (cornerCross(0) > eps_) emit(0);
    return std::move(triangles_);
  }

 private:
  /// Indices of the outline without consecutive duplicates (the ring closes on itself).
  void buildRing() {
    Point low(0), high(0);
    for (std::size_t i = 0; i < points_.size(); ++i) {
      low = i == 0 ? points_[i] : glm::min(low, points_[i]);
      high = i == 0 ? points_[i] : glm::max(high, points_[i]);
      if (ring_.empty() || points_[i] != points_[ring_.back()]) ring_.push_back(int(i));
    }
    while (ring_.size() > 1 && points_[ring_.front()] == points_[ring_.back()]) ring_.pop_back();
    const double extent = std::max(high.x - low.x, high.y - low.y);
    eps_ = extent * extent * 1e-12;
  }

  double ringArea() const {
    double sum = 0;
    for (std::size_t i = 0; i < ring_.size(); ++i) {
      const Point& a = at(i);
      const Point& b = at((i + 1) % ring_.size());
      sum += a.x * b.y - b.x * a.y;
    }
    return sum * 0.5;
  }

  const Point& at(std::size_t ringIndex) const { return points_[ring_[ringIndex]]; }
  std::size_t prev(std::size_t i) const { return (i + ring_.size() - 1) % ring_.size(); }
  std::size_t next(std::size_t i) const { return (i + 1) % ring_.size(); }
  double cornerCross(std::size_t i) const { return cross(at(prev(i)), at(i), at(next(i))); }

  /// A corner is an ear when it is strictly convex and no other remaining vertex that is not
  /// strictly convex lies in its triangle (in a simple polygon, if any vertex lies inside, a
  /// reflex or straight one does). Vertices at the same place as a corner do not count.
  bool isEar(std::size_t i) const {
    if (cornerCross(i) <= eps_) return false;
    const Point& a = at(prev(i));
    const Point& b = at(i);
    const Point& c = at(next(i));
    for (std::size_t k = 0; k < ring_.size(); ++k) {
      if (k == i || k == prev(i) || k == next(i)) continue;
      const Point& p = at(k);
      if (p == a || p == b || p == c || cornerCross(k) > eps_) continue;
      if (insideOrOnTriangle(p, a, b, c, eps_)) return false;
    }
    return true;
  }

  /// Removes one corner from the ring, searching from `start`; returns where to search next.
  std::size_t clipOne(std::size_t start) {
    for (std::size_t k = 0; k < ring_.size(); ++k) {
      const std::size_t i = (start + k) % ring_.size();
      if (isEar(i)) return cut(i, true);
    }
    // No proper ear: drop a corner on a straight stretch (it bounds no area), or, for an
    // outline that is not simple, cut the most convex corner so that the loop still ends.
    std::size_t best = 0;
    for (std::size_t i = 0; i < ring_.size(); ++i) {
      if (std::abs(cornerCross(i)) <= eps_) return cut(i, false);
      if (cornerCross(i) > cornerCross(best)) best = i;
    }
    return cut(best, cornerCross(best) > eps_);
  }

  std::size_t cut(std::size_t i, bool withTriangle) {
    if (withTriangle) emit(i);
    ring_.erase(ring_.begin() + std::ptrdiff_t(i));
    return i == 0 ? 0 : i - 1;
  }

  void emit(std::size_t i) {
    const int a = ring_[prev(i)], b = ring_[i], c = ring_[next(i)];
    triangles_.insert(triangles_.end(), {a, clockwise_ ? c : b, clockwise_ ? b : c});
  }

  bool clockwise_;
  std::vector<Point> points_;
  std::vector<int> ring_;
  std::vector<int> triangles_;
  double eps_ = 0;
};

}  // namespace

std::vector<int> triangulatePolygon(std::span<const Vec2> outline, Winding winding) {
  return EarClipper(outline, winding).run();
}

std::vector<int> triangulateGroundPolygon(std::span<const Vec3> outline) {
  std::vector<Vec2> plane;
  plane.reserve(outline.size());
  for (const Vec3& v : outline) plane.emplace_back(v.x, v.z);
  // In the (x, z) plot, clockwise triangles have (b - a) x (c - a) along +y.
  return triangulatePolygon(plane, Winding::Clockwise);
}

}  // namespace engine
