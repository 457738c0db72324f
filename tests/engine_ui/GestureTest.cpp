// Gesture recognition over frames: press and release on the map (never over UI), the five
// transform gestures from touches, how they share two fingers, and the desktop mapping that
// must produce the same steps as the touches it stands for.
#include "UiTestSupport.h"

#include "engine/input/Gestures.h"
#include "engine/input/Input.h"
#include "engine/input/PressGesture.h"
#include "engine/input/ReleaseGesture.h"
#include "engine/input/TransformGesture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace engine::test {
namespace {

// One delivered gesture, in a form that compares across runs.
struct Event {
  std::string kind;  // "press", "release" or a transform kind's name
  // Press and release events fill just its first two members, both with the gesture's screen
  // position, and leave the rest at their defaults.
  TransformStep step;
};

// Turns an event into text so that two runs can be compared as string lists. Rounding to two or
// three decimals hides the small float differences between finger positions computed with sine and
// cosine and positions taken from a mouse.
std::string describe(const Event& e, bool withPressPosition = true) {
  if (e.kind == "press" || e.kind == "release") {
    // The desktop comparison leaves the position out: two fingers placed around the centre first
    // land at (440, 960), while the mouse that stands for them is pressed at (540, 960).
    if (!withPressPosition) return e.kind;
    char text[96];
    std::snprintf(text, sizeof text, "%s at (%.2f, %.2f)", e.kind.c_str(), e.step.screenPosition.x, e.step.screenPosition.y);
    return text;
  }
  // Values that would round to zero become a plain 0. Without this a tiny negative such as -0.001
  // prints as "-0.00" and would not match "0.00" from the other run.
  const auto clean = [](float v) { return std::abs(v) < 0.005f ? 0.0f : v; };
  const TransformStep& s = e.step;
  char text[256];
  // The scale is a ratio around 1, so it skips the zero cleaning and gets a third decimal.
  std::snprintf(text, sizeof text, "%s pos (%.2f, %.2f) prev (%.2f, %.2f) delta (%.2f, %.2f) rot %.2f scale %.3f",
                e.kind.c_str(), clean(s.screenPosition.x), clean(s.screenPosition.y), clean(s.previousScreenPosition.x),
                clean(s.previousScreenPosition.y), clean(s.deltaPosition.x), clean(s.deltaPosition.y),
                clean(s.deltaRotation), s.deltaScale);
  return text;
}

// A map scene with the seven gestures the camera controller uses, recording what they deliver.
class GestureRig : public UiTest {
 public:
  // Subscribes to each gesture and appends what it delivers to one shared list, so the list also
  // records the order across gestures. The handlers capture this, so a rig has to stay where it
  // was built.
  GestureRig() {
    SceneObject& object = engine_.createObject("Gestures");
    for (const TransformKind kind : {TransformKind::OneFingerDrag, TransformKind::TwoFingerRotate,
                                     TransformKind::TwoFingerVerticalDrag, TransformKind::Pinch, TransformKind::Lift}) {
      TransformGesture& gesture = object.addComponent<TransformGesture>(kind);
      // The kind's enum value is the array index, so the values have to stay within 0 to 4.
      gestures_[static_cast<int>(kind)] = &gesture;
      // Connections are stored in the order of the loop's list, which makes the first one the
      // one-finger drag. The test that disconnects the front connection relies on it.
      connections_.push_back(gesture.onTransformed(
          [this](const TransformGesture& g) { events_.push_back({transformKindName(g.kind()), g.lastStep()}); }));
    }
    press_ = &object.addComponent<PressGesture>();
    release_ = &object.addComponent<ReleaseGesture>();
    connections_.push_back(press_->onPressed([this](const PressGesture& g) {
      events_.push_back({"press", {g.screenPosition(), g.screenPosition()}});
    }));
    connections_.push_back(release_->onReleased([this](const ReleaseGesture& g) {
      events_.push_back({"release", {g.screenPosition(), g.screenPosition()}});
    }));
  }
  // GoogleTest leaves the test body pure virtual. An empty one lets the desktop mapping tests
  // create rigs as plain local objects. The framework calls no SetUp on those, so a rig must be
  // ready once its constructor returns.
  void TestBody() override {}

