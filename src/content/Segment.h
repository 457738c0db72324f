// One drawable piece of a slope: its terrain-hugging points from the lower end to the higher
// end and the point at half its length, where plates and flights aim.
#pragma once

#include "engine/math/MathTypes.h"

#include <string>
#include <vector>

namespace skimap {

/// A slope segment.
struct Segment {
  std::string id;                    ///< slope id, "-", and the index of its point list
  std::vector<engine::Vec3> points;  ///< world positions, lower end first
  engine::Vec3 middle{0};            ///< the point at half the path length
  engine::Vec3 middleStart{0};       ///< the line point before the middle
  engine::Vec3 middleEnd{0};         ///< the line point after the middle
};

}  // namespace skimap
