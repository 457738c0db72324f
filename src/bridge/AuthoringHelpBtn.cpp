// The authoring aid's platform check and alternation.
#include "bridge/AuthoringHelpBtn.h"

#include "engine/core/Engine.h"
#include "bridge/AppCommunication.h"

namespace skimap {

AuthoringHelpBtn::AuthoringHelpBtn() { answer("HitAction", [this] { HitAction(); }); }

void AuthoringHelpBtn::awake() {
  if (runningPlatform(engine()) != engine::Platform::OSXEditor) sceneObject().setActive(false);
}

void AuthoringHelpBtn::HitAction() {
  const std::string& slope = kSlopes[next_];
  // The index wraps at the array size, so with two slopes it runs 0, 1, 0. It moves on even when
  // slopeAndLiftManager refers to no object, so that hit's slope is skipped.
  next_ = (next_ + 1) % kSlopes.size();
  if (engine::SceneObject* target = slopeAndLiftManager.get()) target->sendMessage("zoomToSlope", slope);
}

}  // namespace skimap
