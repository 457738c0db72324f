// The layer menu of the map scene: a toggle control under the compass and, below it, the menu's
// parent from which the buttons drop down in rows of five, right-aligned with the toggle.
//
// Objects:
//   "MapControlsCanvas"      the on-map controls canvas (see NavigationScene.h)
//     "LayerMenuToggle"      a dark disc with the layers icon; a tap toggles the menu
//     "LayerMenu"            the buttons' parent, scaled so that a row of five fits a phone;
//                            a CanvasGroup (alpha 0, no taps while hidden) and the Menu
//       "MenuItem" x n       from the template: a white disc with a MenuButton; children
//                            "Placeholder" (hidden), "Icon" and "ActiveMark" (a blue ring)
#pragma once

#include "engine/core/Engine.h"

namespace engine {
class ResourceStore;
}

namespace skimap {

/// Adds the layer menu to a map scene whose on-map controls canvas exists.
void addLayerMenu(engine::Engine& engine, engine::ResourceStore* resources);

}  // namespace skimap
