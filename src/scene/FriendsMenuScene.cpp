// The friends menu of the map scene (see the header). Sizes are canvas units.
//
// A picture button: a transparent tap area of kButtonSide with, in this order, a thin white
// rim, the coloured ring disc carrying the raw picture, and the selection ring. The people
// component expects the ring as the third image in hierarchy order and the selection ring as
// the third child. Closed, the buttons rest behind the menu button, whose disc is larger
// than a button's selection ring, so that none of them peeks out.
#include "scene/FriendsMenuScene.h"

#include "engine/core/SceneObject.h"
#include "engine/resources/ResourceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "people/FriendAndMeUpdater.h"
#include "people/FriendButton.h"
#include "people/FriendMenuBG.h"
#include "scene/PeopleScene.h"
#include "scene/UiParts.h"
#include "terrain/CreateTerrain.h"

#include <functional>
#include <stdexcept>

namespace skimap {
namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vec2;
using ui_parts::element;
using ui_parts::image;

// Above the map's labels and plates, below the map's controls and the popups.
constexpr int kMenuLayerSortOrder = 8;
// The menu button: its tap area and its disc (the disc sprite's shadow needs room around it).
constexpr float kMenuSide = 60;
constexpr float kMenuDiscSprite = kMenuSide / 0.75f;
constexpr float kMenuMargin = 16;
constexpr Vec2 kMenuCentre{kMenuMargin + kMenuSide / 2, kMenuMargin + kMenuSide / 2};
constexpr float kIconShare = 0.55f;
// A picture button and its parts.
constexpr float kButtonSide = 48;
constexpr float kRimSide = 48;
constexpr float kRingSide = 44;
constexpr float kPictureSide = 36;
constexpr float kSelectionSide = 58;
// One slot of the row: a button and a seventh of it, as the people component measures it.
constexpr float kSlot = kButtonSide + kButtonSide / 7;
// The scroll buttons: tap area, disc, arrow.
constexpr float kScrollSide = 48;
constexpr float kScrollDiscSprite = 44 / 0.75f;
constexpr float kArrowSide = 36;
// Colours: the dark discs of the map's controls (opaque: the buttons resting behind the menu
// button must not show through), a see-through strip, the white rim.
constexpr Color kDiscColour{0.09f, 0.15f, 0.22f, 1};
constexpr Color kStripColour{0.09f, 0.15f, 0.22f, 0.55f};
constexpr Color kRimColour{1, 1, 1, 0.95f};
constexpr Color kWhite{1, 1, 1, 1};

using ui_parts::sprite;

// An element of the menu layer centred on the menu button's place.
SceneObject& atMenu(SceneObject& parent, const char* name, Vec2 size) {
  SceneObject& object = element(parent, name, size, kMenuCentre);
  object.getComponent<engine::RectTransform>()->setAnchors({0, 0}, {0, 0});
  return object;
}

// A round control: a transparent tap area with a dark disc and a white icon over it (the icon
// is the control's last image, the one the menu greys).
SceneObject& roundControl(SceneObject& parent, const char* name, float side, float discSprite, float iconSide,
                          const engine::Sprite* icon, engine::ResourceStore* resources, std::function<void()> onClick) {
  SceneObject& object = atMenu(parent, name, {side, side});
  engine::Image& tap = image(object, sprite(resources, "ui/transparent"), {1, 1, 1, 0});
  tap.setRaycastTarget(true);
  object.addComponent<engine::Button>().addListener(std::move(onClick));
  image(element(object, "Disc", {discSprite, discSprite}), sprite(resources, "ui/disc_shadowed"), kDiscColour);
  image(element(object, "Icon", {iconSide, iconSide}), icon, kWhite);
  return object;
}

engine::Template pictureButtonTemplate(engine::ResourceStore* resources,
                                       std::shared_ptr<const engine::Texture> silhouette) {
  return [resources, silhouette](engine::Engine& engine, SceneObject* parent) -> SceneObject& {
    SceneObject& object = parent ? parent->createChild("FriendButton") : engine.createObject("FriendButton");
    object.addComponent<engine::RectTransform>().setSize({kButtonSide, kButtonSide});
    engine::Image& tap = image(object, sprite(resources, "ui/transparent"), {1, 1, 1, 0});
    tap.setRaycastTarget(true);
    auto& button = object.addComponent<FriendButton>();
    object.addComponent<engine::Button>().addListener([button = engine::Ref<FriendButton>(button)] {
      if (FriendButton* b = button.get()) b->iWasClicked();
    });
    image(element(object, "Rim", {kRimSide, kRimSide}), sprite(resources, "ui/ring"), kRimColour);
    SceneObject& ring = element(object, "Ring", {kRingSide, kRingSide});
    image(ring, sprite(resources, "ui/disc"), kFriendRingColour);
    auto& picture = element(ring, "Picture", {kPictureSide, kPictureSide}).addComponent<engine::RawImage>();
    picture.setTexture(silhouette);
    picture.setRaycastTarget(false);
    image(element(object, "SelectionRing", {kSelectionSide, kSelectionSide}), sprite(resources, "ui/ring"),
          kFriendRingColour);
    return object;
  };
}

// The strip: a pill behind the menu button, stretching rightwards. Its own units are slots of
// 29, so it is scaled to make 29 of them one slot of the row.
SceneObject& buildStrip(SceneObject& layer, engine::ResourceStore* resources) {
  SceneObject& strip = atMenu(layer, "FriendMenuBG", {29, 29});
  auto* rect = strip.getComponent<engine::RectTransform>();
  rect->setPivot({0, 0.5f});
  const float scale = kSlot / 29;
  rect->setAnchoredPosition({kMenuCentre.x - kSlot / 2, kMenuCentre.y});
  strip.transform().setLocalScale({scale, scale, 1});
  engine::Image& pill = image(strip, sprite(resources, "ui/rounded_rect"), kStripColour);
  pill.setType(engine::ImageType::Sliced);
  pill.setPixelsPerUnit(16.0f / (29.0f / 2));  // the corners' 16 pixels make round ends of the whole height
  pill.setEnabled(false);
  auto& component = strip.addComponent<FriendMenuBG>();
  component.img = pill;
  return strip;
}

}  // namespace

