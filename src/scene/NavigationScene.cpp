// The navigation part of the map scene.
#include "scene/NavigationScene.h"

#include "camera/Compass.h"
#include "camera/LineVisibilityChecker.h"
#include "camera/MyCameraController.h"
#include "camera/SlopeAndLiftManager.h"
#include "engine/core/SceneObject.h"
#include "engine/resources/ResourceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "terrain/CreateTerrain.h"
#include "scene/UiParts.h"

namespace skimap {
namespace {

/// Above the label canvas, below the loading screen.
constexpr int kMapControlsSortOrder = 10;
/// Side of the compass control, canvas units.
constexpr float kCompassSide = 56;
/// Distance of the compass from the upper and right screen edges, canvas units.
constexpr float kCompassMargin = 16;

engine::SceneObject& addControlsCanvas(engine::Engine& engine) {
  return ui_parts::screenCanvas(engine, "MapControlsCanvas", kMapControlsSortOrder);
}

void addCompass(engine::SceneObject& canvas, engine::ResourceStore* resources) {
  engine::SceneObject& object = canvas.createChild("Compass");
  auto& rect = object.addComponent<engine::RectTransform>();
  rect.setAnchors({1, 1}, {1, 1});
  rect.setPivot({0.5f, 0.5f});
  rect.setSize({kCompassSide, kCompassSide});
  // Pivot in the middle, so that the rose turns about its centre.
  rect.setAnchoredPosition({-kCompassMargin - kCompassSide / 2, -kCompassMargin - kCompassSide / 2});
  auto& image = object.addComponent<engine::Image>();
  if (resources) image.setSprite(resources->findSprite("icons/compass"));
  auto& button = object.addComponent<engine::Button>();
  button.addListener([&object] { object.sendMessage("HitAction"); });

  auto& compass = object.addComponent<Compass>();
  if (engine::SceneObject* camera = canvas.engine().findWithTag("MainCamera")) compass.cam = camera;
  if (auto* controller = canvas.engine().findObjectOfType<MyCameraController>()) {
    compass.camSystem = controller->sceneObject();
  }
}

/// The per-line visibility check sits on the hub's object and fills the hub's redraw list.
void addLineVisibilityChecker(CreateTerrain& hub) {
  auto& checker = hub.sceneObject().addComponent<LineVisibilityChecker>();
  checker.SetLinesNeedingRedraw(&hub.allLinesNeedingRedraw);
  hub.lineVisibilityChecker = checker;
}

}  // namespace

void addNavigation(engine::Engine& engine, CreateTerrain& hub, engine::ResourceStore* resources) {
  if (SlopeAndLiftManager* highlighting = hub.slopeAndLiftManager.get()) highlighting->terrain = hub;
  addLineVisibilityChecker(hub);
  addCompass(addControlsCanvas(engine), resources);
}

}  // namespace skimap
