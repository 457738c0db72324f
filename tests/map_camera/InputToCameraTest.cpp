// Gestures end to end: touches and the desktop mouse go through the engine's input and gesture
// recognition to the controller, frame by frame, as in the viewer and on a phone.
#include "CameraFixture.h"

#include "engine/input/Input.h"

#include <functional>

namespace skimap::testing {
namespace {

using engine::MouseButton;
using engine::Vec2;
using engine::Vec3;

// Puts touches, mouse moves, buttons and a key into the engine's input and runs frames, so that
// recognition and the controller's handlers move the camera as they would in use. The two drag
// helpers change the input and then step once per movement, which gives the recogniser a series of
// small moves. The ground under a finger or the mouse is read before the first input, and the
// checks then look at where that point appears or how far the camera has come. Touches and buttons
// are let go with a frame of their own, so that a gesture ends before the next begins.
class InputToCameraTest : public CameraTest {
 public:
  InputToCameraTest() {
    addTerrain();
    placeCamera(kStart, 30, 45);
    step();
  }
  engine::Input& in() { return services.input; }

  /// Moves a held touch in equal steps, one frame each.
  void dragTouch(int id, Vec2 from, Vec2 to, int frames = 5) {
    // Counting starts at 1 because the touch already rests at the start, and the last step lands
    // exactly on the end: 400 to 500 in five frames goes through 420, 440, 460 and 480.
    for (int k = 1; k <= frames; ++k) {
      in().touchMove(id, from + (to - from) * (float(k) / frames));
      step();
    }
  }
  /// Presses a mouse button at a point, drags to another over frames, and lets go.
  void dragMouse(MouseButton button, Vec2 from, Vec2 to, int frames = 5) {
    // The pointer is moved before the button goes down, so that the press falls on the start point
    // and not where an earlier drag ended.
    in().mouseMove(from);
    in().mouseButton(button, true);
    step();
    for (int k = 1; k <= frames; ++k) {
      in().mouseMove(from + (to - from) * (float(k) / frames));
      step();
    }
    in().mouseButton(button, false);
    step();
  }

