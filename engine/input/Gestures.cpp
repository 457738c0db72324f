// Gesture recognition from the frame's touches, and the desktop mapping of mouse and keyboard.
#include "engine/input/Gestures.h"

#include "engine/input/Input.h"
#include "engine/input/PressGesture.h"
#include "engine/input/ReleaseGesture.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Turns each frame's touches and mouse state into press, release and transform steps and hands
// them to the registered gesture components. processFrame() runs once per frame: the UI first,
// then the touches, then the mouse. Touches are tracked as fingers_, whose set decides the
// gesture, while the mouse keeps one drag or one wheel pinch in mouse_ and wheel_. Both paths end
// in the same emit functions, so a component cannot tell from the call which device moved it.
constexpr float kWheelMoveTolerance = 4;  // pixels the mouse may move during one wheel pinch

// Signed angle in degrees from a to b, counter-clockwise positive (screen y up).
float signedDegrees(Vec2 a, Vec2 b) {
  // The cross product over the dot product gives the angle without normalising: from (1, 0) to (0,
  // 1) is atan2(1, 0), or 90 degrees. The result stays within -180 to 180.
  return glm::degrees(std::atan2(a.x * b.y - a.y * b.x, a.x * b.x + a.y * b.y));
}

// Fingers going from 100 to 150 pixels apart give 1.5. Two fingers on the same point have no
// ratio, so the scale stays 1.
float scaleBetween(Vec2 before, Vec2 after) {
  const float a = glm::length(before);
  return a > 0 ? glm::length(after) / a : 1.0f;
}

// With slope 0.5, a movement of (4, 10) passes since 4 <= 5, and (6, 10) fails.
bool movedVertically(Vec2 d, float minimum, float slope) {
  return std::abs(d.y) >= minimum && std::abs(d.x) <= slope * std::abs(d.y);
}

// A second entry for the same component would deliver each gesture to it twice.
template <class T>
void addUnique(std::vector<Ref<T>>& list, T& item) {
  if (std::none_of(list.begin(), list.end(), [&](const Ref<T>& r) { return r.get() == &item; })) list.emplace_back(item);
}

template <class T>
void removeItem(std::vector<Ref<T>>& list, T& item) {
  // References whose component is gone are dropped along with the item.
  std::erase_if(list, [&](const Ref<T>& r) { return !r || r.get() == &item; });
}

// The live, enabled members of a list, copied so that handlers may change the list.
template <class T>
std::vector<T*> liveMembers(const std::vector<Ref<T>>& list) {
  std::vector<T*> out;
  for (const auto& r : list)
    if (T* t = r.get(); t && t->isActiveAndEnabled()) out.push_back(t);
  return out;
}

}  // namespace

void Gestures::add(TransformGesture& gesture) { addUnique(transforms_, gesture); }
void Gestures::remove(TransformGesture& gesture) { removeItem(transforms_, gesture); }
void Gestures::add(PressGesture& gesture) { addUnique(presses_, gesture); }
void Gestures::remove(PressGesture& gesture) { removeItem(presses_, gesture); }
void Gestures::add(ReleaseGesture& gesture) { addUnique(releases_, gesture); }
void Gestures::remove(ReleaseGesture& gesture) { removeItem(releases_, gesture); }

float Gestures::twoFingerThreshold() const {
  if (settings_.twoFingerThreshold > 0) return settings_.twoFingerThreshold;
  // At 160 dpi this is 6.4 pixels; at 96 dpi the product is 3.84, so the floor of 4 applies.
  return std::max(4.0f, engine_.screen().dpi * 0.04f);
}

void Gestures::sceneUnloading() {
  // No release is sent. A finger still down afterwards is ignored until it lifts, because
  // updateFingers() takes on only touches that have just begun. The registered components stay.
  mapTouchIds_.clear();
  fingers_.clear();
  mode_ = TwoFingerMode::Undecided;
  mouse_ = {};
  wheel_ = {};
}

