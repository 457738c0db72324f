// The trail replay's part of the map scene.
#pragma once

namespace engine {
class Engine;
class ResourceStore;
}  // namespace engine

namespace skimap {

class CreateTerrain;

/// Adds the replay to the people object, with its progress bar at the bottom of the screen,
/// the overlay with the stop control and the grey copy template. Needs the people and the
/// navigation parts of the scene.
void addReplay(engine::Engine& engine, CreateTerrain& hub, engine::ResourceStore* resources);

}  // namespace skimap
