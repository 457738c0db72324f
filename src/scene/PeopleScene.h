// The people's part of the map scene: the item canvas that carries the person plates, and the
// object "FriendAndMeUpdater" with the people component, its plate templates and references.
#pragma once

#include "engine/core/Engine.h"
#include "engine/math/MathTypes.h"

namespace engine {
class ResourceStore;
}

namespace skimap {

class CreateTerrain;

/// Ring colour of the friends' plates and menu buttons.
inline constexpr engine::Color kFriendRingColour = engine::Color::fromBytes(33, 118, 214);

/// Adds the people to the map scene and hands the people component to the hub.
void buildPeopleScene(engine::Engine& engine, CreateTerrain& hub, engine::ResourceStore* resources);

}  // namespace skimap
