// The popups' scene objects: the canvas above the map, the window manager, and the
// point-of-interest popup's template.
//
// The point's type icon sits on a pale disc at the upper left of the card, the name in bold
// beside it and the second line in grey below; round close and details buttons at the upper
// right. Below the header come the preview picture with rounded corners (under the translucent
// play button of a webcam), the blue booking button, and the brand logo at the right with
// "powered by" before it.
#include "scene/PopupScene.h"
#include "scene/LiftAndClusterPopups.h"
#include "scene/PopupParts.h"
#include "scene/UiParts.h"

#include "bridge/ButtonStartWebcamView.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/resources/ResourceStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "terrain/CreateTerrain.h"
#include "ui/Cluster_Popup.h"
#include "ui/Lift_Popup.h"
#include "ui/POI_Popup.h"
#include "ui/PopupActions.h"
#include "ui/SpriteButton.h"
#include "ui/WindowMNG.h"

namespace skimap {
namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vec2;
using namespace popup_parts;

// Above the plates (5) and the map controls (10), below the loading screen (100).
constexpr int kPopupCanvasSortOrder = 20;

constexpr float kCardHeight = 80;

void buildHeader(POI_Popup& popup, SceneObject& bg, const PopupSprites& sprites) {
  SceneObject& badge = hanging(bg, "IconBadge", {44, 44}, {-116, -16});
  ui_parts::image(badge, sprites.disc, kPale);
  SceneObject& icon = ui_parts::element(badge, "Icon", {30, 30});
  ui_parts::image(icon, nullptr, kInk);
  popup.Icon = icon;

  SceneObject& name = hanging(bg, "Name", {150, 28}, {-11, -16});
  engine::Text& nameText = label(name, 17, kInk, true, engine::TextAnchor::MiddleLeft);
  nameText.setHorizontalOverflow(engine::HorizontalOverflow::Wrap);
  nameText.setVerticalOverflow(engine::VerticalOverflow::Overflow);
  nameText.setText("Name");  // as designed: one line, the height that moves nothing
  popup.NameGO = name;

  SceneObject& sub = hanging(bg, "SubName", {150, 18}, {-11, -42});
  engine::Text& subText = label(sub, 13, kGrey, false, engine::TextAnchor::MiddleLeft);
  subText.setHorizontalOverflow(engine::HorizontalOverflow::Wrap);
  subText.setVerticalOverflow(engine::VerticalOverflow::Truncate);
  popup.SubNameGO = sub;

  SceneObject& close = roundButton(bg, "CloseButton", 120, "\u00D7", sprites);
  close.addComponent<ButtonClose>().MyWindow = popup.sceneObject();
  SceneObject& info = roundButton(bg, "InfoButton", 86, "i", sprites);
  auto& details = info.addComponent<ButtonSendInfo>();
  details.receiver = popup.sceneObject();
  details.bookable = false;
  popup.InfoGO = info;
}

void buildBody(POI_Popup& popup, SceneObject& bg, const PopupSprites& sprites) {
  SceneObject& preview = hanging(bg, "PreviewPic", {260, 130}, {0, -66});
  ui_parts::image(preview, nullptr, kWhite);
  popup.PreviewPicGO = preview;

  SceneObject& webcam = hanging(bg, "WebcamStart", {260, 130}, {0, -66});
  auto& shade = sliced(webcam, sprites.roundedRect, Color::fromBytes(20, 30, 44, 110), 1);
  button(webcam, shade, false).colorizeButton = false;
  webcam.addComponent<ButtonStartWebcamView>().receiver = popup.sceneObject();
  SceneObject& play = ui_parts::element(webcam, "Play", {52, 52});
  ui_parts::image(play, sprites.disc, kWhite.withAlpha(0.92f));
  label(stretched(play, "Glyph"), 22, kAccent, true, engine::TextAnchor::MiddleCenter).setText("\u25B6");
  popup.WebcamStartGO = webcam;
  SceneObject& altitude = hanging(bg, "WebcamAltitude", {260, 16}, {0, -198});
  label(altitude, 11, kGrey, false, engine::TextAnchor::MiddleLeft);
  altitude.setActive(false);
  popup.WebcamAltitudeGO = altitude;

  SceneObject& order = hanging(bg, "OrderButton", {260, 24}, {0, -60});
  button(order, sliced(order, sprites.roundedRect, kAccent, 2), false);
  auto& booking = order.addComponent<ButtonSendInfo>();
  booking.receiver = popup.sceneObject();
  booking.bookable = true;
  SceneObject& orderText = stretched(order, "OrderText");
  label(orderText, 13, kWhite, true, engine::TextAnchor::MiddleCenter);
  popup.OrderBtnGO = order;
  popup.OrderBtnTxtGO = orderText;

  SceneObject& logo = hanging(bg, "BrandLogo", {130, 25}, {130, -62}, {1, 1});
  ui_parts::image(logo, nullptr, kWhite);
  SceneObject& powered = logo.createChild("PoweredBy");
  auto& poweredRect = powered.addComponent<engine::RectTransform>();
  poweredRect.setAnchors({0, 0.5f}, {0, 0.5f});
  poweredRect.setPivot({1, 0.5f});
  poweredRect.setSize({120, 16});
  poweredRect.setAnchoredPosition({-8, 0});
  label(powered, 11, kGrey, false, engine::TextAnchor::MiddleRight);
  popup.BrandLogoGO = logo;
  popup.poweredByGO = powered;
}

POI_Popup& buildPoiPopup(SceneObject& canvas, CreateTerrain& hub, const PopupSprites& sprites,
                         engine::ResourceStore* resources) {
  SceneObject& root = popupRoot(canvas, "POI_Popup");
  auto& popup = root.addComponent<POI_Popup>();
  popup.comms = hub.comms;
  popup.stringProvider = hub.stringProvider;
  popup.resources = resources;

  SceneObject& bg = card(root, kCardHeight, sprites);
  popup.BG = bg;
  buildHeader(popup, bg, sprites);
  buildBody(popup, bg, sprites);
  bg.setActive(false);
  return popup;
}

}  // namespace

void buildPopups(engine::Engine& engine, CreateTerrain& hub, engine::ResourceStore* resources) {
  SceneObject& canvasObject = ui_parts::screenCanvas(engine, "PopupCanvas", kPopupCanvasSortOrder);

  const PopupSprites sprites(resources);
  auto& windows = engine.createObject("WindowMNG").addComponent<WindowMNG>();
  windows.poiPopup = buildPoiPopup(canvasObject, hub, sprites, resources);
  windows.liftPopup = buildLiftPopup(canvasObject, hub, sprites, resources);
  windows.clusterPopup = buildClusterPopup(canvasObject, hub, sprites, resources);
}

}  // namespace skimap
