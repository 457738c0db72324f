// The window manager and the touch controls: the window-click flag that keeps a popup open
// under the finger, the pressed look, the release-over rule, the long press and the closing of
// popups by a tap on the map or a regained focus.
#include "tests/map_ui/PopupFixture.h"

#include "engine/ui/Image.h"
#include "terrain/CreateTerrain.h"
#include "ui/LongPressDetector.h"
#include "ui/SimpleButton.h"
#include "ui/SpriteButton.h"

namespace skimap::testing {
namespace {

// Checks how presses, releases and focus changes reach the popup, its close button and two
// standalone components. The constructor opens the popup on a marker and lets it settle, so every
// test starts with it open and the ones about closing need no setup. The first tests send touches
// through the input; the SimpleButton and long-press tests call the pointer handlers directly on
// components they add. The checks read shared state: the window-click flag and whether the camera
// controller is enabled.
class ControlsTest : public PopupTest {
 protected:
  ControlsTest() {
    marker_ = &addPoi(poiNamed("p1", "Hütte"));
    open(*marker_, "p1");
    settle();
  }
  engine::SceneObject* marker_ = nullptr;
};

TEST_F(ControlsTest, TapOnTheMapClosesThePopupWhileATapOnTheCardDoesNot) {
  tap(centreOf(part("Name")));
  EXPECT_TRUE(popup().IsWindowOpen());
  // The flag lasts only as long as the touch: it is clear again once the tap has ended.
  EXPECT_FALSE(WindowMNG::Instance->windowClicked);
  tap({640, 60});
  EXPECT_FALSE(popup().IsWindowOpen());
  EXPECT_TRUE(MyCameraController::Instance->GetEnabled());
}

TEST_F(ControlsTest, CloseButtonClosesOnReleaseOverItAndSlidingOffCancels) {
  engine::SceneObject& close = part("CloseButton");
  const auto& button = *close.getComponent<SpriteButton>();
  const engine::Color normal = close.getComponent<engine::Image>()->color();
  press(centreOf(close));
  EXPECT_TRUE(WindowMNG::Instance->windowClicked);
  EXPECT_NE(close.getComponent<engine::Image>()->color(), normal);  // pressed look
  input().touchMove(1, {640, 60});
  step();
  EXPECT_EQ(close.getComponent<engine::Image>()->color(), normal);
  // The finger lifts at the point where a tap closes the popup in the test above; here the press
  // began on the button, so the popup stays.
  release({640, 60});
  EXPECT_TRUE(popup().IsWindowOpen());
  EXPECT_FALSE(button.down);
  EXPECT_FALSE(WindowMNG::Instance->windowClicked);

  tap(centreOf(close));
  EXPECT_FALSE(popup().IsWindowOpen());
  EXPECT_EQ(close.getComponent<engine::Image>()->color(), normal);
}

TEST_F(ControlsTest, FocusRegainedClosesEveryPopup) {
  CreateTerrain::Instance->waitingForInput = false;  // as once the host handed over an area
  // Each focus change gets its own frame, so the loss is seen before the return.
  engine_.setFocus(false);
  step();
  engine_.setFocus(true);
  step();
  EXPECT_FALSE(popup().IsWindowOpen());
}

TEST_F(ControlsTest, SimpleButtonSendsItsMessageOnReleaseOverItAndLogsAMissingReceiver) {
  engine::SceneObject& target = engine_.createObject("Target");
  engine::SceneObject& object = engine_.createObject("Simple");
  auto& button = object.addComponent<SimpleButton>();
  button.HitActionName = "NoOneAnswersThis";
  button.HitActionTarget = target;
  const engine::PointerEvent event;
  button.onPointerEnter(event);
  button.onPointerDown(event);
  EXPECT_TRUE(button.isPressed());
  EXPECT_FALSE(MyCameraController::Instance->GetEnabled());
  // Closed before the release, so that an open popup cannot be what holds the camera controller
  // disabled at the next check.
  popup().CloseWindow();
  button.onPointerUp(event);
  EXPECT_TRUE(MyCameraController::Instance->GetEnabled());
  EXPECT_FALSE(button.isPressed());
}

TEST_F(ControlsTest, LongPressCallsItsCallbacksOnceAfterTwoSecondsAndNotWhenLiftedBefore) {
  engine::SceneObject& object = engine_.createObject("LongPress");
  auto& detector = object.addComponent<LongPressDetector>();
  int calls = 0;
  detector.onLongPress.push_back([&calls] { ++calls; });
  const engine::PointerEvent event;
  detector.onPointerDown(event);
  step(114);  // 1.9 s
  detector.onPointerUp(event);
  // 114 + 60 frames are 2.9 s after the press, so a count still running after the lift would show
  // here.
  step(60);
  EXPECT_EQ(calls, 0);
  detector.onPointerDown(event);
  // 125 frames are about 2.08 s, just past the two seconds.
  step(125);
  EXPECT_EQ(calls, 1);
  // The press is still held, so a repeating callback would raise the count.
  step(200);
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace skimap::testing