  // Calls on the input are queued and show up in the gestures at the next step().
  Input& in() { return services_.input; }
  TransformGesture& gesture(TransformKind kind) { return *gestures_[static_cast<int>(kind)]; }
  std::vector<std::string> described(bool withPressPosition = true) const {
    std::vector<std::string> out;
    for (const Event& e : events_) out.push_back(describe(e, withPressPosition));
    return out;
  }
  // Filters by the kind's name, because that is what the handlers stored. Delivery order is kept,
  // so index 0 is the first step of that kind.
  std::vector<Event> only(TransformKind kind) const {
    std::vector<Event> out;
    for (const Event& e : events_)
      if (e.kind == transformKindName(kind)) out.push_back(e);
    return out;
  }

  // Grows over the whole test and is not cleared between steps, so expectations on it cover
  // everything since the start.
  std::vector<Event> events_;
  std::vector<Connection> connections_;
  TransformGesture* gestures_[5] = {};
  PressGesture* press_ = nullptr;
  ReleaseGesture* release_ = nullptr;
};

class GestureTest : public GestureRig {};

// The middle of the 1080 by 1920 test screen, in pixels.
const Vec2 kCentre{540, 960};

// Positive angles turn anticlockwise, as y grows upwards on this screen: (100, 0) turned by 90
// degrees becomes (0, 100).
Vec2 turned(Vec2 v, float degrees) {
  const float a = degrees * std::numbers::pi_v<float> / 180;
  return {v.x * std::cos(a) - v.y * std::sin(a), v.x * std::sin(a) + v.y * std::cos(a)};
}

// Two fingers on either side of the centre, turned by an angle and spread by a factor.
void placeTwo(Input& in, bool down, float degrees = 0, float spread = 1, Vec2 shift = {0, 0}) {
  // Angle, spread and shift are measured from the centre and not from the previous call. The
  // defaults put the fingers at (440, 960) and (640, 960), 200 px apart; a spread of 1.2 makes
  // that 240 px.
  const Vec2 arm = turned({100 * spread, 0}, degrees);
  // The first call of a test has to pass true, since the other branch moves touches 1 and 2 that
  // are already down.
  if (down) {
    in.touchDown(1, kCentre - arm + shift);
    in.touchDown(2, kCentre + arm + shift);
  } else {
    in.touchMove(1, kCentre - arm + shift);
    in.touchMove(2, kCentre + arm + shift);
  }
}

// Each finger goes up where it was last seen, so the release adds no movement of its own. Fingers
// must carry the ids 1 to n; an id that is not down falls back to the origin instead of
// dereferencing null.
void liftAll(Input& in, int fingers) {
  for (int id = 1; id <= fingers; ++id) in.touchUp(id, in.touch(id) ? in.touch(id)->position : Vec2{0});
}

// The complete event list is compared, so an extra step in the landing frame, the still frame or
// the release frame would fail the test.
TEST_F(GestureTest, OneFingerDragReportsScreenDeltas) {
  in().touchDown(1, {100, 100});
  step();
  in().touchMove(1, {110, 105});
  step();
  step();  // a frame without movement reports nothing
  in().touchMove(1, {130, 105});
  step();
  // The finger goes up where the last move left it, so the last frame yields a release without
  // another drag step.
  in().touchUp(1, {130, 105});
  step();
  EXPECT_EQ(described(), (std::vector<std::string>{
                             "press at (100.00, 100.00)",
                             "one-finger drag pos (110.00, 105.00) prev (100.00, 100.00) delta (10.00, 5.00) rot 0.00 scale 1.000",
                             "one-finger drag pos (130.00, 105.00) prev (110.00, 105.00) delta (20.00, 0.00) rot 0.00 scale 1.000",
                             "release at (130.00, 105.00)"}));
}

TEST_F(GestureTest, PinchReportsScaleAboveOneWhenTheFingersSpread) {
  placeTwo(in(), true);
  step();
  placeTwo(in(), false, 0, 1.2f);
  step();
  placeTwo(in(), false, 0, 1.5f);
  step();
  placeTwo(in(), false, 0, 1.2f);
  step();
  const auto pinch = only(TransformKind::Pinch);
  ASSERT_EQ(pinch.size(), 3u);
  // Each scale is relative to the frame before and not to the landing: 1.2 / 1 = 1.2, then 1.5 /
  // 1.2 = 1.25, then 1.2 / 1.5 = 0.8.
  EXPECT_NEAR(pinch[0].step.deltaScale, 1.2f, 1e-5f);
  EXPECT_NEAR(pinch[1].step.deltaScale, 1.25f, 1e-5f);
  EXPECT_NEAR(pinch[2].step.deltaScale, 0.8f, 1e-5f);  // closing again zooms out
  EXPECT_NEAR(pinch[0].step.screenPosition.x, kCentre.x, 1e-3f);
  // Rotation and pinch share the same two fingers, so both report the same point between them.
  EXPECT_EQ(gesture(TransformKind::TwoFingerRotate).screenPosition(), pinch[2].step.screenPosition);
  // A touch count of 0 is the state of a gesture that has not delivered a step yet.
  EXPECT_EQ(gestures_[0]->lastStep().touchCount, 0);   // no one-finger steps meanwhile
  EXPECT_TRUE(only(TransformKind::TwoFingerVerticalDrag).empty());
}

TEST_F(GestureTest, RotationOfNinetyDegreesReportsDeltasSummingToNinety) {
  placeTwo(in(), true);
  step();
  // The first 10 degrees already move each finger about 17 px (2 * 100 * sin 5°), beyond the
  // classification threshold. No frame is held back, hence nine steps for nine moves.
  for (int k = 1; k <= 9; ++k) {
    placeTwo(in(), false, 10.0f * k);
    step();
  }
  const auto rotation = only(TransformKind::TwoFingerRotate);
  ASSERT_EQ(rotation.size(), 9u);
  float sum = 0;
  for (const Event& e : rotation) {
    EXPECT_NEAR(e.step.deltaRotation, 10, 1e-3f);
    EXPECT_FLOAT_EQ(e.step.deltaScale, 1);
    EXPECT_NEAR(glm::length(e.step.screenPosition - kCentre), 0, 1e-3f);  // about the touches' centre
    sum += e.step.deltaRotation;
  }
  EXPECT_NEAR(sum, 90, 1e-3f);
  // The pinch may deliver steps during a rotation, but they must leave the zoom unchanged.
  for (const Event& e : only(TransformKind::Pinch)) EXPECT_NEAR(e.step.deltaScale, 1, 1e-5f);

  // Turning back clockwise gives negative deltas.
  placeTwo(in(), false, 60);
  // The angle given to placeTwo is absolute: going from 90 to 60 degrees is a turn of -30.
  step();
  EXPECT_NEAR(gesture(TransformKind::TwoFingerRotate).deltaRotation(), -30, 1e-3f);
}

TEST_F(GestureTest, TwoFingersMovingUpTogetherTiltAndNeverTurnOrPinch) {
  placeTwo(in(), true);
  step();
  for (int k = 1; k <= 3; ++k) {
    // Both fingers move 15 px the same way, which passes the threshold in the first frame and
    // settles the mode as a tilt.
    placeTwo(in(), false, 0, 1, {0, 15.0f * k});
    step();
  }
  // The shift stays at 45, so the point between the fingers does not move. The tilt still reports
  // this frame as its fourth step, and the mode chosen earlier keeps rotation and pinch out
  // although the fingers now turn and spread.
  placeTwo(in(), false, 20, 1.3f, {0, 45});  // the same fingers turning and spreading later
  step();
  const auto tilt = only(TransformKind::TwoFingerVerticalDrag);
  ASSERT_EQ(tilt.size(), 4u);
  EXPECT_EQ(tilt[0].step.deltaPosition, Vec2(0, 15));
  // The step's position is the midpoint of the fingers, after three moves of 15 px: 960 + 45 =
  // 1005.
  EXPECT_EQ(tilt[2].step.screenPosition, kCentre + Vec2(0, 45));
  EXPECT_TRUE(only(TransformKind::TwoFingerRotate).empty());
  EXPECT_TRUE(only(TransformKind::Pinch).empty());
  EXPECT_EQ(services_.gestures.twoFingerMode(), TwoFingerMode::Tilt);
}

TEST_F(GestureTest, SmallMovementsAreCollectedUntilClassified) {
  placeTwo(in(), true);
  step();
  placeTwo(in(), false, 2);  // each finger moves about 3.5 px: below the 6.4 px threshold at 160 dpi
  step();
  EXPECT_TRUE(only(TransformKind::TwoFingerRotate).empty());
  EXPECT_EQ(services_.gestures.twoFingerMode(), TwoFingerMode::Undecided);
  // Eight degrees from the landing position moves each finger about 14 px, above the threshold.
  // The step must report 8 and not 6, as the earlier 2 degrees were held back and not dropped.
  placeTwo(in(), false, 8);
  step();
  const auto rotation = only(TransformKind::TwoFingerRotate);
  ASSERT_EQ(rotation.size(), 1u);
  EXPECT_NEAR(rotation[0].step.deltaRotation, 8, 1e-3f);  // the whole movement since the fingers landed
}

TEST_F(GestureTest, ThreeFingersLiftAndChangingTheFingerCountDoesNotJump) {
  in().touchDown(1, {400, 500});
  in().touchDown(2, {500, 500});
  in().touchDown(3, {600, 500});
  step();
  // Reading the position while queueing the move is fine, because the move is applied at the next
  // step. The step before has already brought the touches down, so the lookup does not return
  // null.
  for (int id = 1; id <= 3; ++id) in().touchMove(id, in().touch(id)->position + Vec2(0, -30));
  step();
  const auto lift = only(TransformKind::Lift);
  ASSERT_EQ(lift.size(), 1u);
  EXPECT_EQ(lift[0].step.deltaPosition, Vec2(0, -30));
  // The average of the three fingers: (400 + 500 + 600) / 3 = 500, and 500 - 30 = 470.
  EXPECT_EQ(lift[0].step.screenPosition, Vec2(500, 470));

  // Lifting two fingers leaves a one-finger drag that starts where the finger is.
  in().touchUp(2, {500, 470});
  in().touchUp(3, {600, 470});
  // In this frame the finger count drops from three to one and the drag takes the remaining finger
  // at (400, 470) as its start. Measured from the old average at x = 500, the next move would show
  // up as -90 instead of 10.
  step();
  in().touchMove(1, {410, 470});
  step();
  const auto drag = only(TransformKind::OneFingerDrag);
  ASSERT_EQ(drag.size(), 1u);
  EXPECT_EQ(drag[0].step.deltaPosition, Vec2(10, 0));
  // Press and release belong to the whole group of fingers: the first landing gives one press, and
  // no release comes while finger 1 is still down.
  EXPECT_EQ(std::count_if(events_.begin(), events_.end(), [](const Event& e) { return e.kind == "press"; }), 1);
  EXPECT_EQ(std::count_if(events_.begin(), events_.end(), [](const Event& e) { return e.kind == "release"; }), 0);
}

TEST_F(GestureTest, PressOnAPopupButtonGoesToTheButtonAndNotToTheMap) {
  SceneObject& canvas = makeCanvas("TopLevel", 1).sceneObject();
  SceneObject& popup = makeElement(canvas, "Popup", {400, 300});
  popup.addComponent<Image>();
  // The button sits in the popup's upper right, centred at (690, 1060), and reaches 30 px to each
  // side.
  SceneObject& close = makeElement(popup, "Close", {60, 60}, {150, 100});
  close.addComponent<Image>();
  Button& button = close.addComponent<Button>();
  int clicks = 0;
  button.addListener([&] { ++clicks; });

  in().touchDown(1, kCentre + Vec2(150, 100));
  step();
  EXPECT_TRUE(button.pressed());
  // Five pixels keep the finger on the button, so the click must still come.
  in().touchMove(1, kCentre + Vec2(155, 100));  // a finger on the UI does not pan the map
  step();
  in().touchUp(1, kCentre + Vec2(155, 100));
  step();
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(events_.empty());

  // The same press beside the popup is the map's.
  in().touchDown(2, kCentre + Vec2(0, 400));
  // 400 px above the centre is well beyond the popup's half height of 150.
  step();
  EXPECT_EQ(described(), (std::vector<std::string>{"press at (540.00, 1360.00)"}));
}

TEST_F(GestureTest, UnsubscribedAndDisabledGesturesDeliverNothing) {
  connections_.front().disconnect();  // the one-finger drag handler
  // Two ways to silence a gesture are tested side by side: no handler for the drag, a disabled
  // component for the pinch.
  gesture(TransformKind::Pinch).setEnabled(false);
  in().touchDown(1, {100, 100});
  step();
  in().touchMove(1, {150, 100});
  step();
  in().touchDown(2, {300, 100});
  step();
  // The distance grows from 150 to 200 px, which an enabled pinch would report.
  in().touchMove(2, {350, 100});
  step();
  EXPECT_TRUE(only(TransformKind::OneFingerDrag).empty());
  EXPECT_TRUE(only(TransformKind::Pinch).empty());
  // The rotation still gets its step from the same two fingers, so switching off the pinch does
  // not stop the gesture it shares them with.
  EXPECT_EQ(only(TransformKind::TwoFingerRotate).size(), 1u);
}

TEST_F(GestureTest, AFailingHandlerIsLoggedAndTheOthersStillRun) {
  // Joins the recording handler that the rig has already connected to this gesture, so one drag
  // step goes to both.
  Connection failing = gesture(TransformKind::OneFingerDrag).onTransformed([](const TransformGesture&) {
    throw std::runtime_error("handler failed");
  });
  int exceptions = 0;
  // The comparison adds 0 or 1, so other log entries do not count. The callback is declared after
  // the counter it captures and is therefore destroyed before it.
  ScopedLogCallback callback([&](const LogEntry& e) { exceptions += e.type == LogType::Exception; });
  in().touchDown(1, {100, 100});
  step();
  in().touchMove(1, {120, 100});
  step();
  // The exception has to end up in the log and not leave step(), or the test would stop at the
  // step above.
  EXPECT_EQ(exceptions, 1);
  EXPECT_EQ(only(TransformKind::OneFingerDrag).size(), 1u);
}

// ---- Desktop mapping ---------------------------------------------------------------------------

struct Script {
  // Printed with a failed expectation, as all scripts run within one test.
  const char* name;
  // Performs the gesture with fingers; the other function performs it with mouse and keyboard.
  // Both must lead to the same list of steps, which fixes the sizes of the mouse movements.
  std::function<void(GestureRig&)> touches;
  std::function<void(GestureRig&)> desktop;
};

// Steps the engine from the script functions, which are not members of the fixture. A longer dt
// lets time pass within one frame.
void stepRig(GestureRig& rig, double dt = 1.0 / 60) { rig.engine_.step(dt); }

const Script kScripts[] = {
    {"left drag = one finger",
     [](GestureRig& r) {
       r.in().touchDown(1, {200, 300});
       stepRig(r);
       for (int k = 1; k <= 3; ++k) {
         r.in().touchMove(1, Vec2(200, 300) + Vec2(12.0f * k, -7.0f * k));
         stepRig(r);
       }
       // The position of the last move: 200 + 3 * 12 = 236 and 300 - 3 * 7 = 279.
       r.in().touchUp(1, Vec2(236, 279));
       stepRig(r);
     },
     [](GestureRig& r) {
       // The mouse is placed before the button goes down, so that the drag starts at the same
       // point as the finger.
       r.in().mouseMove({200, 300});
       r.in().mouseButton(MouseButton::Left, true);
       stepRig(r);
       for (int k = 1; k <= 3; ++k) {
         r.in().mouseMove(Vec2(200, 300) + Vec2(12.0f * k, -7.0f * k));
         stepRig(r);
       }
       r.in().mouseButton(MouseButton::Left, false);
       stepRig(r);
     }},
    {"right drag = two-finger rotation",
     [](GestureRig& r) {
       placeTwo(r.in(), true);
       stepRig(r);
       for (int k = 1; k <= 9; ++k) {
         placeTwo(r.in(), false, 10.0f * k);
         stepRig(r);
       }
       liftAll(r.in(), 2);
       stepRig(r);
     },
     [](GestureRig& r) {
       r.in().mouseMove(kCentre);
       r.in().mouseButton(MouseButton::Right, true);
       stepRig(r);
       for (int k = 1; k <= 9; ++k) {  // 40 px to the left turn like fingers turning 10 degrees anticlockwise
         // Four pixels stand for one degree, so nine moves of 40 px match the fingers' 90 degrees.
         r.in().mouseMove(kCentre - Vec2(40.0f * k, 0));
         stepRig(r);
       }
       r.in().mouseButton(MouseButton::Right, false);
       stepRig(r);
     }},
    {"shift + right drag = tilt",
     [](GestureRig& r) {
       placeTwo(r.in(), true);
       stepRig(r);
       for (int k = 1; k <= 3; ++k) {
         placeTwo(r.in(), false, 0, 1, {0, -20.0f * k});
         stepRig(r);
       }
       liftAll(r.in(), 2);
       stepRig(r);
     },
     [](GestureRig& r) {
       // The held key is what separates this script from the rotation above. It stays down at the
       // end, which does no harm since each script gets its own rig.
       r.in().key(Key::LeftShift, true);
       r.in().mouseMove(kCentre);
       r.in().mouseButton(MouseButton::Right, true);
       stepRig(r);
       for (int k = 1; k <= 3; ++k) {
         r.in().mouseMove(kCentre + Vec2(0, -20.0f * k));
         stepRig(r);
       }
       r.in().mouseButton(MouseButton::Right, false);
       stepRig(r);
     }},
    {"wheel = pinch",
     [](GestureRig& r) {
       placeTwo(r.in(), true);
       stepRig(r);
       placeTwo(r.in(), false, 0, 1.1f);
       stepRig(r);
       // 1.21 is 1.1 * 1.1, so both frames report a scale of 1.1, as one wheel notch does each
       // time.
       placeTwo(r.in(), false, 0, 1.21f);
       stepRig(r);
       liftAll(r.in(), 2);
       stepRig(r);
     },
     [](GestureRig& r) {
       r.in().mouseMove(kCentre);
       stepRig(r);
       r.in().mouseWheel(1);
       stepRig(r);
       r.in().mouseWheel(1);
       stepRig(r);
       // A wheel has no button to let go, so the closing release comes from time passing, here 0.4
       // s in a single frame.
       stepRig(r, 0.4);  // the wheel rests: the pinch ends
     }},
    {"middle drag = lift",
     [](GestureRig& r) {
       // The fingers land at x = 440, 540 and 640. Their average is the centre, where the mouse of
       // the other function is pressed.
       for (int id = 1; id <= 3; ++id) r.in().touchDown(id, kCentre + Vec2(100.0f * (id - 2), 0));
       stepRig(r);
       for (int k = 1; k <= 2; ++k) {
         for (int id = 1; id <= 3; ++id) r.in().touchMove(id, kCentre + Vec2(100.0f * (id - 2), 25.0f * k));
         stepRig(r);
       }
       liftAll(r.in(), 3);
       stepRig(r);
     },
     [](GestureRig& r) {
       r.in().mouseMove(kCentre);
       r.in().mouseButton(MouseButton::Middle, true);
       stepRig(r);
       for (int k = 1; k <= 2; ++k) {
         r.in().mouseMove(kCentre + Vec2(0, 25.0f * k));
         stepRig(r);
       }
       r.in().mouseButton(MouseButton::Middle, false);
       stepRig(r);
     }},
};

TEST(DesktopMapping, MouseAndKeyboardProduceTheSameGesturesAsTheTouches) {
  for (const Script& script : kScripts) {
    // Fresh rigs for each script, so that held keys, touches and recorded events do not carry over
    // to the next one.
    GestureRig touch, desktop;
    script.touches(touch);
    script.desktop(desktop);
    // A touch gesture is pressed where its first finger lands, the mouse where it is pressed.
    const auto expected = touch.described(false);
    EXPECT_EQ(desktop.described(false), expected) << script.name;
    // A press, at least two steps and a release. Without this check two empty lists would count as
    // equal.
    EXPECT_GE(expected.size(), 4u) << script.name;
    EXPECT_EQ(expected.front(), "press") << script.name;
    EXPECT_EQ(expected.back(), "release") << script.name;
  }
}

TEST(DesktopMapping, MouseGesturesDoNotStartOverUi) {
  GestureRig rig;
  SceneObject& canvas = rig.makeCanvas("TopLevel").sceneObject();
  rig.makeElement(canvas, "Menu", {300, 300}).addComponent<Image>();
  rig.in().mouseMove(kCentre);
  // Wheel and right button are both used over the menu, which covers 150 px to each side of the
  // centre. Neither may start a gesture, and not even a press is recorded.
  rig.in().mouseWheel(1);
  rig.in().mouseButton(MouseButton::Right, true);
  stepRig(rig);
  // Still inside the menu, and far enough to turn the map if the drag had been accepted.
  rig.in().mouseMove(kCentre + Vec2(50, 0));
  stepRig(rig);
  EXPECT_TRUE(rig.events_.empty());
}

}  // namespace
}  // namespace engine::test
