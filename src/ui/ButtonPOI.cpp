// The point-of-interest marker's tap target.
#include "ui/ButtonPOI.h"

#include "engine/core/SceneObject.h"
#include "labels/POILabel.h"
#include "ui/WindowMNG.h"

namespace skimap {

// A press takes the label from the parent object; a missing parent, label or window manager, or a
// hidden label, ends it before the window manager is called. The release clears the click flag
// without any test.
void ButtonPOI::onPointerDown(const engine::PointerEvent&) {
  engine::SceneObject* marker = sceneObject().parent();
  const POILabel* label = marker ? marker->getComponent<POILabel>() : nullptr;
  if (!label || !label->isVisible || !WindowMNG::Instance) return;
  WindowMNG::Instance->SetWindowClick(true);
  WindowMNG::Instance->OpenPoiPopup(*marker, label->GetID(), label->GetType(), label->GetIcon());
}

void ButtonPOI::onPointerUp(const engine::PointerEvent&) { WindowMNG::setWindowClicked(false); }

}  // namespace skimap
