// The data side of the highlighting component: the feature lists and the lift positions.
#include "camera/SlopeAndLiftManager.h"

namespace skimap {

void SlopeAndLiftManager::setLiftsAndSlopes(std::vector<std::shared_ptr<Lift>> newLifts,
                                           std::vector<std::shared_ptr<Slope>> newSlopes) {
  lifts = std::move(newLifts);
  slopes = std::move(newSlopes);
}

const Lift* SlopeAndLiftManager::findLift(const std::string& liftId) const {
  for (const auto& lift : lifts)
    if (lift && lift->id == liftId) return lift.get();
  return nullptr;
}

engine::Vec3 SlopeAndLiftManager::getLiftCenter(const std::string& liftId) const {
  const Lift* lift = findLift(liftId);
  return lift ? lift->middle : engine::Vec3(0);
}

engine::Vec3 SlopeAndLiftManager::getLiftBottom(const std::string& liftId) const {
  const Lift* lift = findLift(liftId);
  if (!lift || lift->points.empty()) return engine::Vec3(0);
  const engine::Vec3& first = lift->points.front();
  const engine::Vec3& last = lift->points.back();
  return last.y < first.y ? last : first;
}

}  // namespace skimap
