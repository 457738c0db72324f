// The layer menu of the map scene.
#include "scene/LayerMenuScene.h"

#include "camera/Menu.h"
#include "camera/MenuButton.h"
#include "engine/core/SceneObject.h"
#include "engine/resources/ResourceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "scene/UiParts.h"

#include <stdexcept>

namespace skimap {
namespace {

/// Side of the toggle control, canvas units.
constexpr float kToggleSide = 48;
/// Centre of the toggle from the upper right corner: under the compass.
constexpr engine::Vec2 kToggleCentre{-44, -108};
/// Scale of the menu: the buttons lie 100 menu units apart, 62 canvas units on screen.
constexpr float kMenuScale = 0.62f;
/// Side of a button in menu units.
constexpr float kButtonSide = 84;
/// Share of the button's side taken by its icon.
constexpr float kIconShare = 0.7f;
/// The toggle's disc, as the back control's.
constexpr engine::Color kToggleDisc{0.09f, 0.15f, 0.22f, 0.85f};
/// The buttons' disc: nearly white, so that every rating colour and icon reads on it.
constexpr engine::Color kButtonDisc{0.97f, 0.98f, 1.0f, 0.94f};
/// The ring that marks an active button.
constexpr engine::Color kActiveMark{0.10f, 0.55f, 0.98f, 1.0f};

using ui_parts::sprite;

engine::Template buttonTemplate(engine::ResourceStore* resources) {
  return [resources](engine::Engine& engine, engine::SceneObject* parent) -> engine::SceneObject& {
    engine::SceneObject& object = parent ? parent->createChild("MenuItem") : engine.createObject("MenuItem");
    auto& rect = object.addComponent<engine::RectTransform>();
    rect.setSize({kButtonSide, kButtonSide});
    auto& disc = object.addComponent<engine::Image>();
    disc.setSprite(sprite(resources, "ui/disc_shadowed"));
    disc.setColor(kButtonDisc);
    disc.setRaycastTarget(true);  // the disc takes the press
    object.addComponent<MenuButton>();
    ui_parts::image(ui_parts::element(object, "Placeholder", {kButtonSide, kButtonSide}), nullptr, {1, 1, 1, 0.3f});
    ui_parts::image(ui_parts::element(object, "Icon", {kButtonSide * kIconShare, kButtonSide * kIconShare}), nullptr,
                    {1, 1, 1, 1});
    ui_parts::image(ui_parts::element(object, "ActiveMark", {kButtonSide + 8, kButtonSide + 8}),
                    sprite(resources, "ui/ring"), kActiveMark);
    return object;
  };
}

}  // namespace

void addLayerMenu(engine::Engine& engine, engine::ResourceStore* resources) {
  engine::SceneObject* canvas = engine.find("MapControlsCanvas");
  if (!canvas) throw std::logic_error("the layer menu needs the on-map controls canvas \"MapControlsCanvas\"");

  engine::SceneObject& parent = canvas->createChild("LayerMenu");
  auto& parentRect = parent.addComponent<engine::RectTransform>();
  parentRect.setAnchors({1, 1}, {1, 1});
  parentRect.setAnchoredPosition(kToggleCentre);
  parentRect.setSize({0, 0});
  parent.transform().setLocalScale({kMenuScale, kMenuScale, 1});
  auto& group = parent.addComponent<engine::CanvasGroup>();
  group.setAlpha(0);
  group.setBlocksRaycasts(false);
  auto& menu = parent.addComponent<Menu>();
  menu.rtMenuParent = parentRect;
  menu.preMenuItem = buttonTemplate(resources);
  menu.imgPiste = sprite(resources, "icons/slope");

  // After the menu, so that the toggle lies above the buttons gathered under it.
  engine::SceneObject& toggle = canvas->createChild("LayerMenuToggle");
  auto& rect = toggle.addComponent<engine::RectTransform>();
  rect.setAnchors({1, 1}, {1, 1});
  rect.setSize({kToggleSide, kToggleSide});
  rect.setAnchoredPosition(kToggleCentre);
  auto& disc = toggle.addComponent<engine::Image>();
  disc.setSprite(sprite(resources, "ui/disc_shadowed"));
  disc.setColor(kToggleDisc);
  toggle.addComponent<engine::Button>().addListener([menu = engine::Ref<Menu>(menu)] {
    if (Menu* m = menu.get()) m->ToggleMenu();
  });
  ui_parts::image(ui_parts::element(toggle, "Icon", {kToggleSide * 0.6f, kToggleSide * 0.6f}),
                  sprite(resources, "icons/button/layers"), {1, 1, 1, 1});
}

}  // namespace skimap
