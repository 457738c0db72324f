// Press gestures: registration with the recogniser and delivery to the subscribers.
#include "engine/input/PressGesture.h"

#include "engine/input/GestureDelivery.h"

namespace engine {

void PressGesture::deliver(Vec2 position) {
  position_ = position;
  detail::deliverTo(*this, pressed_, "Pressed");
}

void PressGesture::onEnable() { detail::recogniser(*this).add(*this); }
void PressGesture::onDisable() {
  if (Gestures* gestures = engine().system<Gestures>()) gestures->remove(*this);
}

}  // namespace engine