void Gestures::processFrame() {
  const std::int64_t frame = engine_.time().frameCount;
  if (processedFrame_ == frame) return;
  // Marked before the work starts, so a call made from a handler during this frame returns at
  // once.
  processedFrame_ = frame;
  // The UI goes first: it applies the frame's input and claims the pointers that hit it.
  if (UiSystem* ui = engine_.system<UiSystem>()) ui->processFrame();
  Input* input = engine_.system<Input>();
  if (!input) return;
  // Without a UiSystem nothing has applied the frame's input yet.
  input->applyPending();
  recogniseTouches(*input);
  recogniseMouse(*input);
}

bool Gestures::overUi(int pointerId) const {
  const UiSystem* ui = engine_.system<UiSystem>();
  // The mouse is judged by where it is now, a touch by whether the UI has claimed it. Without a
  // UiSystem, nothing is over the UI.
  return ui && (pointerId == kMousePointerId ? ui->pointerOverUi(pointerId) : ui->pointerOwnedByUi(pointerId));
}

// ---- Touches -----------------------------------------------------------------------------------

void Gestures::recogniseTouches(const Input& input) {
  bool pressed = false, released = false;
  Vec2 releasePosition{0};
  const std::size_t before = fingers_.size();
  // Ids are compared, not just counts: one finger lifting as another lands leaves two held, yet
  // the old baseline no longer fits.
  const std::vector<int> idsBefore = [&] {
    std::vector<int> ids;
    for (const Finger& f : fingers_) ids.push_back(f.id);
    return ids;
  }();
  updateFingers(input.touches(), pressed, released, releasePosition);
  std::vector<int> idsNow;
  for (const Finger& f : fingers_) idsNow.push_back(f.id);
  // Several fingers landing in the same frame still give a single press, at the first one.
  if (pressed && before == 0) {
    const Finger& first = fingers_.front();
    emitPress(first.now);
  }
  stepTouches(idsNow != idsBefore);
  // Movement in the frame of the last lift gives no drag step; its end position reaches
  // subscribers through the release.
  if (released && fingers_.empty()) emitRelease(releasePosition);
}

void Gestures::updateFingers(const std::vector<Touch>& touches, bool& pressed, bool& released, Vec2& releasePosition) {
  for (const Touch& t : touches) {
    const bool known = std::find(mapTouchIds_.begin(), mapTouchIds_.end(), t.id) != mapTouchIds_.end();
    // The UI is asked only when a touch begins. One refused here stays unknown and is skipped
    // below until it lifts, and a map finger that later slides over the UI remains a map finger.
    if (t.phase == PointerPhase::Began && !known && !overUi(t.id)) {
      mapTouchIds_.push_back(t.id);
      fingers_.push_back({t.id, t.position, t.position, t.position});
      pressed = true;
      continue;
    }
    if (!known) continue;
    const auto finger = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == t.id; });
    if (finger == fingers_.end()) continue;
    if (t.lifted()) {
      releasePosition = t.position;
      released = true;
      fingers_.erase(finger);
      std::erase(mapTouchIds_, t.id);
    } else {
      finger->now = t.position;
    }
  }
  // Touches the input no longer reports are gone without a release of their own.
  std::erase_if(fingers_, [&](const Finger& f) {
    return std::none_of(touches.begin(), touches.end(), [&](const Touch& t) { return t.id == f.id; });
  });
  // Keeps the ids in step with fingers_ after touches have vanished.
  std::erase_if(mapTouchIds_, [&](int id) {
    return std::none_of(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == id; });
  });
}

