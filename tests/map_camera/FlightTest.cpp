// The camera flights, stepped frame by frame on a manual clock: where a flight to a point ends
// (stand-off on the downhill side, backing away when close), the north alignment, the easing
// (one pose per frame, start pose first, end pose exactly last, no jump in between), and what
// a new request or a stop does to a running flight.
#include "CameraFixture.h"

#include "bridge/AppCommunication.h"
#include "camera/FlightPath.h"
#include "terrain/CreateTerrain.h"
#include "tests/map_bridge/ScriptedHost.h"

#include <cmath>
#include <vector>

namespace skimap::testing {
namespace {

using engine::Quat;
using engine::Vec3;

void expectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A ground that rises by one unit per sample eastward (+z), for the downhill search.
std::shared_ptr<engine::TerrainData> eastwardRamp() {
  return terrainOfHeights([](int, int iz) { return 100.0f + static_cast<float>(iz); });
}

class FlightTest : public CameraTest {
 public:
  FlightTest() {
    addTerrain();
    MyCameraController::flyDurationNormal = 1.5f;
    MyCameraController::flyDurationEntryP = 3;
    // Flights start inside a frame in the map; the frame before gives them its duration.
    step();
  }
  ~FlightTest() override { AppCommunication::useService(nullptr); }

  /// A hub whose downhill search looks at the given ground (the camera keeps the test terrain).
  void addHub(std::shared_ptr<engine::TerrainData> ground) {
    AppCommunication::useService(std::make_shared<ScriptedHost>(&eng));
    eng.construct([&] {
      auto& comms = eng.createObject("AppCommunication").addComponent<AppCommunication>();
      hub = &eng.createObject("Map").addComponent<CreateTerrain>();
      hub->comms = &comms;
    });
    hub->terrainData = std::move(ground);
    hub->stretchFactorTerrain = kStretch;
  }

  /// Steps frames until the flight is over; returns the frames stepped (at most `limit`).
  int flyToTheEnd(int limit = 1000) {
    int frames = 0;
    while (MyCameraController::zoomCoroutine.running() && frames < limit) {
      step();
      ++frames;
    }
    return frames;
  }

