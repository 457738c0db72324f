// The lift popup's template: the lift's type icon on a badge in the lift markers' colour with
// the state dot at its upper right (like the marker), the name in bold beside it with the short
// name in grey, the type line in grey below, and the round close button.
#include "scene/LiftAndClusterPopups.h"

#include "engine/core/SceneObject.h"
#include "engine/resources/ResourceStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "labels/HybridLift.h"
#include "scene/PopupParts.h"
#include "scene/UiParts.h"
#include "terrain/CreateTerrain.h"
#include "ui/Lift_Popup.h"
#include "ui/PopupActions.h"

namespace skimap {

using engine::Color;
using engine::SceneObject;
using namespace popup_parts;

namespace {

constexpr Color kLiftBadge = Color::fromBytes(24, 52, 92);   // as the lift markers' badge
constexpr Color kStateRim = Color::fromBytes(200, 208, 218);  // keeps a white dot (no state) visible
constexpr float kLiftCardHeight = 76;

const engine::Sprite* liftIcon(engine::ResourceStore* resources, const char* type) {
  return resources ? resources->findSprite(std::string("icons/lift/") + type) : nullptr;
}

void buildBadge(Lift_Popup& popup, SceneObject& bg, const PopupSprites& sprites, engine::ResourceStore* resources) {
  SceneObject& badge = hanging(bg, "IconBadge", {44, 44}, {-116, -16});
  ui_parts::image(badge, sprites.disc, kLiftBadge);
  SceneObject& icon = ui_parts::element(badge, "Icon", {28, 28});
  ui_parts::image(icon, nullptr, kWhite);
  // A hybrid lift's icon alternates between its two kinds of carrier, as on its marker.
  auto& alternate = icon.addComponent<HybridLift>();
  alternate.iconGO = icon;
  alternate.icon1 = liftIcon(resources, "CHAIR");
  alternate.icon2 = liftIcon(resources, "GONDOLA");
  popup.Icon = icon;

  SceneObject& rim = ui_parts::element(badge, "StateRim", {17, 17}, {16, 16});
  ui_parts::image(rim, sprites.disc, kStateRim);
  SceneObject& state = ui_parts::element(rim, "State", {13, 13});
  ui_parts::image(state, sprites.disc, kWhite);
  popup.StateGO = state;
}

void buildTexts(Lift_Popup& popup, SceneObject& bg) {
  SceneObject& name = hanging(bg, "LongName", {184, 28}, {4, -16});
  engine::Text& nameText = label(name, 17, kInk, true, engine::TextAnchor::MiddleLeft);
  nameText.setRichText(true);
  nameText.setHorizontalOverflow(engine::HorizontalOverflow::Wrap);
  nameText.setVerticalOverflow(engine::VerticalOverflow::Overflow);
  nameText.setText("Name");  // as designed: one line, the height that moves nothing
  popup.LongNameGO = name;

  SceneObject& type = hanging(bg, "Type", {184, 18}, {4, -46});
  engine::Text& typeText = label(type, 13, kGrey, false, engine::TextAnchor::MiddleLeft);
  typeText.setHorizontalOverflow(engine::HorizontalOverflow::Wrap);
  typeText.setVerticalOverflow(engine::VerticalOverflow::Overflow);
  popup.TypeGO = type;
}

}  // namespace

Lift_Popup& buildLiftPopup(SceneObject& canvas, CreateTerrain& hub, const PopupSprites& sprites,
                           engine::ResourceStore* resources) {
  SceneObject& root = popupRoot(canvas, "Lift_Popup");
  auto& popup = root.addComponent<Lift_Popup>();
  popup.comms = hub.comms;
  popup.stringProvider = hub.stringProvider;

  SceneObject& bg = card(root, kLiftCardHeight, sprites);
  popup.BG = bg;
  buildBadge(popup, bg, sprites, resources);
  buildTexts(popup, bg);
  SceneObject& close = roundButton(bg, "CloseButton", 120, "\u00D7", sprites);
  close.addComponent<ButtonClose>().MyWindow = root;
  bg.setActive(false);
  return popup;
}

}  // namespace skimap
