// The arithmetic of the camera gestures.
#include "camera/CameraMoves.h"

#include <algorithm>
#include <cmath>

namespace skimap {

bool isDoubleTap(float secondsSincePrevious, engine::Vec2 previousTouch, engine::Vec2 touch) {
  return secondsSincePrevious < kDoubleTapSeconds && glm::distance(previousTouch, touch) < kDoubleTapPixels;
}

float tiltedPitch(float pitchDegrees, float pixels, float degreesPerPixel) {
  return std::clamp(pitchDegrees + pixels * degreesPerPixel, kMinTiltDegrees, kMaxTiltDegrees);
}

float zoomSlowDown(float distanceToCentre) {
  if (distanceToCentre >= kZoomSlowDownDistance) return 1;
  return std::clamp(distanceToCentre / kZoomSlowDownDistance, 0.0f, 1.0f);
}

engine::Vec3 moveToward(const engine::Vec3& from, const engine::Vec3& to, float amount) {
  const engine::Vec3 offset = to - from;
  const float distance = glm::length(offset);
  if (distance <= amount || distance == 0) return to;
  return from + offset / distance * amount;
}

engine::Vec3 keepInside(const engine::Vec3& position, float ground, const CameraBox& box) {
  // Written without std::clamp, which is undefined for a terrain narrower than twice the margin;
  // the lower limit then wins.
  const float x = std::max(std::min(position.x, box.maxX), box.minX);
  const float z = std::max(std::min(position.z, box.maxZ), box.minZ);
  const float y = std::min(std::max(position.y, ground + box.clearance), box.ceiling);
  return {x, y, z};
}

int nearestSampleIndex(float coordinate, float stretchFactor) {
  // Saturated, so that a position far off the terrain still converts to an index (clamped to an
  // edge sample later) instead of overflowing.
  constexpr float kLimit = 1 << 30;
  return static_cast<int>(std::clamp(std::nearbyint(coordinate / stretchFactor), -kLimit, kLimit));
}

}  // namespace skimap
