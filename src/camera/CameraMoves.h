// The arithmetic of the camera gestures, apart from the scene: when a touch-down makes a double
// tap, how far a tilt may go, how the pinch zoom slows down near its centre, and the box the
// camera must stay in. MyCameraController applies these to the main camera.
#pragma once

#include "engine/math/MathTypes.h"

namespace skimap {

/// A second touch-down sooner than this after the previous one, in seconds, is a double tap.
inline constexpr float kDoubleTapSeconds = 0.3f;
/// A second touch-down nearer than this to the previous one, in pixels, is a double tap.
inline constexpr float kDoubleTapPixels = 50;
/// Flattest camera pitch a tilt allows, degrees below the horizon.
inline constexpr float kMinTiltDegrees = 15;
/// Steepest camera pitch a tilt allows, degrees below the horizon.
inline constexpr float kMaxTiltDegrees = 50;
/// Distance from the zoom centre under which the pinch zoom slows down, world units.
inline constexpr float kZoomSlowDownDistance = 100;
/// Length of every ray cast under a screen point, world units.
inline constexpr float kGestureRayLength = 20000;

/// True when a touch-down `secondsSincePrevious` after the previous one, at `touch`, is the
/// second tap of a double tap on the previous one at `previousTouch` (both limits strict).
bool isDoubleTap(float secondsSincePrevious, engine::Vec2 previousTouch, engine::Vec2 touch);

/// The pitch after a tilt step of `pixels` at `degreesPerPixel`, limited to the tilt range.
float tiltedPitch(float pitchDegrees, float pixels, float degreesPerPixel);

/// Share of the full pinch-zoom speed at a distance from the zoom centre: distance / 100 below
/// 100 units, else 1, never below 0.
float zoomSlowDown(float distanceToCentre);

/// `from` moved `amount` toward `to`, stopping on it rather than passing it; a negative amount
/// moves away from `to`.
engine::Vec3 moveToward(const engine::Vec3& from, const engine::Vec3& to, float amount);

/// The space the camera may fly in: a horizontal rectangle and, above the ground, a clearance
/// under a ceiling.
struct CameraBox {
  float minX = 0;       ///< smallest x
  float maxX = 0;       ///< largest x
  float minZ = 0;       ///< smallest z
  float maxZ = 0;       ///< largest z
  float clearance = 0;  ///< least height above the ground
  float ceiling = 0;    ///< greatest y; wins over the clearance
};

/// A position moved into the box: x and z limited to the rectangle, y at least `ground` plus
/// the clearance and at most the ceiling.
engine::Vec3 keepInside(const engine::Vec3& position, float ground, const CameraBox& box);

/// Index of the heightmap sample nearest to a world coordinate with `stretchFactor` world units
/// per sample; halves go to the even neighbour.
int nearestSampleIndex(float coordinate, float stretchFactor);

}  // namespace skimap