  CreateTerrain* hub = nullptr;
};

TEST(FlightEasing, MrSmoothIsFlatAtBothEndsAndSymmetric) {
  EXPECT_EQ(MyCameraController::mrSmooth(0), 0);
  EXPECT_EQ(MyCameraController::mrSmooth(1), 1);
  EXPECT_FLOAT_EQ(MyCameraController::mrSmooth(0.5f), 0.5f);
  for (float t : {0.1f, 0.25f, 0.4f}) {
    EXPECT_NEAR(MyCameraController::mrSmooth(t) + MyCameraController::mrSmooth(1 - t), 1, 1e-6f) << t;
  }
  EXPECT_LT(MyCameraController::mrSmooth(0.01f), 1e-5f);  // zero slope at the start
}

TEST_F(FlightTest, ToAFarPointItStandsOffOnTheDownhillSideLookingAtThePoint) {
  addHub(eastwardRamp());
  const Vec3 target{400, 150, 470};
  // The lowest neighbour 50 units away lies westward (smaller z); raised by 30.
  const Vec3 base{400, 180, 420};
  const Vec3 start = base + Vec3(-300, 0, -400);  // 500 units from the base
  placeCamera(start, 20, 10);
  const Quat startRotation = cam().rotation();

  MyCameraController::FlyToPoint(target, 100);
  // The first step shows the start pose.
  EXPECT_EQ(cam().position(), start);
  EXPECT_EQ(cam().rotation(), startRotation);
  EXPECT_EQ(controller->flyDuration, 1.5f);

  const int frames = flyToTheEnd();
  EXPECT_EQ(frames, 90);  // 1.5 s at 60 frames a second
  const Vec3 end = base + (start - base) * 0.2f;
  EXPECT_EQ(cam().position(), MyCameraController::flyingToPoint);
  expectNear(cam().position(), end);
  EXPECT_NEAR(glm::distance(cam().position(), base), 100, 1e-3f);
  expectNear(cam().forward(), glm::normalize(target - end), 1e-5f);
  EXPECT_NEAR(cam().eulerAngles().z, 0, 1e-3f);  // upright
}

TEST_F(FlightTest, ToANearPointItBacksAwayAndNeverDescends) {
  const Vec3 target{250, 150, 250};   // flat ground and no hub: the point is its own base
  const Vec3 base = target + Vec3(0, 30, 0);
  const Vec3 start = base + Vec3(36, -48, 0);  // 60 units off, below the base
  placeCamera(start, 30, 0);

  MyCameraController::FlyToPoint(target, 100);
  flyToTheEnd();
  // Away from the base, its downward part turned upward at half the steepness.
  const Vec3 away = glm::normalize(Vec3(36, 24, 0));
  expectNear(cam().position(), start + away * 100.0f);
  EXPECT_GT(cam().position().y, start.y);
  expectNear(cam().forward(), glm::normalize(target - cam().position()), 1e-5f);
}

TEST_F(FlightTest, ShorterFinalDistancesScaleTheRaise) {
  const Vec3 target{250, 150, 250};
  placeCamera({50, 200, 50}, 30, 0);
  MyCameraController::FlyToPoint(target, 16);  // a cluster: raised by 16 x 0.3
  flyToTheEnd();
  EXPECT_NEAR(glm::distance(cam().position(), target + Vec3(0, 4.8f, 0)), 16, 1e-3f);
}

TEST_F(FlightTest, RotateToNorthFacesNorthAtLeast250UnitsFromTheNorthernEdge) {
  struct Case {
    float startX, endX;
  };
  for (const Case c : {Case{100, 250}, Case{400, 400}}) {
    placeCamera({c.startX, 200, 300}, 30, 20);
    controller->sceneObject().sendMessage("RotateToNorth");
    flyToTheEnd();
    expectNear(cam().position(), {c.endX, 200, 300});
    const Vec3 euler = cam().eulerAngles();
    EXPECT_NEAR(euler.y, 270, 1e-3f) << c.startX;  // yaw -90
    EXPECT_NEAR(euler.x, 30, 1e-3f) << c.startX;   // the pitch stays
    EXPECT_NEAR(euler.z, 0, 1e-3f) << c.startX;
  }
}

TEST_F(FlightTest, RotateToNorthTakesAsLongAsTheMostRecentFlight) {
  placeCamera({300, 200, 300}, 30, 0);
  controller->FlyToEntryPoint({300, 180, 200}, engine::fromEuler(30, 45, 0));
  EXPECT_EQ(flyToTheEnd(), 180);  // 3 s
  controller->RotateToNorth();
  EXPECT_EQ(flyToTheEnd(), 180);
}

TEST_F(FlightTest, AFlightIsSmoothFromTheStartPoseToExactlyTheEndPose) {
  const Vec3 start{60, 250, 60};
  const Quat startRotation = engine::fromEuler(40, 170, 0);
  const Vec3 end{420, 140, 380};
  const Quat endRotation = engine::fromEuler(20, -30, 0);
  cam().setPosition(start);
  cam().setRotation(startRotation);
  controller->FlyToCameraPoint(end, endRotation, 1.5f);

  std::vector<engine::Pose> poses{{cam().position(), cam().rotation()}};
  while (MyCameraController::zoomCoroutine.running()) {
    step();
    poses.push_back({cam().position(), cam().rotation()});
  }
  ASSERT_EQ(poses.size(), 91u);  // the start pose and one pose for each of 90 frames
  EXPECT_EQ(poses.front().position, start);
  EXPECT_EQ(poses.back().position, end);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(poses.back().rotation[i], endRotation[i], 1e-6f);  // as stored

  // The position turns about the world origin while its length changes linearly, so its speed
  // per unit of the eased fraction is at most sqrt(dL^2 + (Lmax * angle)^2); the eased
  // fraction advances at most 15/8 x (frame / duration) per frame.
  const float lengthChange = std::abs(glm::length(end) - glm::length(start));
  const float turn = glm::radians(engine::angleBetween(start, end));
  const float pathSpeed = std::hypot(lengthChange, std::max(glm::length(start), glm::length(end)) * turn);
  const float maxFraction = 15.0f / 8.0f * (1.0f / 60) / 1.5f;
  const float totalAngle = engine::angleBetween(startRotation, endRotation);
  float largestStep = 0;
  for (std::size_t k = 1; k < poses.size(); ++k) {
    const float moved = glm::distance(poses[k].position, poses[k - 1].position);
    const float turned = engine::angleBetween(poses[k].rotation, poses[k - 1].rotation);
    EXPECT_LE(moved, pathSpeed * maxFraction * 1.01f) << "frame " << k;
    EXPECT_LE(turned, totalAngle * maxFraction * 1.01f + 1e-3f) << "frame " << k;
    largestStep = std::max(largestStep, moved);
  }
  // Eased at both ends: the first and the last steps are tiny next to the largest.
  EXPECT_LT(glm::distance(poses[1].position, poses[0].position), largestStep * 0.01f);
  EXPECT_LT(glm::distance(poses[90].position, poses[89].position), largestStep * 0.01f);
}

TEST_F(FlightTest, ANewRequestContinuesFromWhereTheInterruptedFlightLeftTheCamera) {
  placeCamera({100, 200, 100}, 30, 0);
  controller->FlyToCameraPoint({400, 200, 400}, engine::fromEuler(30, 90, 0), 1.5f);
  for (int k = 0; k < 30; ++k) step();
  const Vec3 halfway = cam().position();
  ASSERT_GT(glm::distance(halfway, Vec3(100, 200, 100)), 10);

  MyCameraController::FlyToPoint({250, 100, 250}, 100);
  EXPECT_EQ(MyCameraController::flyingFromPoint, halfway);
  EXPECT_EQ(cam().position(), halfway);
  step();
  EXPECT_LT(glm::distance(cam().position(), halfway), 1);  // no jump to the old target or start

  for (int k = 0; k < 10; ++k) step();
  const Vec3 stoppedAt = cam().position();
  MyCameraController::stopZoomToPoint();
  EXPECT_FALSE(MyCameraController::zoomCoroutine.running());
  for (int k = 0; k < 5; ++k) step();
  EXPECT_EQ(cam().position(), stoppedAt);
}

}  // namespace
}  // namespace skimap::testing
