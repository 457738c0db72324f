// The press gesture: a finger (or the mouse) went down on the map, not over a UI element.
// Recognised by the Gestures system when the first map touch of a gesture goes down.
#pragma once

#include "engine/input/PointGesture.h"

namespace engine {

/// A touch down on the map, with subscribers.
class PressGesture final : public PointGesture<PressGesture> {
 public:
  /// Name of the event in log lines.
  static constexpr const char* kEventName = "Pressed";

  PressGesture() = default;
  /// Subscribes a handler to presses; unsubscribed when the connection goes.
  Connection onPressed(Handler handler) { return subscribe(std::move(handler)); }
};

}  // namespace engine
