// The release gesture: the last finger of a gesture on the map lifted (or the mouse button
// that started it went up, or a wheel zoom ended). Recognised by the Gestures system.
#pragma once

#include "engine/input/PointGesture.h"

namespace engine {

/// The end of a touch on the map, with subscribers.
class ReleaseGesture final : public PointGesture<ReleaseGesture> {
 public:
  /// Name of the event in log lines.
  static constexpr const char* kEventName = "Released";

  ReleaseGesture() = default;
  /// Subscribes a handler to releases; unsubscribed when the connection goes.
  Connection onReleased(Handler handler) { return subscribe(std::move(handler)); }
};

}  // namespace engine
