// The augmented-reality part of the map scene: the manager, the standpoint camera, the three
// sliders, the compass text line, the test switch and the (switched-off) camera picture.
#pragma once

namespace engine {
class Engine;
class ResourceStore;
}  // namespace engine

namespace skimap {

class CreateTerrain;

/// Builds the augmented-reality objects (after the main camera and the on-map controls canvas).
void addAugmentedReality(engine::Engine& engine, CreateTerrain& hub, engine::ResourceStore* resources);

}  // namespace skimap
