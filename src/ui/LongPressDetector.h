// Calls its callbacks when a finger stays down on the control for holdTime seconds.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

#include <functional>
#include <vector>

namespace skimap {

/// Long-press control (see the file comment).
class LongPressDetector : public engine::Component,
                          public engine::PointerDownHandler,
                          public engine::PointerUpHandler,
                          public engine::PointerExitHandler {
 public:
  float holdTime = 2;                              ///< seconds a press must last
  std::vector<std::function<void()>> onLongPress;  ///< called when it did

  /// Registers "OnLongPress" for the delayed call.
  LongPressDetector() { answer("OnLongPress", [this] { OnLongPress(); }); }
  void onPointerDown(const engine::PointerEvent&) override { invoke("OnLongPress", holdTime); }
  void onPointerUp(const engine::PointerEvent&) override { cancelInvoke("OnLongPress"); }
  void onPointerExit(const engine::PointerEvent&) override { cancelInvoke("OnLongPress"); }
  /// Calls every callback.
  void OnLongPress() {
    for (const auto& callback : onLongPress) callback();
  }
};

}  // namespace skimap