  static constexpr Vec3 kStart{180, 220, 320};
};

TEST_F(InputToCameraTest, OneFingerDragCarriesTheGroundAlong) {
  const Vec2 from{400, 200};
  const Vec2 to{500, 280};
  const Vec3 grabbed = *groundUnder(from);
  in().touchDown(1, from);
  step();
  dragTouch(1, from, to);
  in().touchUp(1, to);
  step();
  const Vec3 onScreen = camera->worldToScreenPoint(grabbed);
  EXPECT_NEAR(onScreen.x, to.x, 0.1f);
  EXPECT_NEAR(onScreen.y, to.y, 0.1f);
}

TEST_F(InputToCameraTest, DoubleTapThenDragZoomsWithOneFingerUntilItLifts) {
  const Vec2 at{400, 300};
  in().touchDown(1, at);
  step(0.05);
  in().touchUp(1, at);
  step(0.05);
  // A new touch 0.05 s after the first one lifted and about 14 px away, well inside the limits for
  // a second tap.
  in().touchDown(2, at + Vec2(10, 10));
  step(0.05);
  ASSERT_TRUE(controller->pokemonZoomMode);
  const Vec3 forward = cam().forward();
  dragTouch(2, at + Vec2(10, 10), at + Vec2(10, -40));  // 50 px down: 10 units forward
  // Measures the travel along the view direction from kStart, which also relies on the two taps
  // not having moved the camera.
  EXPECT_NEAR(glm::dot(cam().position() - kStart, forward), 10, 1e-3f);
  in().touchUp(2, at);
  step();
  EXPECT_FALSE(controller->pokemonZoomMode);
}

TEST_F(InputToCameraTest, TwoFingersPinchTurnAndTilt) {
  const Vec2 c = kCentre;
  // Spreading: closer to the ground under the fingers.
  const float before = glm::distance(cam().position(), *groundUnder(c));
  in().touchDown(1, c - Vec2(50, 0));
  in().touchDown(2, c + Vec2(50, 0));
  step();
  for (int k = 1; k <= 5; ++k) {
    in().touchMove(1, c - Vec2(50 + 10.0f * k, 0));
    in().touchMove(2, c + Vec2(50 + 10.0f * k, 0));
    step();
  }
  // The centre has to be read while the fingers are down, since lifting them resets it to the
  // origin.
  EXPECT_LT(glm::distance(cam().position(), controller->standardZoomCentre), before - 20);
  in().touchUp(1, c);
  in().touchUp(2, c);
  step();
  EXPECT_EQ(controller->standardZoomCentre, Vec3(0));

  // Both fingers up the screen together: a steeper view.
  const float pitch = cam().eulerAngles().x;
  in().touchDown(1, c - Vec2(60, 0));
  in().touchDown(2, c + Vec2(60, 0));
  step();
  // Both touches move by the same amount before the frame runs. Their spacing stays at 120 px and
  // their line level, so the recogniser sees neither pinch nor twist; a step between the two moves
  // would change both.
  for (int k = 1; k <= 4; ++k) {
    in().touchMove(1, c + Vec2(-60, 25.0f * k));
    in().touchMove(2, c + Vec2(60, 25.0f * k));
    step();
  }
  EXPECT_NEAR(cam().eulerAngles().x, pitch + 5, 1e-2f);  // 100 px x 0.05
  EXPECT_NEAR(cam().eulerAngles().y, 45, 1e-3f);
}

TEST_F(InputToCameraTest, DesktopMouseDrivesEveryGesture) {
  struct MouseCase {
    const char* name;
    std::function<void(InputToCameraTest&)> act;
    std::function<void(const InputToCameraTest&, const Vec3& groundAtCentre)> check;
  };
  const MouseCase cases[] = {
      {"left drag pans",
       [](InputToCameraTest& t) { t.dragMouse(MouseButton::Left, {400, 300}, {460, 340}); },
       [](const InputToCameraTest& t, const Vec3& ground) {
         // The ground first seen at (400, 300) has to follow the pointer to (460, 340).
         const Vec3 s = t.camera->worldToScreenPoint(ground);
         EXPECT_NEAR(s.x, 460, 0.1f);
         EXPECT_NEAR(s.y, 340, 0.1f);
       }},
      {"right drag turns about the ground under the press",
       [](InputToCameraTest& t) { t.dragMouse(MouseButton::Right, {400, 300}, {360, 300}); },
       [](const InputToCameraTest& t, const Vec3& ground) {
         // Dragging left turns the heading up, from 45 to 55.
         EXPECT_NEAR(engine::deltaAngle(45, t.cam().eulerAngles().y), 10, 1e-2f);  // 40 px x 0.25
         const Vec3 s = t.camera->worldToScreenPoint(ground);
         EXPECT_NEAR(s.x, 400, 0.1f);
       }},
      {"shift and right drag tilts",
       [](InputToCameraTest& t) {
         t.in().key(engine::Key::LeftShift, true);
         t.dragMouse(MouseButton::Right, {400, 300}, {400, 200});
         // Let go again, or the key would still be held in the cases that follow.
         t.in().key(engine::Key::LeftShift, false);
       },
       [](const InputToCameraTest& t, const Vec3&) {
         EXPECT_NEAR(t.cam().eulerAngles().x, 25, 1e-2f);  // 100 px down x 0.05
         EXPECT_EQ(t.cam().position(), kStart);
       }},
      {"the wheel zooms toward the ground under the mouse",
       [](InputToCameraTest& t) {
         t.in().mouseMove({400, 300});
         t.in().mouseWheel(2);
         t.step();
       },
       [](const InputToCameraTest& t, const Vec3& ground) {
         EXPECT_EQ(t.controller->standardZoomCentre, ground);
         const float moved = glm::distance(kStart, ground) - glm::distance(t.cam().position(), ground);
         // Two wheel notches multiply to a scale of 1.21, which at full speed is 0.21 x 90 = 18.9
         // units. The camera heads straight for the centre, so the loss of distance equals the
         // path travelled.
         EXPECT_NEAR(moved, (1.1f * 1.1f - 1) * 90, 1e-2f);
       }},
      {"middle drag lifts",
       [](InputToCameraTest& t) { t.dragMouse(MouseButton::Middle, {400, 300}, {400, 400}); },
       [](const InputToCameraTest& t, const Vec3&) { EXPECT_NEAR(t.cam().position().y, 210, 1e-3f); }},
  };
  for (const MouseCase& c : cases) {
    SCOPED_TRACE(c.name);
    placeCamera(kStart, 30, 45);
    // A full second is longer than the double-tap time, so a press cannot pair up with one from
    // the case before.
    step(1);
    const Vec3 ground = *groundUnder({400, 300});
    c.act(*this);
    c.check(*this, ground);
  }
}

}  // namespace
}  // namespace skimap::testing
