// Rotation conventions, camera projection and frustum, ray casts with layer masks.
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/math/Rotation.h"
#include "engine/physics/Physics.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Checks rotations, camera projection and ray casts against values that can be worked out by hand.
// Vectors are compared one component at a time within a tolerance, because the results come from
// float trigonometry. The camera tests share a fixture with an 800 by 600 screen and one tagged
// camera, which a test poses before it projects points or asks about visibility. The physics test
// builds its own engine and aims a single downward ray at two stacked colliders, varying the mask,
// the distance and the active state.
void expectVec(const Vec3& actual, const Vec3& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(RotationTest, YawTurnsForwardAsTheMapExpects) {
  // A camera at yaw (bearing - 270) looks north (-x) for bearing 180 and east (+z) for 270.
  expectVec(fromEuler(0, 180 - 270, 0) * Vec3{0, 0, 1}, {-1, 0, 0});
  expectVec(fromEuler(0, 270 - 270, 0) * Vec3{0, 0, 1}, {0, 0, 1});
  // Positive yaw turns +z towards +x: 30 degrees gives about (0.5, 0, 0.87).
  expectVec(fromEuler(0, 30, 0) * Vec3{0, 0, 1}, {std::sin(glm::radians(30.0f)), 0, std::cos(glm::radians(30.0f))});
  EXPECT_LT((fromEuler(30, 0, 0) * Vec3{0, 0, 1}).y, 0) << "positive pitch looks down";
}

TEST(RotationTest, EulerRoundTripsInZXYOrderWithinZeroTo360) {
  const Vec3 cases[] = {{30, -90, 0}, {10, 20, 30}, {350, 200, 100}, {0, 0, 0}, {-45, 45, -10}};
  for (const Vec3& e : cases) {
    const Quat q = fromEuler(e);
    const Vec3 back = toEuler(q);
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0);
      EXPECT_LT(back[i], 360);
    }
    // Different angle triples can describe the same rotation, so the result is turned back into a
    // quaternion and compared by angle, not number by number with the input.
    EXPECT_LT(angleBetween(fromEuler(back), q), 1e-2f);
  }
  // z applied first, then x, then y:
  const Quat q = fromEuler(90, 90, 0);
  // The order shows in the result: pitch first takes +z to -y, which the yaw then leaves alone.
  // Yaw first would give +x, which the pitch would leave alone.
  expectVec(q * Vec3{0, 0, 1}, angleAxis(90, {0, 1, 0}) * (angleAxis(90, {1, 0, 0}) * Vec3{0, 0, 1}));
  expectVec(toEuler(fromEuler(30, -90, 0)), {30, 270, 0}, 1e-3f);
}

TEST(RotationTest, LookFromToSlerpAndRotateAround) {
  expectVec(lookRotation({1, 0, 0}) * Vec3{0, 0, 1}, {1, 0, 0});
  // Looking 45 degrees down tilts the up axis forward by the same angle, so it stays perpendicular
  // to the view direction.
  expectVec(lookRotation({0, -1, 1}) * Vec3{0, 1, 0}, glm::normalize(Vec3{0, 1, 1}));
  expectVec(fromToRotation({1, 0, 0}, {0, 0, 1}) * Vec3{1, 0, 0}, {0, 0, 1});
  // Opposite vectors have a zero cross product and so no unique axis; any half turn that maps one
  // onto the other passes.
  expectVec(fromToRotation({1, 0, 0}, {-1, 0, 0}) * Vec3{1, 0, 0}, {-1, 0, 0});
  const Vec3 half = slerp(Vec3{2, 0, 0}, Vec3{0, 0, 4}, 0.5f);
  EXPECT_NEAR(glm::length(half), 3, 1e-4) << "length interpolates";
  EXPECT_NEAR(half.x, half.z, 1e-4) << "direction turns";
  // The offset from the pivot is (1, 0, 0). A quarter turn about y takes it to (0, 0, -1), and
  // adding the pivot gives (1, 0, -1).
  const Pose p = rotateAround({{2, 0, 0}, Quat{1, 0, 0, 0}}, {1, 0, 0}, {0, 1, 0}, 90);
  expectVec(p.position, {1, 0, -1});
  // The short way across the wrap: +20, not -340.
  EXPECT_NEAR(deltaAngle(350, 10), 20, 1e-4);
}

class CameraTest : public ::testing::Test {
 protected:
  Engine engine{{.screenWidth = 800, .screenHeight = 600, .clock = std::make_shared<ManualClock>()}};
  // Members are initialised in the order they are declared, so this lambda can use the engine, and
  // the camera below can be looked up on the finished object.
  SceneObject& object = [this]() -> SceneObject& {
    SceneObject& o = engine.createObject("Main Camera");
    o.setTag("MainCamera");
    o.addComponent<Camera>();
    return o;
  }();
  Camera& camera = *object.getComponent<Camera>();
};

