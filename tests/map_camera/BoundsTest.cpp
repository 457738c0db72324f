// The clamp that keeps the camera over the terrain (edge margin, clearance above the ground,
// ceiling) and the drag plane that SetTerrain lays over the terrain.
#include "CameraFixture.h"

#include "engine/physics/Physics.h"

namespace skimap::testing {
namespace {

using engine::Vec3;

// One clamp case: where the camera is put and where it must be after a single clamp.
struct BoundsCase {
  const char* name;
  Vec3 start;
  Vec3 expected;
};

TEST_F(CameraTest, ClampKeepsTheCameraInsideTheMarginAboveTheGroundAndBelowTheCeiling) {
  addTerrain();
  const float far = kResolution * kStretch;  // the heightmap resolution stretched: 516
  const BoundsCase cases[] = {
      {"inside, clear of the ground", {200, 150, 200}, {200, 150, 200}},
      {"north of the margin", {10, 150, 200}, {50, 150, 200}},
      {"west of the margin", {200, 150, -30}, {200, 150, 50}},
      {"beyond the far z edge", {200, 150, far + 40}, {200, 150, far - 50}},
      {"beyond the far x edge", {far + 40, 150, 200}, {far - 50, 150, 200}},
      {"too close to the ground", {200, 101, 200}, {200, 105, 200}},
      {"above the ceiling", {200, 420, 200}, {200, 300, 200}},
      {"over ground at 298 the ceiling wins", {260, 250, 260}, {260, 300, 260}},
      // 282 / 4 = 70.5 rounds to the even 70, the plateau's last sample row.
      {"half a sample past the plateau rounds to even", {282, 150, 260}, {282, 300, 260}},
      {"half a sample before it", {238, 150, 260}, {238, 300, 260}},
      {"just past its half-sample", {287, 150, 260}, {287, 150, 260}},
  };
  // The margin is 50 on each side, so the far edge at 516 limits x and z to 466. Ground height
  // comes from the nearest sample: 238 / 4 = 59.5 rounds to 60, still on the plateau, while 287 /
  // 4 = 71.75 rounds to 72, past it, and the height stays 150.
  for (const BoundsCase& c : cases) {
    SCOPED_TRACE(c.name);
    cam().setPosition(c.start);
    controller->KeepWithinBoundsAndAboveTerrain();
    EXPECT_NEAR(cam().position().x, c.expected.x, 1e-3f);
    EXPECT_NEAR(cam().position().y, c.expected.y, 1e-3f);
    EXPECT_NEAR(cam().position().z, c.expected.z, 1e-3f);
  }
}

// The start lies far outside the limits of the test above, so any clamping would show.
TEST_F(CameraTest, ClampDoesNothingBeforeATerrainIsSet) {
  cam().setPosition({10, -40, 9000});
  controller->KeepWithinBoundsAndAboveTerrain();
  EXPECT_EQ(cam().position(), Vec3(10, -40, 9000));
}

// The stretched sizes count samples, 129 * 4 = 516, but 129 samples span only 128 cells. The plane
// therefore covers 0 to 512 with its centre at 256, which is why 511 hits and 513 misses.
TEST_F(CameraTest, SetTerrainLaysTheDragPlaneExactlyOverTheTerrain) {
  addTerrain();
  EXPECT_FLOAT_EQ(controller->terrainMapHeightStretched, 516);
  EXPECT_FLOAT_EQ(controller->terrainMapWidthStretched, 516);
  EXPECT_EQ(controller->dragHelper->transform().position(), Vec3(256, 0, 256));

  struct Probe {
    float x, z;
    bool hits;
  };
  const Probe probes[] = {{1, 1, true}, {511, 511, true}, {256, 1, true}, {-1, 256, false},
                          {256, 513, false}, {513, 513, false}};
  for (const Probe& p : probes) {
    SCOPED_TRACE(::testing::Message() << "at x " << p.x << ", z " << p.z);
    const engine::Ray down{{p.x, 50, p.z}, {0, -1, 0}};
    const auto hit = eng.physics().raycast(down, 20000, controller->touchLayerMask);
    EXPECT_EQ(hit.has_value(), p.hits);
    if (hit) {
      // Makes sure the ray met the drag plane and not some other collider in the mask.
      EXPECT_EQ(hit->collider->sceneObject().name(), "DragHelper");
    }
  }
}

}  // namespace
}  // namespace skimap::testing
