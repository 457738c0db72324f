// A group alpha and interaction switch for a whole subtree of UI elements (fading panels,
// menus that must not take touches while hidden).
#pragma once

#include "engine/core/Component.h"

namespace engine {

/// Multiplies the alpha of every graphic below it and can switch off their hit tests.
class CanvasGroup final : public Component {
 public:
  CanvasGroup() = default;

  /// Alpha multiplied into every graphic of the subtree (0 to 1).
  float alpha() const { return alpha_; }
  /// Sets the group alpha (clamped to [0, 1]).
  void setAlpha(float alpha) { alpha_ = alpha < 0 ? 0 : (alpha > 1 ? 1 : alpha); }
  /// False: the subtree's graphics are not hit by pointers (the pointer passes through).
  bool blocksRaycasts() const { return blocksRaycasts_; }
  /// Sets whether the subtree's graphics are hit by pointers.
  void setBlocksRaycasts(bool blocks) { blocksRaycasts_ = blocks; }
  /// False: controls of the subtree (buttons) ignore presses.
  bool interactable() const { return interactable_; }
  /// Sets whether controls of the subtree react.
  void setInteractable(bool interactable) { interactable_ = interactable; }
  /// True: groups above this one do not apply to the subtree.
  bool ignoreParentGroups() const { return ignoreParentGroups_; }
  /// Sets whether groups above this one apply.
  void setIgnoreParentGroups(bool ignore) { ignoreParentGroups_ = ignore; }

 private:
  float alpha_ = 1;
  bool blocksRaycasts_ = true;
  bool interactable_ = true;
  bool ignoreParentGroups_ = false;
};

}  // namespace engine
