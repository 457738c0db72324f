// The tap target of a lift marker: a press opens the lift popup through the window manager,
// unless the marker is hidden. It keeps the lift and its type icon for the popup.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

#include <memory>

namespace engine {
struct Sprite;
}

namespace skimap {

struct Lift;

/// A lift marker's tap target (see the file comment).
class Button_LiftLabel : public engine::Component, public engine::PointerDownHandler, public engine::PointerUpHandler {
 public:
  std::shared_ptr<const Lift> lift;       ///< the marker's lift
  const engine::Sprite* sprite = nullptr;  ///< its type icon

  /// Keeps the lift and its icon.
  void SetData(std::shared_ptr<const Lift> newLift, const engine::Sprite* icon) {
    lift = std::move(newLift);
    sprite = icon;
  }
  /// Opens the lift popup when the marker is shown.
  void onPointerDown(const engine::PointerEvent& event) override;
  /// Clears the window-click flag.
  void onPointerUp(const engine::PointerEvent& event) override;
};

}  // namespace skimap
