// The compass control in the map scene: it turns with the view, a tap on it turns the view
// north (and does not reach the map's own gestures), it does nothing in the augmented-reality
// mode, and the replay's hiding takes it off the screen.
#include "ar/AR_MNG.h"
#include "camera/Compass.h"
#include "camera/MyCameraController.h"
#include "engine/core/Camera.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "tests/map_bridge/MapFixture.h"

namespace skimap::testing {
namespace {

using engine::Vec2;
using engine::Vec3;

class CompassTest : public MapTest {
 public:
  CompassTest() {
    loadMap();
    takeOver(areaJson());  // the loading screen, on top of everything, goes away
    step();
    compass = Compass::Instance;
    camera = &engine_.mainCamera()->transform();
  }

  /// The compass control's in-plane angle, degrees in [0, 360).
  float compassAngle() const { return compass->transform().localEulerAngles().z; }
  /// The centre of the compass on screen, pixels.
  Vec2 compassCentre() const {
    const auto corners = engine::RectTransform::of(compass->sceneObject())->worldCorners();
    return Vec2(corners[0] + corners[2]) * 0.5f;
  }

  Compass* compass = nullptr;
  engine::Transform* camera = nullptr;
};

TEST_F(CompassTest, TurnsWithTheViewAndStandsUprightFacingNorth) {
  ASSERT_NE(compass, nullptr);
  struct Case {
    float yaw, angle;
  };
  // Looking east north lies to the left: the needle turns a quarter counter-clockwise.
  for (const Case c : {Case{0, 90}, Case{-90, 0}, Case{90, 180}, Case{200, 290}}) {
    camera->setEulerAngles({30, c.yaw, 0});
    step();
    const float angle = compassAngle();
    EXPECT_NEAR(std::min(angle, 360 - angle), std::min(c.angle, 360 - c.angle), 1e-3f) << "yaw " << c.yaw;
  }
}

TEST_F(CompassTest, ATapTurnsTheViewNorthWithoutTouchingTheMap) {
  camera->setPosition({100, 150, 300});
  camera->setEulerAngles({30, 40, 0});
  step();
  tap(compassCentre());
  EXPECT_TRUE(MyCameraController::zoomCoroutine.running());
  stepSeconds(1.6);
  EXPECT_NEAR(camera->eulerAngles().y, 270, 1e-3f);
  EXPECT_NEAR(camera->position().x, 250, 1e-3f);
  EXPECT_NEAR(compassAngle(), 0, 1e-3f);
  EXPECT_EQ(MyCameraController::Instance->lastPress, 0);  // the map saw no touch-down
}

TEST_F(CompassTest, InTheAugmentedRealityModeATapDoesNothing) {
  engine_.construct([&] { engine_.createObject("AR_MNG").addComponent<AR_MNG>().AR_OnOff = true; });
  camera->setEulerAngles({30, 40, 0});
  step();
  const engine::Quat before = camera->rotation();
  tap(compassCentre());
  EXPECT_FALSE(MyCameraController::zoomCoroutine.running());
  stepSeconds(1.6);
  EXPECT_EQ(camera->rotation(), before);
}

TEST_F(CompassTest, HiddenItTakesNoTaps) {
  const Vec2 centre = compassCentre();
  compass->ShowHide(false);
  EXPECT_EQ(compass->transform().localScale(), Vec3(0));
  tap(centre);
  EXPECT_FALSE(MyCameraController::zoomCoroutine.running());
  compass->ShowHide(true);
  EXPECT_EQ(compass->transform().localScale(), Vec3(1));
  tap(centre);
  EXPECT_TRUE(MyCameraController::zoomCoroutine.running());
}

}  // namespace
}  // namespace skimap::testing
