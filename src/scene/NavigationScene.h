// The navigation part of the map scene: the highlighting component's reference to the hub, the
// per-line visibility check on the hub's object, and
// the compass control in the upper right corner of its own canvas over the map, wired to the
// main camera (whose heading it shows) and the camera controller (which it turns north).
//
// Objects:
//   "MapControlsCanvas"  screen-space canvas of the on-map controls, above the label layer and
//                        below the loading screen
//     "Compass"          the compass rose: image "icons/compass", a button that sends
//                        "HitAction" to it, the Compass component
#pragma once

#include "engine/core/Engine.h"

namespace engine {
class ResourceStore;
}

namespace skimap {

class CreateTerrain;

/// Adds the navigation objects to a map scene whose camera, camera controller and hub exist.
void addNavigation(engine::Engine& engine, CreateTerrain& hub, engine::ResourceStore* resources);

}  // namespace skimap
