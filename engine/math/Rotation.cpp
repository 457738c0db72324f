// Rotation helpers: Euler conversion in z-x-y order, look and from-to rotations, slerps.
#include "engine/math/Rotation.h"

#include <cmath>

namespace engine {
namespace {

// Builds, reads and blends rotations, taking and returning angles in degrees while glm works in
// radians. Euler angles become a product of angleAxis turns and are read back through a matrix;
// vector slerp gets its turn from fromToRotation. Several functions test for vectors too short to
// have a direction and return a fixed or linear result for them.
constexpr float kEpsilon = 1e-6f;

// Expects a unit v. Crossing with x would give almost nothing for a v near the x axis, so y takes
// over once |v.x| reaches 0.9.
Vec3 anyPerpendicular(const Vec3& v) {
  const Vec3 other = std::abs(v.x) < 0.9f ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
  return glm::normalize(glm::cross(v, other));
}

}  // namespace

float normalizeDegrees(float degrees) {
  float r = std::fmod(degrees, 360.0f);
  if (r < 0) r += 360.0f;
  // A tiny negative remainder plus 360 can round to exactly 360, which lies outside the range.
  if (r >= 360.0f) r -= 360.0f;
  return r;
}

float deltaAngle(float a, float b) {
  // From 10 to 350 the difference is 340, which becomes -20; from 350 to 10, -340 normalizes to
  // 20.
  float d = normalizeDegrees(b - a);
  if (d > 180.0f) d -= 360.0f;
  return d;
}

Quat angleAxis(float degrees, const Vec3& axis) {
  return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

Quat fromEuler(const Vec3& degrees) {
  // Applied to a vector: z first, then x, then y.
  return angleAxis(degrees.y, {0, 1, 0}) * angleAxis(degrees.x, {1, 0, 0}) * angleAxis(degrees.z, {0, 0, 1});
}

Vec3 toEuler(const Quat& rotation) {
  // m = Ry * Rx * Rz; glm matrices are column-major: m[col][row].
  const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
  // Rounding can push the element slightly past 1, where asin would give NaN.
  const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
  float x = std::asin(sx);
  float y = 0;
  float z = 0;
  if (std::abs(sx) < 0.99999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // With the pitch at about 90 degrees up or down, y and z turn about the same axis and cannot
    // be told apart, so z stays 0 and y takes the combined turn.
    y = std::atan2(-m[0][2], m[0][0]);
  }
  return {normalizeDegrees(glm::degrees(x)), normalizeDegrees(glm::degrees(y)), normalizeDegrees(glm::degrees(z))};
}

Quat lookRotation(const Vec3& forward, const Vec3& up) {
  if (glm::length(forward) < kEpsilon) return Quat{1, 0, 0, 0};
  const Vec3 f = glm::normalize(forward);
  Vec3 r = glm::cross(up, f);
  // An up that is zero or parallel to forward fixes no sideways direction, so any perpendicular
  // serves.
  if (glm::length(r) < kEpsilon) r = anyPerpendicular(f);
  r = glm::normalize(r);
  const Vec3 u = glm::cross(f, r);
  glm::mat3 basis;
  basis[0] = r;
  basis[1] = u;
  basis[2] = f;
  return glm::normalize(glm::quat_cast(basis));
}

Quat fromToRotation(const Vec3& from, const Vec3& to) {
  if (glm::length(from) < kEpsilon || glm::length(to) < kEpsilon) return Quat{1, 0, 0, 0};
  const Vec3 a = glm::normalize(from);
  const Vec3 b = glm::normalize(to);
  const float d = glm::dot(a, b);
  if (d > 1.0f - kEpsilon) return Quat{1, 0, 0, 0};
  // Opposite directions have no usable cross product; a half turn about any perpendicular joins
  // them.
  if (d < -1.0f + kEpsilon) return glm::angleAxis(glm::pi<float>(), anyPerpendicular(a));
  return glm::normalize(glm::angleAxis(std::acos(d), glm::normalize(glm::cross(a, b))));
}

Quat slerp(const Quat& a, const Quat& b, float t) {
  return glm::slerp(a, b, std::clamp(t, 0.0f, 1.0f));
}

Vec3 slerp(const Vec3& a, const Vec3& b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  const float la = glm::length(a);
  const float lb = glm::length(b);
  if (la < kEpsilon || lb < kEpsilon) return a + (b - a) * t;
  const Quat turn = fromToRotation(a, b);
  // Halfway from (2, 0, 0) to (0, 0, 4) the direction has turned 45 degrees and the length is 3.
  const Vec3 dir = glm::slerp(Quat{1, 0, 0, 0}, turn, t) * (a / la);
  return dir * (la + (lb - la) * t);
}

float angleBetween(const Quat& a, const Quat& b) {
  // q and -q are the same rotation, hence the absolute value.
  const float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
  return glm::degrees(2.0f * std::acos(d));
}

float angleBetween(const Vec3& a, const Vec3& b) {
  const float denom = glm::length(a) * glm::length(b);
  if (denom < kEpsilon) return 0;
  return glm::degrees(std::acos(std::clamp(glm::dot(a, b) / denom, -1.0f, 1.0f)));
}

float signedAngle(const Vec3& from, const Vec3& to, const Vec3& axis) {
  const float angle = angleBetween(from, to);
  return glm::dot(axis, glm::cross(from, to)) < 0 ? -angle : angle;
}

Pose rotateAround(const Pose& pose, const Vec3& pivot, const Vec3& axis, float degrees) {
  const Quat turn = angleAxis(degrees, axis);
  // The turn multiplies from the left because its axis is in world space.
  return {pivot + turn * (pose.position - pivot), glm::normalize(turn * pose.rotation)};
}

}  // namespace engine
