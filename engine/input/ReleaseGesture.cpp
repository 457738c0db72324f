// Release gestures: registration with the recogniser and delivery to the subscribers.
#include "engine/input/ReleaseGesture.h"

#include "engine/input/GestureDelivery.h"

namespace engine {

void ReleaseGesture::deliver(Vec2 position) {
  position_ = position;
  detail::deliverTo(*this, released_, "Released");
}

void ReleaseGesture::onEnable() { detail::recogniser(*this).add(*this); }
void ReleaseGesture::onDisable() {
  if (Gestures* gestures = engine().system<Gestures>()) gestures->remove(*this);
}

}  // namespace engine
