// The back control of the map scene.
#include "scene/BackControlScene.h"

#include "bridge/AppCommunication.h"
#include "bridge/BackButtonEnable.h"
#include "bridge/UIHandler.h"
#include "engine/core/SceneObject.h"
#include "engine/resources/ResourceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "scene/UiParts.h"

#include <stdexcept>

namespace skimap {
namespace {

/// Side of the control, canvas units: a comfortable finger target, as large as the compass.
constexpr float kBackSide = 56;
/// Distance from the upper and left screen edges, canvas units (the compass's margin).
constexpr float kBackMargin = 16;
/// The arrow's share of the control's side.
constexpr float kArrowShare = 0.6f;
/// The disc: dark and nearly opaque, so that the white arrow reads over snow and sky alike.
constexpr engine::Color kDiscColour{0.09f, 0.15f, 0.22f, 0.85f};

using ui_parts::sprite;

}  // namespace

void addBackControl(engine::Engine& engine, AppCommunication& comms, engine::ResourceStore* resources) {
  engine::SceneObject* canvas = engine.find("MapControlsCanvas");
  if (!canvas) throw std::logic_error("the back control needs the on-map controls canvas \"MapControlsCanvas\"");

  engine::SceneObject& object = canvas->createChild("BackButton");
  auto& rect = object.addComponent<engine::RectTransform>();
  rect.setAnchors({0, 1}, {0, 1});
  rect.setPivot({0.5f, 0.5f});
  rect.setSize({kBackSide, kBackSide});
  rect.setAnchoredPosition({kBackMargin + kBackSide / 2, -kBackMargin - kBackSide / 2});
  auto& disc = object.addComponent<engine::Image>();
  disc.setSprite(sprite(resources, "ui/disc_shadowed"));
  disc.setColor(kDiscColour);
  object.addComponent<engine::Button>().addListener([&object] { object.sendMessage("OnBackClick"); });
  object.addComponent<UIHandler>().comms = comms;
  object.addComponent<BackButtonEnable>();

  engine::SceneObject& arrow = ui_parts::element(object, "Arrow", {kBackSide * kArrowShare, kBackSide * kArrowShare});
  ui_parts::image(arrow, sprite(resources, "icons/button/back"), engine::Color{1, 1, 1, 1});
}

}  // namespace skimap
