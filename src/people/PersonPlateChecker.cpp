// The person plate's visibility checker.
#include "people/PersonPlateChecker.h"

#include "engine/core/SceneObject.h"
#include "people/FriendPlate.h"

namespace skimap {

void PersonPlateChecker::SetVisible(bool shouldShow, bool alreadyOffScreen) {
  VisibilityChecker::SetVisible(shouldShow, alreadyOffScreen);
  if (!shouldShow || fastHide) return;
  if (FriendPlate* plate = sceneObject().getComponent<FriendPlate>()) plate->RestoreDrawerContents();
}

}  // namespace skimap
