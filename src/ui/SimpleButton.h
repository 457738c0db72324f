// An on-map button without a look of its own: while pressed the camera gestures are off, and a
// release over it sends a named message to a target object.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/PointerEvents.h"

#include <string>

namespace skimap {

/// Sends HitActionName to HitActionTarget on a release over the button.
class SimpleButton : public engine::Component,
                     public engine::PointerDownHandler,
                     public engine::PointerUpHandler,
                     public engine::PointerEnterHandler,
                     public engine::PointerExitHandler {
 public:
  bool down = false;                              ///< a pointer is down on the button
  bool touched = false;                           ///< the pointer is over the button
  std::string HitActionName;                      ///< the named message sent on a hit
  engine::Ref<engine::SceneObject> HitActionTarget;  ///< its receiver

  /// True while a pointer is down on the button.
  bool isPressed() const { return down; }
  void onPointerDown(const engine::PointerEvent& event) override;
  void onPointerUp(const engine::PointerEvent& event) override;
  void onPointerEnter(const engine::PointerEvent&) override { touched = true; }
  void onPointerExit(const engine::PointerEvent&) override { touched = false; }
};

}  // namespace skimap
