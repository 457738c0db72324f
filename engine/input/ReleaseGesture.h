// The release gesture: the last finger of a gesture on the map lifted (or the mouse button
// that started it went up, or a wheel zoom ended). Recognised by the Gestures system.
#pragma once

#include "engine/core/Component.h"
#include "engine/input/Signal.h"
#include "engine/math/MathTypes.h"

#include <functional>

namespace engine {

/// The end of a touch on the map, with subscribers.
class ReleaseGesture final : public Component {
 public:
  /// Handler of a release; reads the position from the gesture.
  using Handler = std::function<void(const ReleaseGesture&)>;

  ReleaseGesture() = default;

  /// Screen position where the last finger lifted, pixels.
  Vec2 screenPosition() const { return position_; }
  /// Subscribes a handler; unsubscribed when the connection goes.
  Connection onReleased(Handler handler) { return released_.connect(std::move(handler)); }
  /// Number of subscribed handlers.
  std::size_t subscriberCount() const { return released_.size(); }
  /// Records a release and calls the handlers (the Gestures system does this).
  void deliver(Vec2 position);

  void onEnable() override;
  void onDisable() override;

 private:
  Vec2 position_{0};
  Signal<const ReleaseGesture&> released_;
};

}  // namespace engine
