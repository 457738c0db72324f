// Transform gestures: registration with the recogniser and delivery to the subscribers.
#include "engine/input/TransformGesture.h"

#include "engine/input/GestureDelivery.h"

namespace engine {

// Gives transform kinds their display names, and ties a gesture to the recogniser while it is
// enabled, which hands it steps to pass on to its handlers.
const char* transformKindName(TransformKind kind) {
  switch (kind) {
    case TransformKind::OneFingerDrag: return "one-finger drag";
    case TransformKind::TwoFingerRotate: return "two-finger rotation";
    case TransformKind::TwoFingerVerticalDrag: return "two-finger vertical drag";
    case TransformKind::Pinch: return "pinch";
    case TransformKind::Lift: return "lift";
  }
  return "unknown";
}

void TransformGesture::deliver(const TransformStep& step) {
  // Stored before the handlers run, because they receive only the gesture and read the step from
  // it.
  step_ = step;
  detail::deliverTo(*this, transformed_, "Transformed");
}

void TransformGesture::onEnable() { detail::recogniser(*this).add(*this); }
void TransformGesture::onDisable() {
  if (Gestures* gestures = engine().system<Gestures>()) gestures->remove(*this);
}

}  // namespace engine
