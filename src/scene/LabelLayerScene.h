// The label layer of the map scene: the label canvas, the MarkerManager object and the
// templates of every plate, marker and name label, with the sprites they show.
#pragma once

namespace engine {
class Engine;
class ResourceStore;
}  // namespace engine

namespace skimap {

class AppCommunication;
class CreateTerrain;

/// Builds the label canvas and the label layer and hands the layer to the hub. Without
/// resources the templates show plain rectangles instead of sprites.
void buildLabelLayer(engine::Engine& engine, CreateTerrain& hub, AppCommunication& comms,
                     engine::ResourceStore* resources);

}  // namespace skimap
