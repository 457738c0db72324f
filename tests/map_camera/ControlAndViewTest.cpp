// Switching camera control on and off (the seven handlers come and go with it and with the
// component), the class-wide instance, the per-frame moved test and UpdateUI's real-time window.
#include "CameraFixture.h"

#include "ar/AR_MNG.h"
#include "engine/input/PressGesture.h"
#include "engine/input/ReleaseGesture.h"

#include <vector>

namespace skimap::testing {
namespace {

using engine::Vec2;
using engine::Vec3;

// Number of handlers subscribed to each of the seven gestures.
std::vector<std::size_t> subscribers(const MyCameraController& c) {
  return {c.pressGesture->subscriberCount(),           c.releaseGesture->subscriberCount(),
          c.ManipulationGesture->subscriberCount(),    c.TwoFingerPanGesture->subscriberCount(),
          c.TwoFingerRotateGesture->subscriberCount(), c.ZoomGesture->subscriberCount(),
          c.UpAndDownGesture->subscriberCount()};
}

const std::vector<std::size_t> kAll(7, 1);
const std::vector<std::size_t> kNone(7, 0);

TEST_F(CameraTest, ControlOffUnsubscribesTheHandlersAndGesturesThenDoNothing) {
  addTerrain();
  EXPECT_TRUE(controller->GetEnabled());
  EXPECT_EQ(subscribers(*controller), kAll);

  controller->SetEnabled(false);
  EXPECT_FALSE(controller->GetEnabled());
  EXPECT_EQ(subscribers(*controller), kNone);
  placeCamera({200, 200, 200}, 30, 0);
  deliver(*controller->ManipulationGesture, {400, 200}, {450, 250});
  deliver(*controller->TwoFingerPanGesture, kCentre, kCentre + Vec2(0, 100));
  deliver(*controller->UpAndDownGesture, kCentre, kCentre + Vec2(0, 100));
  EXPECT_EQ(cam().position(), Vec3(200, 200, 200));
  EXPECT_NEAR(cam().eulerAngles().x, 30, 1e-3f);

  controller->SetEnabled(true);
  controller->SetEnabled(true);  // the same value again changes nothing
  EXPECT_EQ(subscribers(*controller), kAll);
  deliver(*controller->UpAndDownGesture, kCentre, kCentre + Vec2(0, 100));
  EXPECT_NEAR(cam().position().y, 190, 1e-3f);
}

TEST_F(CameraTest, TryToEnableSwitchesControlBackOnOnce) {
  controller->TryToEnable();
  EXPECT_EQ(subscribers(*controller), kAll);
  controller->SetEnabled(false);
  controller->TryToEnable();
  EXPECT_TRUE(controller->GetEnabled());
  EXPECT_EQ(subscribers(*controller), kAll);
}

TEST_F(CameraTest, TryToEnableLeavesControlOffInTheAugmentedRealityMode) {
  AR_MNG* ar = nullptr;
  eng.construct([&] { ar = &eng.createObject("AR_MNG").addComponent<AR_MNG>(); });
  ar->AR_OnOff = true;
  controller->SetEnabled(false);
  controller->TryToEnable();
  EXPECT_FALSE(controller->GetEnabled());
  ar->AR_OnOff = false;
  controller->TryToEnable();
  EXPECT_TRUE(controller->GetEnabled());
}

TEST_F(CameraTest, DisablingTheComponentUnsubscribesWithoutTouchingControl) {
  controller->setEnabled(false);
  EXPECT_EQ(subscribers(*controller), kNone);
  EXPECT_TRUE(controller->GetEnabled());
  controller->setEnabled(true);
  EXPECT_EQ(subscribers(*controller), kAll);

  // With control off (a popup is open), enabling the component does not bring gestures back;
  // switching control on while the component is off waits for the component.
  controller->SetEnabled(false);
  controller->setEnabled(false);
  controller->setEnabled(true);
  EXPECT_EQ(subscribers(*controller), kNone);
  controller->setEnabled(false);
  controller->SetEnabled(true);
  EXPECT_EQ(subscribers(*controller), kNone);
  controller->setEnabled(true);
  EXPECT_EQ(subscribers(*controller), kAll);
}

TEST_F(CameraTest, InstanceIsTheLiveController) {
  EXPECT_EQ(MyCameraController::Instance, controller);
  EXPECT_EQ(eng.findWithTag("Draggable")->getComponent<MyCameraController>(), controller);
  eng.findWithTag("Draggable")->destroy();
  step();
  EXPECT_EQ(MyCameraController::Instance, nullptr);
}

// Records what the late updates of each frame see of the moved flag, as the hub reads it.
class MovedFlagProbe : public engine::Component {
 public:
  MovedFlagProbe() : Component(kLateUpdate) {}
  void lateUpdate() override { seen.push_back(MyCameraController::Instance->didMoveSinceLastFrame); }
  std::vector<bool> seen;
};

TEST_F(CameraTest, MovedFlagIsRaisedInTheFramesTheCameraMoves) {
  addTerrain();
  auto& probe = eng.createObject("Probe").addComponent<MovedFlagProbe>();
  placeCamera({200, 200, 200}, 30, 0);
  step();  // moved from where it was created
  step();
  cam().setPosition({210, 200, 200});
  step();
  step();
  cam().setEulerAngles({31, 0, 0});
  step();
  // A gesture during the frame moves it too.
  services.input.touchDown(1, {400, 200});
  step();
  services.input.touchMove(1, {430, 220});
  step();
  step();
  EXPECT_EQ(probe.seen, (std::vector<bool>{true, false, true, false, true, false, true, false}));
  EXPECT_EQ(controller->lastPosition, cam().position());
  EXPECT_EQ(controller->lastRotation, cam().rotation());
}

TEST_F(CameraTest, UpdateUIKeepsTheFlagRaisedForSecondsOfRealTime) {
  auto& probe = eng.createObject("Probe").addComponent<MovedFlagProbe>();
  step();
  step();
  probe.seen.clear();
  eng.setTimeScale(0);  // a frozen game clock does not stop it
  controller->UpdateUI(0.45f);
  for (int frame = 0; frame < 8; ++frame) step(0.1);
  EXPECT_EQ(probe.seen, (std::vector<bool>{true, true, true, true, false, false, false, false}));

  // A second call restarts the window rather than running two.
  probe.seen.clear();
  controller->UpdateUI(10);
  controller->UpdateUI(0.15f);
  for (int frame = 0; frame < 4; ++frame) step(0.1);
  EXPECT_EQ(probe.seen, (std::vector<bool>{true, false, false, false}));
}

}  // namespace
}  // namespace skimap::testing
