// A transform gesture: one of the map's finger movements, recognised by the Gestures system and
// delivered to the handlers subscribed to it. Which movement it recognises is its kind; each
// step reports the screen position (the centre of the touches), the previous screen position,
// the position delta in pixels, the rotation delta in degrees (counter-clockwise on screen is
// positive) and the scale delta as a factor (above 1 when the fingers spread). A kind reports
// only its own part of the movement: a rotation has scale delta 1, a pinch rotation delta 0.
//
// The component lives on a scene object of the scene that wires it; while it is enabled and its
// object active it takes part in recognition. Handlers run in frame step 1, before per-frame
// updates, each contained like a component hook.
#pragma once

#include "engine/core/Component.h"
#include "engine/input/Signal.h"
#include "engine/math/MathTypes.h"

#include <functional>

namespace engine {

/// The finger movements the map uses.
enum class TransformKind {
  OneFingerDrag,          ///< one finger moving (pan)
  TwoFingerRotate,        ///< two fingers turning about their centre
  TwoFingerVerticalDrag,  ///< two fingers moving up or down together (tilt)
  Pinch,                  ///< two fingers spreading or closing
  Lift,                   ///< three fingers moving together (vertical lift)
};

/// Name of a kind ("one-finger drag", ...).
const char* transformKindName(TransformKind kind);

/// One step of a transform gesture.
struct TransformStep {
  Vec2 screenPosition{0};          ///< centre of the touches now, pixels
  Vec2 previousScreenPosition{0};  ///< centre at the previous step
  Vec2 deltaPosition{0};           ///< screenPosition - previousScreenPosition
  float deltaRotation = 0;         ///< degrees, counter-clockwise positive
  float deltaScale = 1;            ///< factor, above 1 when the fingers spread
  int touchCount = 0;              ///< fingers (or emulated fingers) taking part
};

/// A recognised finger movement with subscribers.
class TransformGesture final : public Component {
 public:
  /// Handler of a transform step; reads the step from the gesture.
  using Handler = std::function<void(const TransformGesture&)>;

  /// A gesture of the kind.
  explicit TransformGesture(TransformKind kind = TransformKind::OneFingerDrag) : kind_(kind) {}

  /// The movement it recognises.
  TransformKind kind() const { return kind_; }
  /// Sets the movement it recognises.
  void setKind(TransformKind kind) { kind_ = kind; }

  /// Centre of the touches at the last step, pixels.
  Vec2 screenPosition() const { return step_.screenPosition; }
  /// Centre of the touches at the step before.
  Vec2 previousScreenPosition() const { return step_.previousScreenPosition; }
  /// Movement of the centre in the last step, pixels.
  Vec2 deltaPosition() const { return step_.deltaPosition; }
  /// Rotation in the last step, degrees (counter-clockwise positive).
  float deltaRotation() const { return step_.deltaRotation; }
  /// Scale change in the last step, as a factor.
  float deltaScale() const { return step_.deltaScale; }
  /// The whole last step.
  const TransformStep& lastStep() const { return step_; }

  /// Subscribes a handler to every step; unsubscribed when the connection goes.
  Connection onTransformed(Handler handler) { return transformed_.connect(std::move(handler)); }
  /// Number of subscribed handlers.
  std::size_t subscriberCount() const { return transformed_.size(); }

  /// Records a step and calls the handlers (the Gestures system does this).
  void deliver(const TransformStep& step);

  void onEnable() override;
  void onDisable() override;

 private:
  TransformKind kind_;
  TransformStep step_;
  Signal<const TransformGesture&> transformed_;
};

}  // namespace engine
