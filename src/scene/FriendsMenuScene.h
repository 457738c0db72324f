// The friends menu's part of the map scene: its own screen layer in the lower left corner with
// the menu button, the strip behind the row, the parent of the picture buttons and the two
// scroll buttons, and the picture button template. Everything is handed to the people
// component, which runs the menu.
#pragma once

#include "engine/core/Engine.h"

namespace engine {
class ResourceStore;
}

namespace skimap {

class CreateTerrain;

/// Adds the friends menu to the map scene (after the people: it wires the hub's people
/// component).
void addFriendsMenu(engine::Engine& engine, CreateTerrain& hub, engine::ResourceStore* resources);

}  // namespace skimap
