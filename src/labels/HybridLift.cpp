// The hybrid lift's icon task.
#include "labels/HybridLift.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"

namespace skimap {

HybridLift::HybridLift() {
  answer("StartHybridIconAnim", [this] { StartHybridIconAnim(); });
  answer("StopHybridIconAnim", [this] { StopHybridIconAnim(); });
}

void HybridLift::awake() {
  if (Autostart) StartHybridIconAnim();
}

void HybridLift::StartHybridIconAnim() {
  engine::SceneObject* object = iconGO.get();
  myImage = object ? object->getComponent<engine::Image>() : nullptr;
  // A running task is left to run on, as a second start always did; only the new one is kept.
  task_ = startTask(AlternateIcons(), "AlternateIcons");
}

void HybridLift::StopHybridIconAnim() {
  if (task_.empty()) return;
  stopTask(task_);
}

engine::Task HybridLift::AlternateIcons() {
  for (;;) {
    OnOff = !OnOff;
    if (engine::Image* image = myImage.get()) image->setSprite(OnOff ? icon1 : icon2);
    co_await engine::waitSeconds(kIconPeriod);
  }
}

}  // namespace skimap
