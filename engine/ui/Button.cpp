// Buttons: press and hover state, and clicks released over the button.
#include "engine/ui/Button.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

// Walks from the button's own object to the root. Disabled groups are skipped, and a group that
// ignores its parents still has its own say before it ends the walk.
bool Button::isInteractable() const {
  if (!interactable_) return false;
  for (const SceneObject* o = &sceneObject(); o; o = o->parent()) {
    const CanvasGroup* group = o->getComponent<CanvasGroup>();
    if (!group || !group->enabled()) continue;
    if (!group->interactable()) return false;
    if (group->ignoreParentGroups()) break;
  }
  return true;
}

void Button::click() {
  if (!isInteractable()) return;
  const auto listeners = listeners_;  // a listener may change the list
  for (const auto& listener : listeners)
    engine().runGuarded("Button.onClick (object \"" + sceneObject().name() + "\")", listener);
}

// A press that begins while the button is blocked never shows as pressed.
void Button::onPointerDown(const PointerEvent&) { pressed_ = isInteractable(); }

void Button::onPointerUp(const PointerEvent&) { pressed_ = false; }

void Button::onPointerClick(const PointerEvent&) { click(); }

void Button::onPointerEnter(const PointerEvent&) { hovered_ = true; }

void Button::onPointerExit(const PointerEvent&) { hovered_ = false; }

// Clears both flags so that a button disabled mid-press does not come back looking held or
// hovered.
void Button::onDisable() {
  pressed_ = false;
  hovered_ = false;
}

}  // namespace engine
