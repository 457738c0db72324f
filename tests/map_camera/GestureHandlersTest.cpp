// Each gesture handler on its own, fed steps as the recogniser delivers them: grab-the-ground
// pan, tilt limits, rotation about the ground under the fingers, pinch zoom toward a centre
// chosen once per touch with its slow-down, the vertical lift, and the one-finger zoom.
#include "CameraFixture.h"

#include "engine/input/PressGesture.h"
#include "engine/input/ReleaseGesture.h"

namespace skimap::testing {
namespace {

using engine::Vec2;
using engine::Vec3;

// Feeds single gesture steps straight to the controller's handlers and compares the camera with
// positions and angles worked out beforehand. A step carries a start and an end point on the
// screen and, where a test needs them, a twist in degrees and a pinch scale. Ground points are
// read before the step, because the same pixel meets other ground once the camera has moved. The
// zoom centre and the one-finger zoom flag stay in the controller between steps, so the order of
// steps within a test matters and a release has to come between touches.
void expectNear(const Vec3& actual, const Vec3& expected, float tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Height is left out, since y points up: (0, 9, 0) and (3, 1, 4) are 5 apart.
float horizontalDistance(const Vec3& a, const Vec3& b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }

// ---- pan -------------------------------------------------------------------------------------

TEST_F(CameraTest, PanKeepsTheGrabbedGroundPointUnderTheFinger) {
  addTerrain();
  struct PanCase {
    const char* name;
    Vec3 camera;
    float pitch, yaw;
    Vec2 from, to;
  };
  const PanCase cases[] = {
      {"flat ground, finger to the right and up", {150, 220, 150}, 30, 45, {400, 200}, {470, 260}},
      {"flat ground, finger toward the camera", {300, 200, 120}, 40, 0, {300, 350}, {320, 150}},
      {"on the plateau's flank", {200, 290, 200}, 35, 45, {420, 330}, {380, 280}},
  };
  for (const PanCase& c : cases) {
    SCOPED_TRACE(c.name);
    placeCamera(c.camera, c.pitch, c.yaw);
    // Read before the drag: the world point stays fixed while the camera moves under it.
    const auto grabbed = groundUnder(c.from);
    ASSERT_TRUE(grabbed);
    deliver(*controller->ManipulationGesture, c.from, c.to);
    // The drag plane went to the grabbed height and the camera followed the finger.
    EXPECT_NEAR(controller->dragHelper->transform().position().y, grabbed->y, 1e-3f);
    // The old world point is projected through the moved camera. In the first case the ground that
    // was at pixel (400, 200) has to show at (470, 260).
    const Vec3 onScreen = camera->worldToScreenPoint(*grabbed);
    EXPECT_NEAR(onScreen.x, c.to.x, 0.05f);
    EXPECT_NEAR(onScreen.y, c.to.y, 0.05f);
    EXPECT_NE(cam().position(), c.camera);
  }
}

TEST_F(CameraTest, PanStepWithAFingerOffTheDragPlaneLeavesTheCameraStill) {
  addTerrain();
  // Pitch 15 with a 60 degree field of view: the upper part of the screen shows sky.
  const Vec3 start{200, 200, 200};
  // Screen y grows upward, so 580 is near the top edge and 100 near the bottom.
  const Vec2 sky{400, 580};
  const Vec2 ground{400, 100};
  placeCamera(start, 15, 0);
  ASSERT_FALSE(groundUnder(sky));
  ASSERT_TRUE(groundUnder(ground));
  // The finger misses the ground at the start, at the end, then at both. The last pair still moves
  // 5 px, so a handler that used the movement alone would show up. The camera is not placed again
  // between pairs; each relies on the one before having left it untouched.
  for (const auto& [from, to] : {std::pair{sky, ground}, std::pair{ground, sky}, std::pair{sky, sky + Vec2(5, 0)}}) {
    deliver(*controller->ManipulationGesture, from, to);
    EXPECT_EQ(cam().position(), start);
  }
}

TEST_F(CameraTest, PanDoesNothingBeforeATerrainIsSet) {
  placeCamera({200, 200, 200}, 30, 0);
  // No addTerrain call comes first, so the handler has no ground to grab and has to return without
  // moving the camera.
  deliver(*controller->ManipulationGesture, {400, 200}, {450, 250});
  EXPECT_EQ(cam().position(), Vec3(200, 200, 200));
}

// ---- tilt ------------------------------------------------------------------------------------

TEST_F(CameraTest, TiltStaysBetween15And50Degrees) {
  addTerrain();
  struct TiltCase {
    const char* name;
    // Movement up the screen is positive and steepens the view; negative movement turns it toward
    // the horizon.
    float pixels;
    float expectedPitch;
  };
  // The expected pitch is 30 + pixels x 0.05, held between 15 and 50: 2000 px would give 130 and
  // ends at 50, -2000 px would give -70 and ends at 15.
  const TiltCase cases[] = {
      {"a small step down", 100, 35},        // 30 + 100 x 0.05
      {"far down stops at 50", 2000, 50},
      {"toward the horizon stops at 15", -2000, 15},
  };
  for (const TiltCase& c : cases) {
    SCOPED_TRACE(c.name);
    placeCamera({200, 200, 200}, 30, 70);
    deliver(*controller->TwoFingerPanGesture, kCentre, kCentre + Vec2(0, c.pixels));
    const Vec3 euler = cam().eulerAngles();
    EXPECT_NEAR(euler.x, c.expectedPitch, 1e-3f);
    EXPECT_NEAR(euler.y, 70, 1e-3f);
    // Compared as an angle difference, so that a roll read as almost 360 counts as almost 0.
    EXPECT_NEAR(engine::deltaAngle(0, euler.z), 0, 1e-3f);
    EXPECT_EQ(cam().position(), Vec3(200, 200, 200));
  }
}

// ---- rotation --------------------------------------------------------------------------------

TEST_F(CameraTest, RotationTurnsAboutTheGroundUnderTheFingers) {
  addTerrain();
  placeCamera({150, 200, 150}, 30, 45);
  const Vec2 fingers{450, 250};
  const Vec3 pivot = *groundUnder(fingers);
  const float radius = horizontalDistance(cam().position(), pivot);

  // Start and end are the same point, so only the 25 degree twist acts.
  deliver(*controller->TwoFingerRotateGesture, fingers, fingers, 25);

  EXPECT_NEAR(engine::deltaAngle(45, cam().eulerAngles().y), 25, 1e-3f);
  // An unchanged radius and height mean the camera travelled on a level circle around the vertical
  // line through the pivot. Because it also turns by the same 25 degrees, from 45 to 70, the pivot
  // keeps its place on the screen.
  EXPECT_NEAR(horizontalDistance(cam().position(), pivot), radius, 1e-3f);
  EXPECT_NEAR(cam().position().y, 200, 1e-3f);
  // The pivot stays where the fingers are.
  const Vec3 onScreen = camera->worldToScreenPoint(pivot);
  EXPECT_NEAR(onScreen.x, fingers.x, 0.05f);
  EXPECT_NEAR(onScreen.y, fingers.y, 0.05f);
}

TEST_F(CameraTest, RotationOverTheSkyTurnsAboutTheWorldOrigin) {
  addTerrain();
  placeCamera({300, 200, 300}, -10, 45);  // looking up: no ground under the screen's centre
  // The fallback to the origin is only reached when the ray finds no ground, so the test stops
  // here if it does.
  ASSERT_FALSE(groundUnder(kCentre));
  const float radius = horizontalDistance(cam().position(), Vec3{0});

  deliver(*controller->TwoFingerRotateGesture, kCentre, kCentre, -10);

  EXPECT_NEAR(engine::deltaAngle(45, cam().eulerAngles().y), -10, 1e-3f);
  EXPECT_NEAR(horizontalDistance(cam().position(), Vec3{0}), radius, 1e-3f);
  // Turning on the spot would also give the right heading and an unchanged radius; only the
  // changed position shows that the camera went around the origin.
  EXPECT_NE(cam().position(), Vec3(300, 200, 300));
}

// ---- pinch -----------------------------------------------------------------------------------

TEST_F(CameraTest, PinchOverTheSkyZoomsTowardTheOrigin) {
  addTerrain();
  const Vec3 start{300, 200, 300};
  placeCamera(start, -10, 45);
  ASSERT_FALSE(groundUnder(kCentre));
  deliver(*controller->TwoFingerRotateGesture, kCentre, kCentre);
  deliver(*controller->ZoomGesture, kCentre, kCentre, 0, 1.1f);

  // The origin is also the value left after a release, so this check alone would not show where
  // the zoom headed. The position does: the start is about 469 units from the origin and the
  // camera ends about 460 away.
  EXPECT_EQ(controller->standardZoomCentre, Vec3(0));
  // Far from the centre: full speed, 0.1 x 90 = 9 units straight toward the origin.
  expectNear(cam().position(), start - glm::normalize(start) * 9.0f, 1e-3f);
}

TEST_F(CameraTest, PinchSlowsDownNearTheCentreAndNeverPassesIt) {
  addTerrain();
  struct ZoomCase {
    const char* name;
    float distance;  // camera height above the ground point under the fingers
    float scale;
    float expectedHeight;  // above the ground
  };
  // The heights fit distance - speed x (scale - 1) x 90, with half speed at 50 units and full
  // speed from 100 on. A scale of 0.8 gives 50 + 0.5 x 0.2 x 90 = 59. A scale of 3 asks for 90
  // units with only 50 left, so the move ends on the centre and the ground clearance then lifts
  // the camera to 5.
  const ZoomCase cases[] = {
      {"half speed at 50 units", 50, 1.2f, 41},      // 50 - 0.5 x 0.2 x 90
      {"full speed at 100 units", 100, 1.2f, 82},    // 100 - 0.2 x 90
      {"full speed at 180 units", 180, 1.2f, 162},
      {"pinching in moves away, also slowed", 50, 0.8f, 59},
      {"a long step stops on the centre, then the clearance", 50, 3, 5},
  };
  for (const ZoomCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Looking straight down puts the zoom centre right below the camera, so the distance to it
    // equals the height above the ground and the move changes y alone.
    placeCamera({200, kGround + c.distance, 180}, 90, 0);  // straight down
    // The cases share one controller; ending the touch makes each case choose its centre anew.
    controller->releaseGestureHandler(*controller->releaseGesture);
    deliver(*controller->TwoFingerRotateGesture, kCentre, kCentre);
    deliver(*controller->ZoomGesture, kCentre, kCentre, 0, c.scale);
    expectNear(controller->standardZoomCentre, {200, kGround, 180}, 1e-2f);
    expectNear(cam().position(), {200, kGround + c.expectedHeight, 180}, 1e-2f);
  }
}

TEST_F(CameraTest, PinchKeepsItsCentreUntilTheFingersLift) {
  addTerrain();
  placeCamera({150, 220, 150}, 35, 45);
  const Vec2 first{400, 250};
  const Vec2 later{250, 400};
  const Vec3 centre = *groundUnder(first);

  deliver(*controller->TwoFingerRotateGesture, first, first);
  deliver(*controller->ZoomGesture, first, first, 0, 1.05f);
  EXPECT_EQ(controller->standardZoomCentre, centre);

  // The fingers wander: the zoom still heads for the first centre.
  deliver(*controller->TwoFingerRotateGesture, first, later);
  // Taken after the wandering step, so that only the zoom step counts in the movement.
  const Vec3 before = cam().position();
  deliver(*controller->ZoomGesture, first, later, 0, 1.05f);
  EXPECT_EQ(controller->standardZoomCentre, centre);
  const Vec3 moved = cam().position() - before;
  // Only directions are compared, as the length of the move depends on the slow-down.
  expectNear(glm::normalize(moved), glm::normalize(centre - before), 1e-4f);

  // Lifting forgets it; the next pinch picks the ground under the fingers again.
  controller->releaseGesture->deliver(later);
  EXPECT_EQ(controller->standardZoomCentre, Vec3(0));
  const Vec3 next = *groundUnder(later);
  // No rotation step comes first this time: the zoom step picks a centre by itself when none is
  // held.
  deliver(*controller->ZoomGesture, later, later, 0, 1.05f);
  EXPECT_EQ(controller->standardZoomCentre, next);
}

// ---- lift ------------------------------------------------------------------------------------

TEST_F(CameraTest, LiftMovesTheCameraDownWithTheFingersAndStaysBelowTheCeiling) {
  addTerrain();
  placeCamera({200, 200, 200}, 30, 0);
  deliver(*controller->UpAndDownGesture, kCentre, kCentre + Vec2(0, 20));
  EXPECT_NEAR(cam().position().y, 198, 1e-3f);  // 20 px x 0.1
  // Without the ceiling 5000 px would raise the camera by 500, from 198 to 698.
  deliver(*controller->UpAndDownGesture, kCentre, kCentre - Vec2(0, 5000));
  EXPECT_NEAR(cam().position().y, 300, 1e-3f);
}

// ---- double tap and one-finger zoom ----------------------------------------------------------

TEST_F(CameraTest, SecondTouchDownCloseInTimeAndPlaceStartsTheOneFingerZoom) {
  struct TapCase {
    const char* name;
    double seconds;
    float pixels;
    bool zooms;
  };
  // Each failing case breaks one limit only, which places the time limit between 0.25 and 0.35 s
  // and the distance limit between 40 and 60 px.
  const TapCase cases[] = {
      {"0.25 s and 40 px apart", 0.25, 40, true},
      {"0.35 s apart", 0.35, 40, false},
      {"60 px apart", 0.25, 60, false},
  };
  for (const TapCase& c : cases) {
    SCOPED_TRACE(c.name);
    step(1);  // well apart from the previous case's taps
    controller->pressGesture->deliver({300, 300});
    controller->releaseGesture->deliver({300, 300});
    // The clock moves only in steps, so this is the whole time between the first tap and the
    // second press.
    step(c.seconds);
    controller->pressGesture->deliver({300, 300 + c.pixels});
    EXPECT_EQ(controller->pokemonZoomMode, c.zooms);
    // The press is remembered whether or not it starts the zoom, so the next press is measured
    // from it.
    EXPECT_EQ(controller->lastTouch, Vec2(300, 300 + c.pixels));
    controller->releaseGesture->deliver({300, 300});
    EXPECT_FALSE(controller->pokemonZoomMode);
  }
}

TEST_F(CameraTest, OneFingerZoomMovesAlongTheViewUntilAnotherGestureEndsIt) {
  addTerrain();
  placeCamera({200, 220, 200}, 30, 45);
  // Set directly, without the two taps, so that this test covers only the dragging.
  controller->pokemonZoomMode = true;
  const Vec3 forward = cam().forward();

  deliver(*controller->ManipulationGesture, {400, 300}, {400, 250});  // dragging down: forward
  // 50 px move the camera 10 units, or 0.2 per pixel, along the forward direction stored before
  // the drag.
  expectNear(cam().position(), Vec3(200, 220, 200) + forward * 10.0f, 1e-3f);
  deliver(*controller->ManipulationGesture, {400, 250}, {400, 300});  // and up: back
  expectNear(cam().position(), Vec3(200, 220, 200), 1e-3f);

  // A step without any movement is enough; the arrival of another gesture ends the mode.
  deliver(*controller->UpAndDownGesture, kCentre, kCentre);
  EXPECT_FALSE(controller->pokemonZoomMode);
}

}  // namespace
}  // namespace skimap::testing
