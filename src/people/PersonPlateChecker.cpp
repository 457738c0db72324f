// The person plate's visibility checker.
#include "people/PersonPlateChecker.h"

#include "engine/core/SceneObject.h"
#include "people/FriendPlate.h"

namespace skimap {

void PersonPlateChecker::SetVisible(bool shouldShow, bool alreadyOffScreen) {
  // Must run first: the shared rule makes every graphic opaque, which would overwrite the drawer
  // look restored below.
  VisibilityChecker::SetVisible(shouldShow, alreadyOffScreen);
  FriendPlate* plate = sceneObject().getComponent<FriendPlate>();
  if (!plate) return;
  // With fastHide set, the ring stays hidden even when shouldShow is true.
  plate->ShowAccuracyRingWithPlate(shouldShow && !fastHide);
  if (!shouldShow || fastHide) return;
  plate->RestoreDrawerContents();
}

}  // namespace skimap
