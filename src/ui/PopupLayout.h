// Small helpers with which the popups lay out their designed parts: every part may be missing
// from a scene, so each helper does nothing (or answers a neutral value) for an empty reference.
// Layout values are canvas units with y upwards: moving a part down by d subtracts d from its
// anchored y.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace skimap::popup_layout {

/// The rectangle of a part, or null.
inline engine::RectTransform* rectOf(const engine::Ref<engine::SceneObject>& object) {
  return object ? engine::RectTransform::of(*object) : nullptr;
}

/// The anchored position of a part as it stands (its designed place when called at creation).
inline engine::Vec3 designedPlace(const engine::Ref<engine::SceneObject>& object) {
  const engine::RectTransform* rect = rectOf(object);
  return rect ? rect->anchoredPosition3D() : engine::Vec3{0};
}

/// Places a part at its designed place moved down by d.
inline void placeBelow(const engine::Ref<engine::SceneObject>& object, engine::Vec3 designed, float d) {
  if (engine::RectTransform* rect = rectOf(object)) rect->setAnchoredPosition3D(designed - engine::Vec3{0, d, 0});
}

/// Activates or deactivates a part.
inline void setActive(const engine::Ref<engine::SceneObject>& object, bool active) {
  if (object) object->setActive(active);
}

/// The first text of a part or its descendants, also an inactive one, or null.
inline engine::Text* textOf(const engine::Ref<engine::SceneObject>& object) {
  return object ? object->getComponentInChildren<engine::Text>(true) : nullptr;
}

/// The image on a part, or null.
inline engine::Image* imageOf(const engine::Ref<engine::SceneObject>& object) {
  return object ? object->getComponent<engine::Image>() : nullptr;
}

}  // namespace skimap::popup_layout
