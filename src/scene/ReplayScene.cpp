// The trail replay's part of the map scene: the replay component, its progress bar, the
// overlay with the stop control and the grey copy.
//
// Layout of the bar (canvas units, y up), at the bottom of the screen across its width:
//   ReplayBar        a dark rounded panel; slides in from the left, out to the right
//     TimestampStart the oldest point's age, upper left
//     TimestampEnd   the newest point's age, upper right
//     Stripes        the stripe area along the panel's lower part
//       Stripe       the template stripe (inactive), copied once per segment
//       PlayPointer  an orange dot travelling along the stripes
#include "scene/ReplayScene.h"

#include "camera/Compass.h"
#include "engine/core/SceneObject.h"
#include "engine/resources/ResourceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "people/FriendAndMeUpdater.h"
#include "replay/Replay.h"
#include "replay/ReplayBar.h"
#include "scene/PersonPlateTemplate.h"
#include "scene/UiParts.h"
#include "terrain/CreateTerrain.h"

#include <stdexcept>

namespace skimap {
namespace {

using ui_parts::element;
using ui_parts::image;

// Above the plates and the map's controls, below the loading screen.
constexpr int kReplayCanvasSortOrder = 12;
// The bar: margins from the screen's sides and bottom, height, inner padding.
constexpr float kBarMargin = 16;
constexpr float kBarBottom = 24;
constexpr float kBarHeight = 62;
constexpr float kBarPadding = 16;
constexpr float kStripeHeight = 8;
constexpr float kStripeY = 18;
constexpr float kPointerSide = 16;
constexpr int kTimeFontSize = 14;
// The stop control: side, and its gap above the bar.
constexpr float kStopSide = 56;
constexpr float kStopGap = 16;
// Colours: the dark panel of the map's controls, white stripes, the orange of a moving plate.
constexpr engine::Color kPanelColour{0.09f, 0.15f, 0.22f, 0.85f};
constexpr engine::Color kStripeColour{1, 1, 1, 0.9f};
constexpr engine::Color kPointerColour = engine::Color::fromBytes(255, 157, 0);

using ui_parts::sprite;

engine::SceneObject& replayCanvas(engine::Engine& engine) {
  return ui_parts::screenCanvas(engine, "ReplayCanvas", kReplayCanvasSortOrder);
}

engine::Text& barText(engine::SceneObject& bar, const char* name, float anchorX, engine::TextAnchor alignment) {
  engine::SceneObject& object = bar.createChild(name);
  auto& rect = object.addComponent<engine::RectTransform>();
  rect.setAnchors({anchorX, 1}, {anchorX, 1});
  rect.setPivot({anchorX, 1});
  rect.setSize({200, 24});
  rect.setAnchoredPosition({anchorX == 0 ? kBarPadding : -kBarPadding, -6});
  auto& text = object.addComponent<engine::Text>();
  text.setFontSize(kTimeFontSize);
  text.setFontStyle(engine::FontStyle::Bold);
  text.setAlignment(alignment);
  text.setColor({1, 1, 1, 1});
  text.setRaycastTarget(false);
  return text;
}

void buildBar(engine::SceneObject& canvas, Replay& replay, engine::ResourceStore* resources) {
  engine::SceneObject& bar = canvas.createChild("ReplayBar");
  auto& rect = bar.addComponent<engine::RectTransform>();
  rect.setAnchors({0, 0}, {1, 0});
  rect.setPivot({0.5f, 0});
  rect.setOffsetMin({kBarMargin, kBarBottom});
  rect.setOffsetMax({-kBarMargin, kBarBottom + kBarHeight});
  image(bar, sprite(resources, "ui/rounded_rect_shadowed"), kPanelColour).setType(engine::ImageType::Sliced);
  auto& component = bar.addComponent<ReplayBar>();
  component.timestamp_start = barText(bar, "TimestampStart", 0, engine::TextAnchor::MiddleLeft);
  component.timestamp_end = barText(bar, "TimestampEnd", 1, engine::TextAnchor::MiddleRight);

  engine::SceneObject& stripes = bar.createChild("Stripes");
  auto& area = stripes.addComponent<engine::RectTransform>();
  area.setAnchors({0, 0}, {1, 0});
  area.setPivot({0, 0.5f});
  area.setOffsetMin({kBarPadding, kStripeY - kStripeHeight / 2});
  area.setOffsetMax({-kBarPadding, kStripeY + kStripeHeight / 2});
  component.StripeParent = stripes;

  engine::SceneObject& stripe = element(stripes, "Stripe", {kStripeHeight, kStripeHeight});
  auto& stripeRect = *stripe.getComponent<engine::RectTransform>();
  stripeRect.setAnchors({0, 0.5f}, {0, 0.5f});
  stripeRect.setPivot({0, 0.5f});
  stripeRect.setAnchoredPosition({0, 0});
  image(stripe, sprite(resources, "ui/rounded_rect"), kStripeColour).setType(engine::ImageType::Sliced);
  component.Stripe1 = stripe;

  engine::SceneObject& pointer = element(stripes, "PlayPointer", {kPointerSide, kPointerSide});
  auto& pointerRect = *pointer.getComponent<engine::RectTransform>();
  pointerRect.setAnchors({0, 0.5f}, {0, 0.5f});
  pointerRect.setAnchoredPosition({0, 0});
  image(pointer, sprite(resources, "ui/disc_shadowed"), kPointerColour);
  component.PlayPointer = pointer;
  replay.replayBar = component;
}

// A full-screen layer that takes every tap while a replay runs, with the stop control.
void buildOverlay(engine::SceneObject& canvas, Replay& replay, engine::ResourceStore* resources) {
  engine::SceneObject& overlay = canvas.createChild("DisableAll");
  auto& rect = overlay.addComponent<engine::RectTransform>();
  rect.setAnchors({0, 0}, {1, 1});
  rect.setOffsetMin({0, 0});
  rect.setOffsetMax({0, 0});
  image(overlay, nullptr, {0, 0, 0, 0}).setRaycastTarget(true);

  engine::SceneObject& stop = element(overlay, "StopButton", {kStopSide, kStopSide});
  auto& stopRect = *stop.getComponent<engine::RectTransform>();
  stopRect.setAnchors({0.5f, 0}, {0.5f, 0});
  stopRect.setAnchoredPosition({0, kBarBottom + kBarHeight + kStopGap + kStopSide / 2});
  image(stop, sprite(resources, "ui/disc_shadowed"), kPanelColour).setRaycastTarget(true);
  stop.addComponent<engine::Button>().addListener([target = engine::Ref<Replay>(replay)] {
    if (Replay* r = target.get()) r->StopButtonWasClicked();
  });
  image(element(stop, "StopIcon", {kStopSide * 0.5f, kStopSide * 0.5f}), sprite(resources, "icons/button/close"),
        {1, 1, 1, 1});
  overlay.setActive(false);
  replay.disableAllGO = overlay;
}

}  // namespace

void addReplay(engine::Engine& engine, CreateTerrain& hub, engine::ResourceStore* resources) {
  FriendAndMeUpdater* people = hub.friendAndMeUpdater.get();
  if (!people) throw std::logic_error("the replay needs the people component on the map scene");
  auto& replay = people->sceneObject().addComponent<Replay>();
  replay.comms = hub.comms;
  replay.terrain = hub;
  replay.compass = engine.findObjectOfType<Compass>(true);
  replay.grayCopyTemplate = greyPlateCopyTemplate(resources);
  engine::SceneObject& canvas = replayCanvas(engine);
  buildBar(canvas, replay, resources);
  buildOverlay(canvas, replay, resources);
}

}  // namespace skimap
