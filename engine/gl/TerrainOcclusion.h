// A coarse map of the screen that says where nearer ground is already known to cover it, for
// leaving out terrain chunks hidden behind ridges before they are drawn: on a software
// rasteriser every hidden triangle still costs the drawing thread its vertex work and setup
// and the rasteriser threads their depth tests.
//
// The screen is split into cells of kCellPixels x kCellPixels pixels. Each cell keeps the view
// depth of the nearest floor (a horizontal rectangle lying under the drawn ground, see
// TerrainMesh::Floor) that covers the whole cell, taken at the floor's farthest corner. With
// the camera above the ground, a ray through the cell that reaches the floor has crossed the
// drawn ground before it, nearer than the floor. A box is hidden when every cell that its
// pixels may fall in is covered nearer than the box's nearest corner. Cells only partly covered
// by a floor count as not covered, so the test can only err toward drawing.
#pragma once

#include "engine/math/MathTypes.h"

#include <span>
#include <vector>

namespace engine::gl {

/// Where floors cover the screen, and what they hide.
class TerrainOcclusion {
 public:
  /// Side of a cell in pixels.
  static constexpr int kCellPixels = 8;

  /// Starts a frame with nothing covered: `viewProjection` maps world to clip space,
  /// `width` x `height` pixels, points nearer than `nearPlane` along the view are clipped.
  void begin(const Mat4& viewProjection, int width, int height, float nearPlane);
  /// Adds a convex solid, given by its corners (world, at most 8), that lies under the drawn
  /// ground.
  void addSolid(std::span<const Vec3> corners);
  /// True when the world box is hidden behind floors added so far.
  bool hides(const Bounds& box) const;

 private:
  /// A world point projected: pixels from the lower-left corner and the view depth (w).
  struct Projected {
    float x = 0, y = 0, depth = 0;
  };
  Projected project(const Vec3& world) const;

  Mat4 viewProjection_{1.0f};
  int width_ = 0, height_ = 0, columns_ = 0, rows_ = 0;
  float nearPlane_ = 0;
  std::vector<float> cover_;      // per cell, row by row from the bottom: depth of the nearest cover
  struct Span {
    float left = 0, right = 0;
  };
  std::vector<Span> spans_;  // scratch of addSolid: where each row of cell corners lies inside the outline
};

}  // namespace engine::gl