TEST_F(CameraTest, MainCameraIsTheTaggedActiveOne) {
  EXPECT_EQ(engine.mainCamera(), &camera);
  object.setActive(false);
  EXPECT_EQ(engine.mainCamera(), nullptr);
}

TEST_F(CameraTest, PointAheadProjectsToScreenCentreWithDepth) {
  object.transform().setPosition({5, 10, 5});
  object.transform().setEulerAngles({30, -90, 0});
  const Vec3 ahead = object.transform().position() + object.transform().forward() * 50.0f;
  // The third component is the distance ahead in world units, not a normalised depth. The viewport
  // form divides only x and y by the screen size, so 400 of 800 becomes 0.5 and 50 stays.
  expectVec(camera.worldToScreenPoint(ahead), {400, 300, 50}, 1e-2f);
  expectVec(camera.worldToViewportPoint(ahead), {0.5f, 0.5f, 50}, 1e-4f);
  const Vec3 right = ahead + object.transform().right() * 5.0f;
  EXPECT_GT(camera.worldToScreenPoint(right).x, 400);
  const Vec3 up = ahead + object.transform().up() * 5.0f;
  EXPECT_GT(camera.worldToScreenPoint(up).y, 300) << "screen y grows upwards from the lower-left corner";
}

TEST_F(CameraTest, ScreenRayGoesBackThroughTheProjectedPoint) {
  object.transform().setPosition({0, 20, 0});
  object.transform().setEulerAngles({40, 15, 0});
  const Vec3 target{30, 0, 40};
  const Vec3 screen = camera.worldToScreenPoint(target);
  const Ray ray = camera.screenPointToRay({screen.x, screen.y});
  const Vec3 toTarget = glm::normalize(target - ray.origin);
  // Measured from the ray's own origin, so the ray need not start at the camera's position. The
  // bound allows about a quarter of a degree.
  EXPECT_GT(glm::dot(toTarget, ray.direction), 0.99999f);
  // Needs the depth that worldToScreenPoint left in z; the ray above used only x and y.
  expectVec(camera.screenToWorldPoint(screen), target, 1e-2f);
}

TEST_F(CameraTest, FrustumRejectsBoxesBehindAndBeyond) {
  object.transform().setPosition({0, 0, 0});
  EXPECT_TRUE(camera.isVisible({{0, 0, 10}, {1, 1, 1}}));
  EXPECT_FALSE(camera.isVisible({{0, 0, -10}, {1, 1, 1}})) << "behind the camera";
  EXPECT_FALSE(camera.isVisible({{0, 0, 2000}, {1, 1, 1}})) << "beyond the far plane";
  EXPECT_FALSE(camera.isVisible({{100, 0, 10}, {1, 1, 1}})) << "far off to the side";
  // The centre is the same as in the rejected box behind the camera, so the extent of the box
  // decides here.
  EXPECT_TRUE(camera.isVisible({{0, 0, -10}, {1, 1, 20}})) << "a box reaching into view";
}

TEST(PhysicsTest, RaycastsHitTheNearestColliderOnTheMask) {
  Engine engine({.clock = std::make_shared<ManualClock>()});
  const int drag = engine.layers().define("DraggableSurface");
  const int height = engine.layers().define("LayerWithHeight");
  SceneObject& plane = engine.createObject("plane");
  plane.setLayer(drag);
  plane.transform().setPosition({0, 5, 0});
  plane.addComponent<PlaneCollider>().size = {100, 100};
  SceneObject& box = engine.createObject("box");
  box.setLayer(height);
  box.addComponent<BoxCollider>().size = {2, 2, 2};

  const Ray down{{0, 10, 0}, {0, -1, 0}};
  auto hit = engine.physics().raycast(down);
  ASSERT_TRUE(hit);
  // The ray starts at y = 10 and meets the plane at y = 5 before the box, whose top is at y = 1.
  // The mask below leaves the plane out, so the box is hit instead.
  EXPECT_NEAR(hit->distance, 5, 1e-5);
  hit = engine.physics().raycast(down, 100, engine.layers().mask({"LayerWithHeight"}));
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.y, 1, 1e-5);
  expectVec(hit->normal, {0, 1, 0});
  // Both colliders are farther away than 3.
  EXPECT_FALSE(engine.physics().raycast(down, 3));
  // The plane reaches only 50 to either side of its centre. The mask is built here from the layer
  // index that define returned.
  EXPECT_FALSE(engine.physics().raycast({{200, 10, 0}, {0, -1, 0}}, 100, 1u << drag)) << "outside the plane";
  box.setActive(false);
  EXPECT_FALSE(engine.physics().raycast(down, 100, 1u << height)) << "inactive colliders are not hit";
  EXPECT_EQ(engine.physics().raycastAll(down).size(), 1u);
}

}  // namespace
