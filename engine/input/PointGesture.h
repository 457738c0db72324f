// What press and release gestures share: a gesture reported as one screen point to its
// subscribers. PressGesture and ReleaseGesture derive from it with their own handler type.
#pragma once

#include "engine/core/Component.h"
#include "engine/input/GestureDelivery.h"
#include "engine/input/Signal.h"
#include "engine/math/MathTypes.h"

#include <functional>

namespace engine {

/// A gesture reported as a screen point; Self is the concrete gesture class.
template <class Self>
class PointGesture : public Component {
 public:
  /// Handler of the gesture; reads the position from it.
  using Handler = std::function<void(const Self&)>;

  /// Screen position of the last report, pixels.
  Vec2 screenPosition() const { return position_; }
  /// Number of subscribed handlers.
  std::size_t subscriberCount() const { return signal_.size(); }
  /// Records the position and calls the handlers (the Gestures system does this).
  void deliver(Vec2 position) {
    position_ = position;
    detail::deliverTo(self(), signal_, Self::kEventName);
  }

  void onEnable() override { detail::recogniser(*this).add(self()); }
  void onDisable() override {
    if (Gestures* gestures = engine().template system<Gestures>()) gestures->remove(self());
  }

 protected:
  PointGesture() = default;
  /// Subscribes a handler; unsubscribed when the connection goes.
  Connection subscribe(Handler handler) { return signal_.connect(std::move(handler)); }

 private:
  Self& self() { return static_cast<Self&>(*this); }

  Vec2 position_{0};
  Signal<const Self&> signal_;
};

}  // namespace engine
