// The camera reduced to what screen-width lines need: its frame, the pixels per world unit at
// depth 1, the screen centre and the near plane. The CPU geometry builder and the renderer's
// line shader compute with exactly these numbers, so both put a line's edges at the same pixels.
#pragma once

#include "engine/math/MathTypes.h"

namespace engine {

class Camera;

/// A camera's view as the line code uses it.
struct LineView {
  Vec3 position{0};                                   ///< camera position (world)
  Vec3 right{1, 0, 0}, up{0, 1, 0}, forward{0, 0, 1};  ///< camera axes (world)
  float focal = 1;      ///< pixels per world unit at depth 1: screen height / (2 tan(fov / 2))
  float centerX = 0;    ///< screen centre, pixels from the left
  float centerY = 0;    ///< screen centre, pixels from the bottom
  float nearDepth = 0;  ///< geometry nearer than this is cut off

  /// The view of a camera (its screen size in pixels, field of view and near plane).
  explicit LineView(const Camera& camera);

  /// Depth of a world point along the view axis.
  float depth(const Vec3& world) const { return glm::dot(world - position, forward); }
  /// Screen position in pixels of a world point at depth z.
  Vec2 screen(const Vec3& world, float z) const {
    const Vec3 d = world - position;
    return {centerX + glm::dot(d, right) * focal / z, centerY + glm::dot(d, up) * focal / z};
  }
  /// World offset of `pixels` along a screen direction at depth z (perpendicular to the view
  /// axis, so the offset point keeps its depth).
  Vec3 offset(const Vec2& screenDirection, float pixels, float z) const {
    return (right * screenDirection.x + up * screenDirection.y) * (pixels * z / focal);
  }
};

}  // namespace engine
