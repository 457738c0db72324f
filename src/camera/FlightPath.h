// The arithmetic of the camera flights, apart from the scene: the end pose of a flight that
// looks at a point (stand off on the downhill side, a little raised, or back away when the
// camera is already close), the pose that faces north, and the pose at a point of a flight.
// MyCameraController animates the main camera with these.
#pragma once

#include "engine/math/MathTypes.h"
#include "engine/math/Rotation.h"

namespace skimap {

/// Least x (distance south of the terrain's northern edge) of a camera turned to face north.
inline constexpr float kNorthViewMinX = 250;
/// Yaw of a camera that looks north, degrees.
inline constexpr float kNorthYaw = -90;

/// Distance of the neighbours searched for a lower base point around a flight's target.
float downhillSearchOffset(float finalDistance);
/// How far the base point of a flight is raised above the downhill point, world units.
float basePointRaise(float finalDistance);

/// Where a camera at `camera` ends a flight that keeps `finalDistance` from the base point: on
/// the line from the base toward the camera, or, when it is nearer than that already, backed
/// away from the base by `finalDistance` (never descending: a downward direction is turned
/// upward at half its steepness). A camera exactly on the base point rises straight up.
engine::Vec3 standOffPosition(const engine::Vec3& base, const engine::Vec3& camera, float finalDistance);

/// The position a north-facing view starts from: x raised to kNorthViewMinX when below it.
engine::Vec3 northViewPosition(const engine::Vec3& position);
/// The rotation turned about the world's vertical axis until its yaw is kNorthYaw; its pitch
/// and roll stay.
engine::Quat northFacing(const engine::Quat& rotation);

/// The camera pose at the smoothed fraction `s` of a flight: positions interpolated spherically
/// as vectors from the world origin, rotations spherically; exactly the start pose at s <= 0
/// and exactly the end pose at s >= 1.
engine::Pose flightPose(const engine::Pose& from, const engine::Pose& to, float s);

}  // namespace skimap
