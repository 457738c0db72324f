// The templates of the lift popup and the cluster popup, built onto the popups' canvas in the
// look of the point-of-interest popup (see scene/PopupParts.h).
#pragma once

namespace engine {
class Canvas;
class ResourceStore;
class SceneObject;
}  // namespace engine

namespace skimap {

class Cluster_Popup;
class CreateTerrain;
class Lift_Popup;

namespace popup_parts {
struct PopupSprites;
}

/// Builds "Lift_Popup": the lift's icon on a badge with its state dot, its name and type line.
Lift_Popup& buildLiftPopup(engine::SceneObject& canvas, CreateTerrain& hub, const popup_parts::PopupSprites& sprites,
                           engine::ResourceStore* resources);
/// Builds "Cluster_Popup": the clipped, paging list of a cluster's points and its entry template.
Cluster_Popup& buildClusterPopup(engine::SceneObject& canvas, CreateTerrain& hub,
                                 const popup_parts::PopupSprites& sprites, engine::ResourceStore* resources);

}  // namespace skimap
