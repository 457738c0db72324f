// Rotation helpers with the engine's conventions: left-handed, y up, angles in degrees.
//
// Euler angles (x, y, z) are applied as z first, then x, then y, and read back each in [0, 360).
// A yaw of a degrees turns (0, 0, 1) into (sin a, 0, cos a); a positive pitch (x) looks down.
#pragma once

#include "engine/math/MathTypes.h"

namespace engine {

/// Rotation from Euler angles in degrees (applied z, then x, then y).
Quat fromEuler(const Vec3& degrees);
/// Rotation from Euler angles in degrees (applied z, then x, then y).
inline Quat fromEuler(float x, float y, float z) { return fromEuler(Vec3{x, y, z}); }
/// Euler angles in degrees of a rotation, each in [0, 360).
Vec3 toEuler(const Quat& rotation);
/// Rotation by an angle in degrees about an axis.
Quat angleAxis(float degrees, const Vec3& axis);
/// Rotation whose +z looks along forward with +y as close to up as possible.
Quat lookRotation(const Vec3& forward, const Vec3& up = {0, 1, 0});
/// Shortest rotation that turns one direction into another.
Quat fromToRotation(const Vec3& from, const Vec3& to);
/// Spherical interpolation of rotations, t clamped to [0, 1].
Quat slerp(const Quat& a, const Quat& b, float t);
/// Spherical interpolation of vectors: the direction turns, the length interpolates; t clamped.
Vec3 slerp(const Vec3& a, const Vec3& b, float t);
/// Angle in degrees between two rotations.
float angleBetween(const Quat& a, const Quat& b);
/// Angle in degrees between two vectors, in [0, 180].
float angleBetween(const Vec3& a, const Vec3& b);
/// Signed angle in degrees from one vector to another about an axis.
float signedAngle(const Vec3& from, const Vec3& to, const Vec3& axis);
/// Angle in degrees reduced to [0, 360).
float normalizeDegrees(float degrees);
/// Signed shortest difference b - a in degrees, in (-180, 180].
float deltaAngle(float a, float b);

/// A point and rotation after turning about a world axis through a pivot.
struct Pose {
  Vec3 position{0};  ///< world position
  Quat rotation{1, 0, 0, 0};  ///< world rotation
};
/// Turns a pose by an angle in degrees about an axis through a pivot.
Pose rotateAround(const Pose& pose, const Vec3& pivot, const Vec3& axis, float degrees);

}  // namespace engine
