// The popups' scene objects.
//
// The look: a white rounded card with a soft shadow hangs from the top of the screen; the
// point's type icon sits on a pale disc at the upper left, the name in bold beside it and the
// second line in grey below; round close and details buttons at the upper right. Below the
// header come the preview picture with rounded corners (under the translucent play button of a
// webcam), the blue booking button, and the brand logo at the right with "powered by" before it.
// Every part hangs from the card's top edge, so that opening can move it down and the card
// grows downwards.
#include "scene/PopupScene.h"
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
#include "ui/POI_Popup.h"
#include "ui/PopupActions.h"
#include "ui/SpriteButton.h"
#include "ui/WindowElement.h"
#include "ui/WindowMNG.h"

namespace skimap {
namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vec2;

// Above the plates (5) and the map controls (10), below the loading screen (100).
constexpr int kPopupCanvasSortOrder = 20;

constexpr Color kInk = Color::fromBytes(28, 40, 56);
constexpr Color kGrey = Color::fromBytes(104, 116, 130);
constexpr Color kPale = Color::fromBytes(236, 240, 245);
constexpr Color kAccent = Color::fromBytes(33, 118, 214);
constexpr Color kWhite{1, 1, 1, 1};

// Designed layout, canvas units from the card's top centre (y upwards).
constexpr float kCardWidth = 300;
constexpr float kCardHeight = 80;
constexpr float kCardTopMargin = 12;
// The shadowed sprite's shape fills 3/4 of its square: its plate is larger than the card.
constexpr float kShadowMargin = 14;

struct PopupSprites {
  const engine::Sprite* card = nullptr;
  const engine::Sprite* roundedRect = nullptr;
  const engine::Sprite* disc = nullptr;

  explicit PopupSprites(engine::ResourceStore* store)
      : card(store ? store->findSprite("ui/rounded_rect_shadowed") : nullptr),
        roundedRect(store ? store->findSprite("ui/rounded_rect") : nullptr),
        disc(store ? store->findSprite("ui/disc") : nullptr) {}
};

// An element hanging from its parent's top centre: `top` is the offset of its top edge.
SceneObject& hanging(SceneObject& parent, const char* name, Vec2 size, Vec2 top, Vec2 pivot = {0.5f, 1}) {
  SceneObject& object = parent.createChild(name);
  auto& rect = object.addComponent<engine::RectTransform>();
  rect.setAnchors({0.5f, 1}, {0.5f, 1});
  rect.setPivot(pivot);
  rect.setSize(size);
  rect.setAnchoredPosition(top);
  return object;
}

engine::Image& sliced(SceneObject& object, const engine::Sprite* sprite, Color colour, float pixelsPerUnit) {
  engine::Image& img = ui_parts::image(object, sprite, colour);
  if (sprite) {
    img.setType(engine::ImageType::Sliced);
    img.setPixelsPerUnit(pixelsPerUnit);
  }
  return img;
}

engine::Text& label(SceneObject& object, int fontSize, Color colour, bool bold, engine::TextAnchor alignment) {
  auto& text = object.addComponent<engine::Text>();
  text.setFontSize(fontSize);
  text.setColor(colour);
  text.setFontStyle(bold ? engine::FontStyle::Bold : engine::FontStyle::Normal);
  text.setAlignment(alignment);
  text.setRichText(false);
  text.setRaycastTarget(false);
  return text;
}

SceneObject& stretchedText(SceneObject& parent, const char* name) {
  SceneObject& object = parent.createChild(name);
  auto& rect = object.addComponent<engine::RectTransform>();
  rect.setAnchors({0, 0}, {1, 1});
  rect.setOffsetMin({0, 0});
  rect.setOffsetMax({0, 0});
  return object;
}

// A button whose image takes the touches and darkens (and its texts) while pressed.
SpriteButton& button(SceneObject& object, engine::Image& image, bool tintTexts) {
  image.setRaycastTarget(true);
  auto& spriteButton = object.addComponent<SpriteButton>();
  spriteButton.colorizeButton = true;
  const Color c = image.color();
  spriteButton.BtnHLcolor = {c.r * 0.8f, c.g * 0.8f, c.b * 0.8f, c.a};
  spriteButton.includeText = tintTexts;
  return spriteButton;
}

// A round button with a glyph.
SceneObject& roundButton(SceneObject& bg, const char* name, float x, const char* glyph, const PopupSprites& sprites) {
  SceneObject& object = hanging(bg, name, {28, 28}, {x, -12});
  button(object, ui_parts::image(object, sprites.disc, kPale), false);
  label(stretchedText(object, "Glyph"), 16, kInk, true, engine::TextAnchor::MiddleCenter).setText(glyph);
  return object;
}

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
  label(stretchedText(play, "Glyph"), 22, kAccent, true, engine::TextAnchor::MiddleCenter).setText("\u25B6");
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
  SceneObject& orderText = stretchedText(order, "OrderText");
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
  SceneObject& root = hanging(canvas, "POI_Popup", {kCardWidth, 0}, {0, -kCardTopMargin});
  auto& popup = root.addComponent<POI_Popup>();
  popup.comms = hub.comms;
  popup.stringProvider = hub.stringProvider;
  popup.resources = resources;

  SceneObject& bg = hanging(root, "BG", {kCardWidth, kCardHeight}, {0, 0});
  SceneObject& card = bg.createChild("Card");
  auto& cardRect = card.addComponent<engine::RectTransform>();
  cardRect.setAnchors({0, 0}, {1, 1});
  cardRect.setOffsetMin({-kShadowMargin, -kShadowMargin});
  cardRect.setOffsetMax({kShadowMargin, kShadowMargin});
  sliced(card, sprites.card, kWhite, 0.5f).setRaycastTarget(true);
  card.addComponent<WindowElement>();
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
  POI_Popup& popup = buildPoiPopup(canvasObject, hub, sprites, resources);
  auto& windows = engine.createObject("WindowMNG").addComponent<WindowMNG>();
  windows.poiPopup = popup;
}

}  // namespace skimap
