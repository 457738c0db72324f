// The tap target of a lift marker. It keeps the lift and its type icon for the lift popup,
// which it opens once the popup exists.
#pragma once

#include "engine/core/Component.h"

#include <memory>

namespace engine {
struct Sprite;
}

namespace skimap {

struct Lift;

/// A lift marker's tap target (see the file comment).
class Button_LiftLabel : public engine::Component {
 public:
  std::shared_ptr<const Lift> lift;       ///< the marker's lift
  const engine::Sprite* sprite = nullptr;  ///< its type icon

  /// Keeps the lift and its icon.
  void SetData(std::shared_ptr<const Lift> newLift, const engine::Sprite* icon) {
    lift = std::move(newLift);
    sprite = icon;
  }
};

}  // namespace skimap
