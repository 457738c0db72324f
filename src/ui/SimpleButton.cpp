// The on-map button without a look of its own.
#include "ui/SimpleButton.h"

#include "camera/MyCameraController.h"
#include "engine/core/Log.h"

namespace skimap {

// A press disables the map camera if it was enabled. The release asks for it back through
// TryToEnable, wherever the pointer is, and sends the message only while the pointer is still over
// the button.
void SimpleButton::onPointerDown(const engine::PointerEvent&) {
  down = true;
  if (MyCameraController* camera = MyCameraController::Instance; camera && camera->GetEnabled())
    camera->SetEnabled(false);
}

void SimpleButton::onPointerUp(const engine::PointerEvent&) {
  if (MyCameraController* camera = MyCameraController::Instance) camera->TryToEnable();
  down = false;
  engine::SceneObject* target = HitActionTarget.get();
  if (!touched || HitActionName.empty() || !target) return;
  // A result of 0 means nobody answered, which is logged.
  if (target->sendMessage(HitActionName) == 0)
    engine::Log::error("SimpleButton: \"" + target->name() + "\" has no receiver for \"" + HitActionName + "\"");
}

}  // namespace skimap
