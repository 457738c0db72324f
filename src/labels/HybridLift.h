// The alternating icon of a hybrid lift (chairs and gondolas on one rope): its image shows two
// icons in turn, 0.87 s each.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"

namespace engine {
class Image;
class SceneObject;
struct Sprite;
}  // namespace engine

namespace skimap {

/// A hybrid lift's alternating icon (see the file comment).
class HybridLift : public engine::Component {
 public:
  /// Seconds each icon shows.
  static constexpr float kIconPeriod = 0.87f;

  HybridLift();

  engine::Ref<engine::SceneObject> iconGO;  ///< the object of the image
  const engine::Sprite* icon1 = nullptr;    ///< shown first
  const engine::Sprite* icon2 = nullptr;    ///< shown second
  bool Autostart = false;                   ///< alternate from creation on
  bool OnOff = false;                       ///< icon1 is shown

  /// Starts alternating (a second start replaces the remembered task with a new one).
  void StartHybridIconAnim();
  /// Stops alternating; the image keeps its icon.
  void StopHybridIconAnim();

  void awake() override;

 private:
  engine::Task AlternateIcons();

  engine::Ref<engine::Image> myImage;
  engine::TaskHandle task_;
};

}  // namespace skimap
