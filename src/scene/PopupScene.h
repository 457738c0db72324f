// The popups' part of the map scene: the window manager and the point-of-interest, lift and
// cluster popups on a canvas of their own above the map's plates and controls.
#pragma once

namespace engine {
class Engine;
class ResourceStore;
}  // namespace engine

namespace skimap {

class CreateTerrain;

/// Builds "PopupCanvas" with the popups "POI_Popup", "Lift_Popup" and "Cluster_Popup" and the
/// window manager "WindowMNG".
void buildPopups(engine::Engine& engine, CreateTerrain& hub, engine::ResourceStore* resources);

}  // namespace skimap
