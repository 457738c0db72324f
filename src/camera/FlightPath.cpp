// The arithmetic of the camera flights.
#include "camera/FlightPath.h"

#include <cmath>

namespace skimap {
namespace {

/// Final distances below this scale the downhill search and the raise with the distance.
constexpr float kNearFlight = 100;

}  // namespace

float downhillSearchOffset(float finalDistance) {
  return finalDistance < kNearFlight ? finalDistance * 0.5f : 50;
}

float basePointRaise(float finalDistance) { return finalDistance < kNearFlight ? finalDistance * 0.3f : 30; }

engine::Vec3 standOffPosition(const engine::Vec3& base, const engine::Vec3& camera, float finalDistance) {
  const engine::Vec3 towardCamera = camera - base;
  const float distance = glm::length(towardCamera);
  if (finalDistance < distance) return base + towardCamera * (finalDistance / distance);
  engine::Vec3 away = towardCamera;
  if (away.y < 0) away.y = -0.5f * away.y;
  // A camera on the base point has no direction to back away in; it rises.
  const float length = glm::length(away);
  away = length > 0 ? away / length : engine::Vec3{0, 1, 0};
  return camera + away * finalDistance;
}

engine::Vec3 northViewPosition(const engine::Vec3& position) {
  engine::Vec3 result = position;
  if (result.x < kNorthViewMinX) result.x = kNorthViewMinX;
  return result;
}

engine::Quat northFacing(const engine::Quat& rotation) {
  const float yaw = engine::toEuler(rotation).y;
  return engine::angleAxis(engine::deltaAngle(yaw, kNorthYaw), {0, 1, 0}) * rotation;
}

engine::Pose flightPose(const engine::Pose& from, const engine::Pose& to, float s) {
  if (s <= 0) return from;
  if (s >= 1) return to;
  return {engine::slerp(from.position, to.position, s), engine::slerp(from.rotation, to.rotation, s)};
}

}  // namespace skimap
