// The state indicator of a lift marker: a dot the host app colours open, closed or in
// preparation, or nothing at all while no state is known.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/MathTypes.h"

#include <string>

namespace engine {
class SceneObject;
struct Sprite;
}  // namespace engine

namespace skimap {

/// A lift marker's state indicator (see the file comment).
class LiftState : public engine::Component {
 public:
  bool StateOn = false;                        ///< the indicator shows a state
  engine::Ref<engine::SceneObject> myStateGO;  ///< the indicator: an image with a FakeFogElement
  const engine::Sprite* transparentSpr = nullptr;  ///< shown without a state
  const engine::Sprite* origSprite = nullptr;      ///< shown with a state
  std::string currState;                       ///< the last state accepted
  engine::Color color_open{0, 0.5f, 0, 1};     ///< "OPEN"
  engine::Color color_closed{1, 0, 0, 1};      ///< "CLOSED"
  engine::Color color_other{1, 0.5f, 0, 1};    ///< "PREPARING"

  /// Shows the transparent sprite (StateOn is left as it is).
  void HideState();
  /// Shows an accepted state ("OPEN", "CLOSED", "PREPARING", exactly); anything else switches
  /// the indicator off.
  void SetState(const std::string& state);
  /// The colour of the state shown; white without one.
  engine::Color GetLiftStateColor() const;
  /// Switches the indicator off.
  void SwitchStateOff();

 private:
  void showSprite(const engine::Sprite* sprite) const;
};

}  // namespace skimap