void addFriendsMenu(engine::Engine& engine, CreateTerrain& hub, engine::ResourceStore* resources) {
  FriendAndMeUpdater* people = hub.friendAndMeUpdater.get();
  if (!people) throw std::logic_error("the friends menu needs the people component (buildPeopleScene first)");
  const engine::Ref<FriendAndMeUpdater> owner(*people);

  SceneObject& layer = ui_parts::screenCanvas(engine, "TopLevelItemCanvas", kMenuLayerSortOrder);
  people->topLevelItemCanvas = layer;
  people->GO_FriendMenuBG = buildStrip(layer, resources);
  people->topLevelItemCanvasTransform = atMenu(layer, "FriendButtons", {0, 0});

  const auto scroller = [&](const char* name, const char* icon, void (FriendAndMeUpdater::*page)()) -> SceneObject& {
    SceneObject& object = roundControl(layer, name, kScrollSide, kScrollDiscSprite, kArrowSide,
                                       sprite(resources, icon), resources, [owner, page] {
                                         if (FriendAndMeUpdater* p = owner.get()) (p->*page)();
                                       });
    object.setActive(false);
    return object;
  };
  people->GOscrollerLeft = scroller("ScrollLeft", "icons/button/scroll_left", &FriendAndMeUpdater::Menu_ScrollLeft);
  people->GOscrollerRight = scroller("ScrollRight", "icons/button/scroll_right", &FriendAndMeUpdater::Menu_ScrollRight);

  // Last, so that it lies over the buttons resting behind it.
  people->friendMenu = roundControl(layer, "FriendMenuButton", kMenuSide, kMenuDiscSprite, kMenuSide * kIconShare,
                                    sprite(resources, "icons/button/friends"), resources, [owner] {
                                      if (FriendAndMeUpdater* p = owner.get()) p->FriendMenuClicked();
                                    });
  people->friendButtonTemplate = pictureButtonTemplate(resources, people->silhouette);
}

}  // namespace skimap
