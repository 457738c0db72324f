// The actions of the popup buttons: each answers the "HitAction" of a SpriteButton on the same
// object by sending a named message to the popup that acts.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

namespace skimap {

/// Closes its window ("CloseWindow").
class ButtonClose : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> MyWindow;  ///< the popup, set in the scene
  ButtonClose();
  /// Clears the window-click flag and closes the window.
  void HitAction();
};

/// Hands the popup's point to the host app ("InformMobileApp" with `bookable`).
class ButtonSendInfo : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> receiver;  ///< the popup or list entry, set in the scene
  bool bookable = false;                      ///< booking (true) or details (false)
  ButtonSendInfo();
  /// Sends the report request.
  void HitAction();
};

/// Scrolls the cluster list ("ScrollAction" with `direction`).
class ClusterScrollBtn : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> MyWindow;  ///< the cluster popup, set in the scene
  int direction = 0;                          ///< -1 down, +1 up
  ClusterScrollBtn();
  /// Clears the window-click flag and scrolls.
  void HitAction();
};

}  // namespace skimap
