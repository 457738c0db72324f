// The lift lookups of the highlighting component that the content build relies on.
#include "camera/SlopeAndLiftManager.h"

#include <gtest/gtest.h>

namespace skimap::testing {
namespace {

std::shared_ptr<Lift> liftWith(std::string id, std::vector<engine::Vec3> points, engine::Vec3 middle) {
  auto lift = std::make_shared<Lift>();
  lift->id = std::move(id);
  lift->points = std::move(points);
  lift->middle = middle;
  return lift;
}

TEST(SlopeAndLiftManager, FindsTheMiddleAndTheLowerEndOfALiftByItsExactId) {
  SlopeAndLiftManager manager;
  manager.setLiftsAndSlopes({liftWith("up", {{0, 1, 0}, {5, 3, 0}, {9, 8, 0}}, {5, 3, 0}),
                             liftWith("down", {{0, 9, 0}, {4, 2, 4}}, {2, 5, 2})},
                            {});
  EXPECT_EQ(manager.getLiftCenter("up"), engine::Vec3(5, 3, 0));
  EXPECT_EQ(manager.getLiftBottom("up"), engine::Vec3(0, 1, 0));
  EXPECT_EQ(manager.getLiftBottom("down"), engine::Vec3(4, 2, 4));  // the last point is lower
  EXPECT_EQ(manager.getLiftCenter("Up"), engine::Vec3(0));
  EXPECT_EQ(manager.getLiftBottom("missing"), engine::Vec3(0));
}

}  // namespace
}  // namespace skimap::testing