void Gestures::stepTouches(bool countChanged) {
  if (countChanged) {
    // A new set of fingers: start afresh from where they are.
    for (Finger& f : fingers_) f.start = f.last = f.now;
    // The next two-finger movement is classified anew, and this frame delivers no step.
    mode_ = TwoFingerMode::Undecided;
    return;
  }
  const bool moved = std::any_of(fingers_.begin(), fingers_.end(), [](const Finger& f) { return f.now != f.last; });
  if (fingers_.size() == 1 && moved) {
    const Finger& f = fingers_.front();
    emit(TransformKind::OneFingerDrag, {f.now, f.last, f.now - f.last, 0, 1, 1});
  } else if (fingers_.size() == 2) {
    stepTwoFingers();
  } else if (fingers_.size() >= 3 && moved) {
    Vec2 now{0}, last{0};
    for (const Finger& f : fingers_) now += f.now, last += f.last;
    // The centre is the mean of all fingers: if one of three moves 9 pixels, the centre moves 3.
    const float n = static_cast<float>(fingers_.size());
    emit(TransformKind::Lift, {now / n, last / n, (now - last) / n, 0, 1, static_cast<int>(fingers_.size())});
  }
  // Done after the steps, which need the old positions. start is left alone, so movement still
  // being collected is not lost.
  for (Finger& f : fingers_) f.last = f.now;
}

void Gestures::stepTwoFingers() {
  const Finger& a = fingers_[0];
  const Finger& b = fingers_[1];
  if (a.now == a.last && b.now == b.last) return;
  Vec2 fromA = a.last, fromB = b.last;
  if (mode_ == TwoFingerMode::Undecided) {
    const Vec2 da = a.now - a.start, db = b.now - b.start;
    const float threshold = twoFingerThreshold();
    // Either finger reaching the threshold is enough; until then the mode stays Undecided and
    // nothing is delivered.
    if (std::max(glm::length(da), glm::length(db)) < threshold) return;
    const float slope = settings_.tiltSlope;
    const bool together = (da.y > 0) == (db.y > 0);
    // With threshold 10 and slope 0.5, movements of (2, 12) and (1, 6) make a tilt: both rise at
    // least 5, and 2 <= 6 and 1 <= 3. Were the second (1, -6), it would be a rotate-and-pinch.
    const bool tilt = together && movedVertically(da, threshold * 0.5f, slope) && movedVertically(db, threshold * 0.5f, slope);
    mode_ = tilt ? TwoFingerMode::Tilt : TwoFingerMode::RotatePinch;
    fromA = a.start;  // the first step carries the whole movement since the fingers went down
    fromB = b.start;
  }
  const Vec2 centre = (a.now + b.now) * 0.5f;
  const Vec2 previous = (fromA + fromB) * 0.5f;
  if (mode_ == TwoFingerMode::Tilt) {
    emit(TransformKind::TwoFingerVerticalDrag, {centre, previous, centre - previous, 0, 1, 2});
  } else {
    // Rotation and scale come from the vector between the fingers, so movement they share cancels
    // out. fingers_ keeps its order, so the vector does not flip between frames.
    emitRotatePinch(centre, previous, signedDegrees(fromB - fromA, b.now - a.now),
                    scaleBetween(fromB - fromA, b.now - a.now), 2);
  }
}

// ---- Mouse and keyboard ------------------------------------------------------------------------

void Gestures::recogniseMouse(const Input& input) {
  const MouseState& mouse = input.mouse();
  if (!mouse.present) return;
  // The drag goes first, so that stepWheel() sees a button pressed in this frame and leaves the
  // wheel alone.
  stepMouseDrag(input);
  stepWheel(input);
}

