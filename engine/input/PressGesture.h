// The press gesture: a finger (or the mouse) went down on the map, not over a UI element.
// Recognised by the Gestures system when the first map touch of a gesture goes down.
#pragma once

#include "engine/core/Component.h"
#include "engine/input/Signal.h"
#include "engine/math/MathTypes.h"

#include <functional>

namespace engine {

/// A touch down on the map, with subscribers.
class PressGesture final : public Component {
 public:
  /// Handler of a press; reads the position from the gesture.
  using Handler = std::function<void(const PressGesture&)>;

  PressGesture() = default;

  /// Screen position of the last press, pixels.
  Vec2 screenPosition() const { return position_; }
  /// Subscribes a handler; unsubscribed when the connection goes.
  Connection onPressed(Handler handler) { return pressed_.connect(std::move(handler)); }
  /// Number of subscribed handlers.
  std::size_t subscriberCount() const { return pressed_.size(); }
  /// Records a press and calls the handlers (the Gestures system does this).
  void deliver(Vec2 position);

  void onEnable() override;
  void onDisable() override;

 private:
  Vec2 position_{0};
  Signal<const PressGesture&> pressed_;
};

}  // namespace engine
