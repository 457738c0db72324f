// The highlighting component of slopes and lifts. It holds the lifts and slopes of the current
// area, handed over at the end of every content build, and answers where a lift's middle and
// lower end lie (for entry-point patches and the start view's tilt). The blinking highlights
// build on these lists.
#pragma once

#include "content/Lift.h"
#include "content/Slope.h"
#include "engine/core/Component.h"
#include "engine/math/MathTypes.h"

#include <memory>
#include <string>
#include <vector>

namespace skimap {

/// Highlights slopes and lifts (see the file comment).
class SlopeAndLiftManager : public engine::Component {
 public:
  SlopeAndLiftManager() = default;

  std::vector<std::shared_ptr<Lift>> lifts;    ///< the lifts of the current area
  std::vector<std::shared_ptr<Slope>> slopes;  ///< the slopes of the current area

  /// Takes the lifts and slopes of a finished content build.
  void setLiftsAndSlopes(std::vector<std::shared_ptr<Lift>> newLifts, std::vector<std::shared_ptr<Slope>> newSlopes);
  /// The middle of the lift's line, or the origin when no lift has that id.
  engine::Vec3 getLiftCenter(const std::string& liftId) const;
  /// The lower of the lift line's two ends, or the origin when no lift has that id.
  engine::Vec3 getLiftBottom(const std::string& liftId) const;

 private:
  const Lift* findLift(const std::string& liftId) const;
};

}  // namespace skimap