void Gestures::stepMouseDrag(const Input& input) {
  const MouseState& mouse = input.mouse();
  if (mouse_.button < 0) {
    for (const MouseButton button : {MouseButton::Left, MouseButton::Right, MouseButton::Middle}) {
      if (!mouse.wentDown[static_cast<std::size_t>(button)] || overUi(kMousePointerId)) continue;
      // The wheel pinch must send its release before the drag sends its press.
      if (wheel_.active) endWheel(mouse.position);
      mouse_ = {static_cast<int>(button), mouse.position, false, false};
      emitPress(mouse.position);
      return;  // a gesture moves from the next frame on, as a touch does
    }
    return;
  }
  const auto held = static_cast<std::size_t>(mouse_.button);
  const auto button = static_cast<MouseButton>(mouse_.button);
  if (mouse.delta != Vec2{0}) {
    const Vec2 previous = mouse.position - mouse.delta;
    if (button == MouseButton::Left) {
      emit(TransformKind::OneFingerDrag, {mouse.position, previous, mouse.delta, 0, 1, 1});
    } else if (button == MouseButton::Middle) {
      emit(TransformKind::Lift, {mouse.position, previous, mouse.delta, 0, 1, 3});
    } else {
      if (!mouse_.decided) {
        // Read once, so pressing or letting go of shift during the drag does not switch between
        // tilt and rotation.
        mouse_.decided = true;
        mouse_.tilt = input.shiftHeld();
      }
      if (mouse_.tilt) {
        emit(TransformKind::TwoFingerVerticalDrag, {mouse.position, previous, mouse.delta, 0, 1, 2});
      } else {
        const Vec2 pivot = mouse_.pressPosition;
        // Dragging 40 pixels right at 0.25 degrees per pixel gives -10 degrees, which is
        // clockwise. Position and previous are both the pivot, so the centre does not move.
        emitRotatePinch(pivot, pivot, -mouse.delta.x * settings_.mouseDegreesPerPixel, 1, 2);
      }
    }
  }
  // Checked after the movement, so the last stretch of the drag is delivered before the release.
  if (!mouse.held[held]) {
    mouse_ = {};
    emitRelease(mouse.position);
  }
}

void Gestures::stepWheel(const Input& input) {
  const MouseState& mouse = input.mouse();
  const double now = engine_.time().unscaledTime;
  if (wheel_.active) {
    // A notch in this very frame keeps the pinch going even when the pause has been long enough.
    const bool rested = now - wheel_.lastTurn >= settings_.wheelSessionSeconds && mouse.wheel == 0;
    // Measured from the first notch, as the position is not updated, so slow drifting adds up.
    const bool movedAway = glm::length(mouse.position - wheel_.position) > kWheelMoveTolerance;
    if (rested || movedAway || mouse_.button >= 0) endWheel(mouse.position);
  }
  if (mouse.wheel == 0 || mouse_.button >= 0) return;
  // A pinch ended just above by mouse movement can be followed at once by a new one here, when the
  // wheel also turned in this frame.
  if (!wheel_.active) {
    if (overUi(kMousePointerId)) return;
    wheel_ = {true, mouse.position, now};
    emitPress(mouse.position);
  }
  wheel_.lastTurn = now;
  // At 1.1 per notch, two notches give 1.21 and one notch back gives about 0.91.
  emitRotatePinch(mouse.position, mouse.position, 0, std::pow(settings_.wheelScalePerNotch, mouse.wheel), 2);
}

void Gestures::endWheel(Vec2 position) {
  // Cleared first, so the pinch is already over when the release handlers run.
  wheel_ = {};
  emitRelease(position);
}

// ---- Delivery ----------------------------------------------------------------------------------

void Gestures::emit(TransformKind kind, const TransformStep& step) {
  for (TransformGesture* gesture : liveMembers(transforms_))
    if (gesture->kind() == kind) gesture->deliver(step);
}

void Gestures::emitRotatePinch(Vec2 position, Vec2 previous, float rotation, float scale, int touches) {
  // Each step carries the neutral value for the other's part: scale 1 with the rotation, rotation
  // 0 with the pinch. All rotation components are served before the pinch ones.
  emit(TransformKind::TwoFingerRotate, {position, previous, position - previous, rotation, 1, touches});
  emit(TransformKind::Pinch, {position, previous, position - previous, 0, scale, touches});
}

void Gestures::emitPress(Vec2 position) {
  for (PressGesture* gesture : liveMembers(presses_)) gesture->deliver(position);
}

void Gestures::emitRelease(Vec2 position) {
  for (ReleaseGesture* gesture : liveMembers(releases_)) gesture->deliver(position);
}

}  // namespace engine
