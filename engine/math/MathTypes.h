// Basic value types of the engine's maths, on GLM: vectors, quaternions, colours, boxes,
// rectangles, rays and planes. The world is left-handed with y up; a camera looks along +z.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <optional>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

/// Linear RGBA colour, each channel in [0, 1].
struct Color {
  float r = 1, g = 1, b = 1, a = 1;  ///< channels

  /// A colour from 8-bit channels.
  static constexpr Color fromBytes(int r, int g, int b, int a = 255) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }
  /// The same colour with another alpha.
  constexpr Color withAlpha(float alpha) const { return {r, g, b, alpha}; }
  /// Channels as a vector.
  Vec4 toVec4() const { return {r, g, b, a}; }
  friend constexpr bool operator==(const Color&, const Color&) = default;
};

/// Axis-aligned box given by centre and half extents.
struct Bounds {
  Vec3 center{0};   ///< centre of the box
  Vec3 extents{0};  ///< half the size along each axis

  /// The box spanning two corners.
  static Bounds fromMinMax(const Vec3& min, const Vec3& max) { return {(min + max) * 0.5f, (max - min) * 0.5f}; }
  /// Smallest corner.
  Vec3 min() const { return center - extents; }
  /// Largest corner.
  Vec3 max() const { return center + extents; }
  /// Full size along each axis.
  Vec3 size() const { return extents * 2.0f; }
  /// Grows the box so it holds the point.
  void encapsulate(const Vec3& p) { *this = fromMinMax(glm::min(min(), p), glm::max(max(), p)); }
  /// True when the point lies inside or on the box.
  bool contains(const Vec3& p) const {
    return glm::all(glm::lessThanEqual(glm::abs(p - center), extents));
  }
};

/// Screen or UI rectangle: lower-left corner (x, y), width and height.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;  ///< corner and size

  float xMax() const { return x + width; }   ///< right edge
  float yMax() const { return y + height; }  ///< top edge
  Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }  ///< middle point
  /// True when the point lies inside (edges included on the low side only).
  bool contains(const Vec2& p) const { return p.x >= x && p.x < xMax() && p.y >= y && p.y < yMax(); }
  /// True when the two rectangles share an area (touching edges do not overlap).
  bool overlaps(const Rect& o) const { return o.xMax() > x && o.x < xMax() && o.yMax() > y && o.y < yMax(); }
  friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

/// Half-line from an origin along a unit direction.
struct Ray {
  Vec3 origin{0};           ///< start point
  Vec3 direction{0, 0, 1};  ///< unit direction

  /// The point at a distance along the ray.
  Vec3 getPoint(float distance) const { return origin + direction * distance; }
  /// True when origin and direction are finite numbers; a ray made from broken input (NaN,
  /// infinity) is not, and hits nothing.
  bool isFinite() const {
    return std::isfinite(origin.x) && std::isfinite(origin.y) && std::isfinite(origin.z) &&
           std::isfinite(direction.x) && std::isfinite(direction.y) && std::isfinite(direction.z);
  }
};

/// Plane n·x + d = 0 with unit normal n.
struct Plane {
  Vec3 normal{0, 1, 0};  ///< unit normal
  float distance = 0;    ///< d in n·x + d = 0

  /// The plane through a point with a normal.
  static Plane fromNormalAndPoint(const Vec3& n, const Vec3& p) {
    const Vec3 unit = glm::normalize(n);
    return {unit, -glm::dot(unit, p)};
  }
  /// Signed distance of a point (positive on the normal's side).
  float signedDistance(const Vec3& p) const { return glm::dot(normal, p) + distance; }
  /// Distance along the ray to the plane, if the ray meets it in front of its origin.
  std::optional<float> raycast(const Ray& ray) const {
    const float denom = glm::dot(normal, ray.direction);
    if (std::abs(denom) < 1e-9f) return std::nullopt;
    const float t = -(glm::dot(normal, ray.origin) + distance) / denom;
    if (t < 0) return std::nullopt;
    return t;
  }
};

}  // namespace engine
