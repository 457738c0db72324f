// The lift marker's tap target.
#include "ui/Button_LiftLabel.h"

#include "engine/core/SceneObject.h"
#include "labels/LiftState.h"
#include "labels/VisibilityChecker.h"
#include "ui/WindowMNG.h"

namespace skimap {

// A press passes the stored lift and icon to the window manager, with the state colour read from
// the marker at that moment; the release clears the click flag.
void Button_LiftLabel::onPointerDown(const engine::PointerEvent&) {
  engine::SceneObject* marker = sceneObject().parent();
  if (!marker) return;
  // A marker without a checker counts as visible.
  if (const auto* checker = marker->getComponent<VisibilityChecker>(); checker && !checker->isVisible) return;
  WindowMNG* windows = WindowMNG::Instance;
  if (!windows) return;
  windows->SetWindowClick(true);
  const LiftState* state = marker->getComponent<LiftState>();
  // White stands in when the marker has no LiftState.
  const engine::Color colour = state ? state->GetLiftStateColor() : engine::Color{1, 1, 1, 1};
  windows->OpenLiftPopup(*marker, lift, sprite, colour);
}

void Button_LiftLabel::onPointerUp(const engine::PointerEvent&) { WindowMNG::setWindowClicked(false); }

}  // namespace skimap
