// The back control's platform check.
#include "bridge/BackButtonEnable.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "bridge/AppCommunication.h"

namespace skimap {

void BackButtonEnable::start() {
  if (runningPlatform(engine()) == engine::Platform::IPhonePlayer) sceneObject().setActive(false);
}

}  // namespace skimap
