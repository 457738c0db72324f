// Gesture recognition: turns the frame's touches (and, on the desktop, the mouse and keyboard)
// into press, release and transform gestures, delivered to the subscribers of the gesture
// components in frame step 1, after the UI's pointer events and before per-frame updates.
//
// Map touches: a touch that went down over a UI element belongs to the UI until it lifts and
// takes no part here. The other touches are the map's, and the number of them held decides the
// gesture (a change of that number starts the gestures afresh from where the fingers are, so
// nothing jumps when a finger is added or lifted):
//   - press: the first map touch goes down (none was held); release: the last one lifts;
//   - one finger: OneFingerDrag, every frame it moves;
//   - two fingers: either a rotate-and-pinch or a tilt. Until one finger has moved `threshold`
//     pixels from where it went down the movement is only collected; then it is classified
//     once: a tilt when both fingers moved mostly vertically (|dx| <= tiltSlope * |dy|, each by at
//     least half the threshold) in the same direction, otherwise a rotate-and-pinch. The first
//     step carries the whole collected movement (so the steps of a gesture add up to the whole
//     movement), then a step follows every frame a finger moves. A rotate-and-pinch delivers a
//     TwoFingerRotate step and a Pinch step in the same frame (rotation about the touches'
//     centre, scale as the ratio of the fingers' distances); a tilt delivers TwoFingerVerticalDrag
//     steps (the centre's movement). The classification holds until the number of fingers
//     changes, so a tilt never turns the map and a pinch never tilts it;
//   - three or more fingers: Lift, the movement of their centre.
//
// Desktop mapping (mouse not over a UI element when the gesture starts; one mouse gesture at a
// time; each starts with a press and ends with a release like the touches it stands for):
//   - left drag            = one finger (OneFingerDrag with the mouse's movement);
//   - right drag           = two-finger rotation about the point where the button went down:
//                            rotation delta = -dx * mouseDegreesPerPixel (dragging right turns
//                            like fingers turning clockwise), with a Pinch step of scale 1;
//   - shift + right drag   = tilt (TwoFingerVerticalDrag with the mouse's movement); shift is
//                            read when the drag first moves;
//   - wheel                = pinch at the mouse position: scale wheelScalePerNotch ^ notches
//                            (away from the user spreads), with a TwoFingerRotate step of 0;
//                            the press comes with the first notch and the release once the
//                            wheel rests for wheelSessionSeconds, the mouse moves away by more
//                            than 4 pixels or a button goes down;
//   - middle drag          = lift (Lift with the mouse's movement).
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/input/TransformGesture.h"
#include "engine/math/MathTypes.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace engine {

class Input;
class PressGesture;
class ReleaseGesture;
struct Touch;

/// Tuning of the recognition.
struct GestureSettings {
  /// Pixels one finger of two must move before the movement is classified; 0: dpi x 0.04, at
  /// least 4 (about 1 mm).
  float twoFingerThreshold = 0;
  /// Largest |dx| / |dy| of each finger's movement that still counts as a vertical drag.
  float tiltSlope = 0.5f;
  /// Pinch scale of one wheel notch.
  float wheelScalePerNotch = 1.1f;
  /// Seconds of unscaled time without wheel movement that end a wheel pinch.
  float wheelSessionSeconds = 0.35f;
  /// Degrees of rotation per pixel of a right drag.
  float mouseDegreesPerPixel = 0.25f;
};

/// How the two fingers of the current touch gesture are read.
enum class TwoFingerMode { Undecided, RotatePinch, Tilt };

/// The gesture recogniser.
class Gestures final : public EngineSystem {
 public:
  /// A recogniser for the engine.
  explicit Gestures(Engine& engine) : engine_(engine) {}

  /// Frame step 1: recognises the frame's gestures and delivers them (once per frame).
  void beginFrame() override { processFrame(); }
  /// Forgets the current gestures (the scene is going).
  void sceneUnloading() override;
  /// Does this frame's recognition unless done already.
  void processFrame();

  /// The tuning (changes apply from the next frame).
  GestureSettings& settings() { return settings_; }
  /// The two-finger threshold in pixels for the current screen.
  float twoFingerThreshold() const;
  /// How the current two-finger gesture is read.
  TwoFingerMode twoFingerMode() const { return mode_; }
  /// Number of map touches held now.
  int mapTouchCount() const { return static_cast<int>(fingers_.size()); }

  /// Registers a gesture component (the components do this themselves).
  void add(TransformGesture& gesture);
  /// Unregisters a gesture component.
  void remove(TransformGesture& gesture);
  /// Registers a press gesture.
  void add(PressGesture& gesture);
  /// Unregisters a press gesture.
  void remove(PressGesture& gesture);
  /// Registers a release gesture.
  void add(ReleaseGesture& gesture);
  /// Unregisters a release gesture.
  void remove(ReleaseGesture& gesture);

 private:
  struct Finger {
    int id = 0;
    Vec2 start{0};     // where the current gesture's baseline is
    Vec2 last{0};      // position at the previous frame
    Vec2 now{0};
  };
  struct MouseGesture {
    int button = -1;   // MouseButton held, or -1
    Vec2 pressPosition{0};
    bool decided = false;
    bool tilt = false;
  };
  struct WheelGesture {
    bool active = false;
    Vec2 position{0};
    double lastTurn = 0;
  };

  void recogniseTouches(const Input& input);
  void updateFingers(const std::vector<Touch>& touches, bool& pressed, bool& released, Vec2& releasePosition);
  void stepTouches(bool countChanged);
  void stepTwoFingers();
  void recogniseMouse(const Input& input);
  void stepMouseDrag(const Input& input);
  void stepWheel(const Input& input);
  void endWheel(Vec2 position);
  bool overUi(int pointerId) const;

  void emit(TransformKind kind, const TransformStep& step);
  void emitRotatePinch(Vec2 position, Vec2 previous, float rotation, float scale, int touches);
  void emitPress(Vec2 position);
  void emitRelease(Vec2 position);

  Engine& engine_;
  GestureSettings settings_;
  std::vector<Ref<TransformGesture>> transforms_;
  std::vector<Ref<PressGesture>> presses_;
  std::vector<Ref<ReleaseGesture>> releases_;
  std::vector<int> mapTouchIds_;   // touches that went down on the map and have not lifted
  std::vector<Finger> fingers_;    // held map touches, in the order they went down
  TwoFingerMode mode_ = TwoFingerMode::Undecided;
  MouseGesture mouse_;
  WheelGesture wheel_;
  std::int64_t processedFrame_ = -1;
};

}  // namespace engine
