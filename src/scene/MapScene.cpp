// Builds the map scene: objects, components and their wiring.
#include "scene/MapScene.h"

#include "bridge/AppCommunication.h"
#include "bridge/CommandInjector.h"
#include "bridge/ExceptionHandler.h"
#include "bridge/LocalizedStringProvider.h"
#include "camera/CameraControllerSetup.h"
#include "camera/SlopeAndLiftManager.h"
#include "engine/core/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/math/MathTypes.h"
#include "engine/resources/ResourceStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scene/ARScene.h"
#include "scene/BackControlScene.h"
#include "scene/FriendsMenuScene.h"
#include "scene/LabelLayerScene.h"
#include "scene/LayerMenuScene.h"
#include "scene/NavigationScene.h"
#include "scene/PeopleScene.h"
#include "scene/ReplayScene.h"
#include "scene/PopupScene.h"
#include "terrain/CreateTerrain.h"
#include "scene/UiParts.h"

#include <utility>

namespace skimap {
namespace {

// Drawn above every other canvas of the map, so that nothing shows through while loading.
constexpr int kLoadingScreenSortOrder = 100;
// Font sizes of the loading screen, canvas units.
constexpr int kLoadingFontSize = 40;
constexpr int kAreaNameFontSize = 56;

// A UI element stretched over its parent, less the given margins (left/bottom, right/top).
engine::SceneObject& stretchedElement(engine::SceneObject& parent, const char* name, engine::Vec2 offsetMin = {0, 0},
                                      engine::Vec2 offsetMax = {0, 0}) {
  // The new child's size follows the parent through its anchors. The offsets move its lower left
  // and upper right corners, so a margin on the right or top has to be passed as a negative
  // offsetMax; a positive one pushes the element past its parent.
  engine::SceneObject& object = parent.createChild(name);
  auto& rect = object.addComponent<engine::RectTransform>();
  rect.setAnchors({0, 0}, {1, 1});
  rect.setOffsetMin(offsetMin);
  rect.setOffsetMax(offsetMax);
  return object;
}

// Both anchors share the height centreY, a fraction of the parent's height measured from the
// bottom, so the line spans the parent's width and stays at that height on any screen.
engine::SceneObject& centredText(engine::SceneObject& parent, const char* name, float centreY, int fontSize) {
  engine::SceneObject& object = parent.createChild(name);
  auto& rect = object.addComponent<engine::RectTransform>();
  rect.setAnchors({0, centreY}, {1, centreY});
  // The width is relative to the parent, 80 units less; the height is absolute, since the anchors
  // meet vertically: font size 40 gives a box 120 high, 56 gives 168.
  rect.setSizeDelta({-80, static_cast<float>(fontSize) * 3});
  auto& text = object.addComponent<engine::Text>();
  text.setFontSize(fontSize);
  text.setAlignment(engine::TextAnchor::MiddleCenter);
  text.setColor(engine::Color::fromBytes(255, 255, 255));
  text.setRaycastTarget(false);
  return object;
}

// The loading screen: a dark backdrop with the loading line and the area name.
void buildLoadingScreen(engine::Engine& engine, CreateTerrain& hub) {
  engine::SceneObject& canvasObject = ui_parts::screenCanvas(engine, "LoadingCanvas", kLoadingScreenSortOrder);

  // Both texts are children of the backdrop, so deactivating this one object hides the whole
  // loading screen.
  engine::SceneObject& background = stretchedElement(canvasObject, "LoadingTextBG");
  background.addComponent<engine::Image>().setColor(engine::Color::fromBytes(24, 38, 56));
  hub.loadingTextBG = background;
  hub.loadingText = centredText(background, "LoadingText", 0.5f, kLoadingFontSize);
  // At 0.62 the area name sits above the loading line at 0.5. Both texts are still empty here; the
  // hub gets the objects to work with.
  hub.areaNameText = centredText(background, "AreaNameText", 0.62f, kAreaNameFontSize);
}

}  // namespace

// The bridge and the hub come first because the builders below take them by reference, and some
// read the hub's fields while building: the lift popup takes over hub.comms and
// hub.stringProvider.
void buildMapScene(engine::Engine& engine, const MapSceneOptions& options) {
  engine::SceneObject& bridgeObject = engine.createObject("AppCommunication");
  auto& comms = bridgeObject.addComponent<AppCommunication>();

  // The crash reporter listens before anything else wakes, so that a failure while the map's
  // components are created (a malformed localisation JSON) is reported too.
  engine::SceneObject& crashReporter = engine.createObject("ExceptionHandler");
  crashReporter.addComponent<ExceptionHandler>().comms = comms;

  engine::SceneObject& camera = engine.createObject("Main Camera");
  camera.setTag("MainCamera");
  camera.addComponent<engine::Camera>();

  engine::SceneObject& map = engine.createObject("Map");
  auto& strings = map.addComponent<LocalizedStringProvider>();
  strings.comms = comms;
  auto& hub = map.addComponent<CreateTerrain>();
  hub.comms = comms;
  hub.stringProvider = strings;
  hub.slopeAndLiftManager = map.addComponent<SlopeAndLiftManager>();
  hub.resources = options.resources;
  // Without a store the three line textures stay as the hub initialises them. With one, the hub
  // holds addresses into the store, so the store has to outlive the map.
  if (engine::ResourceStore* store = options.resources) {
    hub.lineTexture = &store->texture("lines/solid");
    hub.dashTexture = &store->texture("lines/dash");
    hub.liftLineEnd = &store->texture("lines/station");
  }

  addCameraController(engine);
  buildLabelLayer(engine, hub, comms, options.resources);
  addNavigation(engine, hub, options.resources);
  addBackControl(engine, comms, options.resources);
  // Has to follow addNavigation: it looks up "MapControlsCanvas" by name and throws
  // std::logic_error if that canvas does not exist yet.
  addLayerMenu(engine, options.resources);
  buildLoadingScreen(engine, hub);
  buildPeopleScene(engine, hub, options.resources);
  addFriendsMenu(engine, hub, options.resources);
  addReplay(engine, hub, options.resources);
  buildPopups(engine, hub, options.resources);
  addAugmentedReality(engine, hub, options.resources);
  if (options.commandInjector) engine.createObject("CommandInjector").addComponent<CommandInjector>();
  // Runs last, so the extension finds the finished scene and a fully wired hub.
  if (options.extend) options.extend(engine, hub);
}

// The options move into the scene's builder, so the caller's copy may go away. The resource store
// is held only by pointer, and the layer menu's button template keeps that pointer for buttons
// created later, so the store must stay alive as long as the scene.
int addMapScene(engine::Engine& engine, MapSceneOptions options) {
  return engine.addScene([options = std::move(options)](engine::Engine& e) { buildMapScene(e, options); });
}

}  // namespace skimap
