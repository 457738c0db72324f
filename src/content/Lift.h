// A lift as the map works with it: its line points from the lower to the upper station, the
// point at half its length, names, type and capacity, and the line and marker attached later.
#pragma once

#include "engine/core/Object.h"
#include "engine/math/MathTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Line;
}

namespace skimap {

class VisibilityChecker;

/// A lift of the current area.
struct Lift {
  std::string id;                    ///< from the record
  std::vector<engine::Vec3> points;  ///< world positions, lower station first
  engine::Vec3 middle{0};            ///< the point at half the path length
  engine::Vec3 middleStart{0};       ///< the line point before the middle
  engine::Vec3 middleEnd{0};         ///< the line point after the middle
  std::string name;                  ///< full name
  std::string shortName;             ///< short name
  std::string liftType;              ///< kind of lift, as the record has it
  std::int32_t capacity = 0;         ///< persons per carrier; -1 when not given
  engine::Ref<engine::Line> line;            ///< the lift's line
  engine::Ref<VisibilityChecker> marker;     ///< the lift marker

  /// The lifts of the current area, set when their lines are built.
  static inline std::vector<std::shared_ptr<Lift>> all;
  /// The point line marking every lower station.
  static inline engine::Ref<engine::Line> starts;
  /// The point line marking every upper station.
  static inline engine::Ref<engine::Line> ends;
};

}  // namespace skimap
