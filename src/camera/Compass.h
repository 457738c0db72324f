// The compass control on the map: a compass rose that turns with the view so that its needle
// points north on screen, and that turns the view to face north when tapped (except in the
// augmented-reality mode, where the device's own compass turns the view). The camera
// controller turns it whenever the camera moved; the trail replay hides it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class SceneObject;
}

namespace skimap {

/// The compass control (see the file comment).
class Compass : public engine::Component {
 public:
  /// The compass of the current scene, set when it is created.
  static inline Compass* Instance = nullptr;

  Compass();
  ~Compass() override;

  engine::Ref<engine::SceneObject> cam;        ///< the object whose heading is shown (the camera)
  engine::Ref<engine::SceneObject> camSystem;  ///< the object carrying the camera controller

  /// Turns the control in its plane to the camera's yaw + 90 degrees (upright facing north).
  void UpdateCompass();
  /// A tap on the control (named message "HitAction"): asks camSystem to face north, unless the
  /// augmented-reality mode is on.
  void HitAction();
  /// Shows (scale 1) or hides (scale 0) the control.
  void ShowHide(bool show);

  void awake() override;
  void onDestroy() override;
};

}  // namespace skimap
