// The augmented-reality test switch.
#include "ar/AR_button.h"

#include "ar/AR_MNG.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/device/Device.h"

namespace skimap {

AR_button::AR_button() {
  // HitAction reaches DoAction through invoke by name, so the text registered for DoAction must
  // match the one used there.
  answer("HitAction", [this] { HitAction(); });
  answer("DoAction", [this] { DoAction(); });
}

void AR_button::awake() {
  const engine::Device* device = engine().system<engine::Device>();
  const bool desktopRun = device && device->isEditor();
  // Without a device the run does not count as desktop, so the switch is hidden then too.
  if (sceneObject().name() == "AR_buttonTR" || !desktopRun) sceneObject().setActive(false);
}

void AR_button::HitAction() { invoke("DoAction", kDelaySeconds); }

void AR_button::DoAction() {
  if (AR_MNG* manager = AR_MNG::Instance) manager->ButtonOnOffPressed();
}

}  // namespace skimap
