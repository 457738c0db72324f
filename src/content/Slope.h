// A ski slope as the map works with it: its decoded segments, names, rating, and the lines and
// plates that later build steps attach.
#pragma once

#include "content/Segment.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace engine {
class Line;
}

namespace skimap {

class VisibilityChecker;

/// A slope of the current area.
struct Slope {
  std::string id;                 ///< from the record
  std::vector<Segment> segments;  ///< decoded segments in record order, without skipped ones
  std::string shortName;          ///< number or letter code shown on the plate
  std::string name;               ///< full name
  std::int32_t rating = 0;        ///< difficulty rating (SlopeRating)
  bool isConnector = false;       ///< a connecting path; gets no plate
  std::vector<engine::Ref<engine::Line>> lines;         ///< one line per segment, same index
  std::vector<engine::Ref<VisibilityChecker>> markers;  ///< the slope's plates

  /// Every rating of every slope converted since start; filled, never emptied.
  static inline std::set<std::int32_t> loadedRatings;
  /// The slopes of the current area, set when their lines are built.
  static inline std::vector<std::shared_ptr<Slope>> all;
};

}  // namespace skimap
