// Builds the people's part of the map scene.
#include "scene/PeopleScene.h"

#include "engine/core/SceneObject.h"
#include "engine/resources/ResourceStore.h"
#include "engine/resources/ShapeTextures.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "people/FriendAndMeUpdater.h"
#include "people/PlatePicture.h"
#include "scene/PersonPlateTemplate.h"
#include "terrain/CreateTerrain.h"
#include "scene/UiParts.h"

#include <memory>

namespace skimap {
namespace {

// The plates lie above the label layer and below the map's controls and the loading screen.
constexpr int kItemCanvasSortOrder = 5;
// Height above the terrain at which plates are anchored, world units.
constexpr float kPlateHeight = 0.4f;

// The picture of a person without a usable one: the built-in person placeholder, cut round;
// a plain blue-grey disc where no resources are loaded (tests without a renderer).
std::shared_ptr<const engine::Texture> silhouettePicture(engine::ResourceStore* resources) {
  if (const engine::Texture* person = resources ? resources->findTexture("icons/person") : nullptr)
    return std::make_shared<const engine::Texture>(roundPicture(*person));
  engine::Texture disc = engine::makeDiscTexture("silhouette", 64);
  for (std::size_t i = 0; i < disc.rgba.size(); i += 4) {
    disc.rgba[i] = 120, disc.rgba[i + 1] = 138, disc.rgba[i + 2] = 156;
  }
  disc.markChanged();
  return std::make_shared<const engine::Texture>(std::move(disc));
}

engine::SceneObject& buildItemCanvas(engine::Engine& engine) {
  return ui_parts::screenCanvas(engine, "ItemCanvas", kItemCanvasSortOrder);
}

}  // namespace

void buildPeopleScene(engine::Engine& engine, CreateTerrain& hub, engine::ResourceStore* resources) {
  engine::SceneObject& items = buildItemCanvas(engine);
  engine::SceneObject& object = engine.createObject("FriendAndMeUpdater");
  auto& people = object.addComponent<FriendAndMeUpdater>();
  people.comms = hub.comms;
  people.stringProvider = hub.stringProvider;
  people.terrain = hub;
  people.itemCanvas = items;
  people.plateHeight = kPlateHeight;
  people.silhouette = silhouettePicture(resources);
  people.myLocationPlateTemplate =
      personPlateTemplate({people.userRingColour, true, "MyLocationPlate"}, resources, people.silhouette);
  people.friendPlateTemplate = personPlateTemplate({kFriendRingColour, false, "FriendPlate"}, resources, people.silhouette);
  hub.friendAndMeUpdater = people;
}

}  // namespace skimap
