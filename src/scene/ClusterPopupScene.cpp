// The cluster popup's template: a card with the round close button at the upper right and the
// list of entries in a clipping mask below. Each entry has the type icon on a pale disc (first
// entry of a group), the name in bold with the second line in grey, and off Android the round
// details button at the right; a column of dots runs down from a group's icon beside the rest
// of the group. A list that pages shows a pale chevron button above and below it and white
// covers over the clipped edges.
#include "scene/LiftAndClusterPopups.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/resources/ResourceStore.h"
#include "engine/resources/Sprite.h"
#include "engine/resources/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "scene/PopupParts.h"
#include "scene/UiParts.h"
#include "terrain/CreateTerrain.h"
#include "ui/Cluster_Popup.h"
#include "ui/POIClusterItem.h"
#include "ui/PopupActions.h"
#include "ui/SpriteButton.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

namespace skimap {

using engine::Color;
using engine::SceneObject;
using engine::Vec2;
using namespace popup_parts;

namespace {

// The card as designed: one entry below the list's top margin (the list adds its own margin below).
constexpr float kListPadding = 10;
constexpr float kEntryHeight = 30;
constexpr float kClusterCardHeight = kListPadding + kEntryHeight;
// The list's width inside the card, and the columns of an entry (x of centres, canvas units).
constexpr float kListWidth = kCardWidth - 12;
constexpr float kIconX = -120;
constexpr float kNameX = -13;
constexpr float kNameWidth = 166;
constexpr float kInfoX = 88;
// Spacing of the entries: before the head of a group, before another member of it. They fit
// the 30-unit icon disc and the name's line.
constexpr float kGroupDistance = 34;
constexpr float kMemberDistance = 26;
// The dotted line: dots every 5 units, drawn at half the height of its rectangle (the layout
// doubles the rectangle's height for the span it covers).
constexpr float kDotPitch = 5;
constexpr int kDots = 80;  // 400 units: the span of 15 members
constexpr float kDottedLineDesignedHeight = 5;
constexpr float kCoverHeight = 22;

// An element at its parent's bottom centre: `bottom` is the offset of its bottom edge.
SceneObject& standing(SceneObject& parent, const char* name, Vec2 size, Vec2 bottom) {
  SceneObject& object = parent.createChild(name);
  auto& rect = object.addComponent<engine::RectTransform>();
  rect.setAnchors({0.5f, 0}, {0.5f, 0});
  rect.setPivot({0.5f, 0});
  rect.setSize(size);
  rect.setAnchoredPosition(bottom);
  return object;
}

SceneObject& dottedLine(SceneObject& entry, const PopupSprites& sprites) {
  SceneObject& line = hanging(entry, "DottedLine", {4, kDottedLineDesignedHeight}, {kIconX, -kEntryHeight - 2});
  line.transform().setLocalScale({1, 0.5f, 1});
  line.addComponent<engine::RectMask>();
  for (int i = 0; i < kDots; ++i) {
    SceneObject& dot = hanging(line, "Dot", {3, 6}, {0, -2 * kDotPitch * static_cast<float>(i)});
    ui_parts::image(dot, sprites.disc, kGrey.withAlpha(0.7f));
  }
  line.setActive(false);
  return line;
}

// The entry template: a POIClusterItem with its parts, hanging at the top of the list.
SceneObject& entryTemplate(engine::Engine& engine, SceneObject* parent, const PopupSprites& sprites,
                           engine::ResourceStore* resources) {
  SceneObject& entry = engine.createObject("ClusterEntry", parent);
  auto& rect = entry.addComponent<engine::RectTransform>();
  rect.setAnchors({0.5f, 1}, {0.5f, 1});
  rect.setPivot({0.5f, 1});
  rect.setSize({kListWidth, kEntryHeight});
  rect.setAnchoredPosition({0, -kListPadding});
  auto& item = entry.addComponent<POIClusterItem>();

  SceneObject& badge = hanging(entry, "IconBadge", {kEntryHeight, kEntryHeight}, {kIconX, 0});
  ui_parts::image(badge, sprites.disc, kPale);
  item.BGGO = badge;
  SceneObject& icon = hanging(entry, "Icon", {20, 20}, {kIconX, -5});
  ui_parts::image(icon, nullptr, kInk);
  item.IconGO = icon;
  item.dottedLineGO = dottedLine(entry, sprites);

  SceneObject& name = hanging(entry, "Name", {kNameWidth, 18}, {kNameX, -3});
  engine::Text& nameText = label(name, 14, kInk, true, engine::TextAnchor::MiddleLeft);
  nameText.setHorizontalOverflow(engine::HorizontalOverflow::Wrap);
  nameText.setVerticalOverflow(engine::VerticalOverflow::Overflow);
  nameText.setText("Name");  // as designed: one line, the height that moves nothing
  item.NameGO = name;
  SceneObject& nameless = hanging(entry, "NamelessIcon", {16, 16}, {kNameX - kNameWidth / 2 + 8, -4});
  ui_parts::image(nameless, nullptr, kGrey);
  nameless.setActive(false);
  item.NamelessIconGO = nameless;
  SceneObject& sub = hanging(entry, "SubName", {kNameWidth, 13}, {kNameX, -20});
  engine::Text& subText = label(sub, 11, kGrey, false, engine::TextAnchor::MiddleLeft);
  subText.setHorizontalOverflow(engine::HorizontalOverflow::Overflow);
  subText.setVerticalOverflow(engine::VerticalOverflow::Truncate);
  item.SubNameGO = sub;

  // The name's tap area, invisible, over the name's box.
  SceneObject& nameButton = hanging(entry, "NameButton", {kNameWidth, 24}, {kNameX, -3});
  button(nameButton, ui_parts::image(nameButton, nullptr, kWhite.withAlpha(0)), false).colorizeButton = false;
  nameButton.addComponent<ButtonSendInfo>().receiver = entry;
  item.NameBtnGO = nameButton;

  SceneObject& info = hanging(entry, "InfoButton", {24, 24}, {kInfoX, -3});
  button(info, ui_parts::image(info, sprites.disc, kPale), false);
  engine::Image& infoIcon = ui_parts::image(ui_parts::element(info, "Glyph", {18, 18}),
                                            resources ? resources->findSprite("icons/button/details") : nullptr, kInk);
  infoIcon.setRaycastTarget(false);
  info.addComponent<ButtonSendInfo>().receiver = entry;
  item.InfoGO = info;
  return entry;
}

SceneObject& scrollButton(SceneObject& bg, bool up, Cluster_Popup& popup, const PopupSprites& sprites,
                          engine::ResourceStore* resources) {
  const Vec2 size{56, 20};
  SceneObject& object = up ? hanging(bg, "ScrollUp", size, {0, -3}) : standing(bg, "ScrollDown", size, {0, 3});
  button(object, sliced(object, sprites.roundedRect, kPale, 2), false);
  const char* glyph = up ? "icons/button/scroll_up" : "icons/button/scroll_down";
  ui_parts::image(ui_parts::element(object, "Glyph", {20, 20}), resources ? resources->findSprite(glyph) : nullptr,
                  kInk);
  auto& scroll = object.addComponent<ClusterScrollBtn>();
  scroll.MyWindow = popup.sceneObject();
  scroll.direction = up ? 1 : -1;
  object.setActive(false);
  return object;
}

// A white fade over a clipped edge of the list: opaque at the edge, clear towards the list.
engine::Sprite edgeFade(bool opaqueAtTop) {
  constexpr int kRows = 32;
  engine::Texture texture = engine::Texture::blank(opaqueAtTop ? "cluster/fade_top" : "cluster/fade_bottom", 1, kRows);
  texture.wrap = engine::TextureWrap::Clamp;
  for (int row = 0; row < kRows; ++row) {
    const float towardsList = (static_cast<float>(row) + 0.5f) / kRows;  // row 0 is the top
    const float t = opaqueAtTop ? towardsList : 1 - towardsList;
    // Opaque over the outer third, then a smooth fade.
    const float clear = std::clamp((t - 0.33f) / 0.67f, 0.0f, 1.0f);
    const float opacity = 1 - clear * clear * (3 - 2 * clear);
    std::uint8_t* pixel = texture.pixel(0, row);
    pixel[0] = pixel[1] = pixel[2] = 255;
    pixel[3] = static_cast<std::uint8_t>(std::lround(255 * opacity));
  }
  return engine::Sprite::whole(std::make_shared<const engine::Texture>(std::move(texture)));
}

SceneObject& cover(SceneObject& bg, bool top, float offset) {
  const Vec2 size{kListWidth, kCoverHeight};
  SceneObject& strip = top ? hanging(bg, "ScrollCoverTop", size, {0, -offset})
                           : standing(bg, "ScrollCoverBottom", size, {0, offset});
  const engine::Sprite fade = edgeFade(top);
  ui_parts::image(strip, &fade, kWhite);
  strip.setActive(false);
  return strip;
}

}  // namespace

Cluster_Popup& buildClusterPopup(SceneObject& canvas, CreateTerrain& hub, const PopupSprites& sprites,
                                 engine::ResourceStore* resources) {
  SceneObject& root = popupRoot(canvas, "Cluster_Popup");
  auto& popup = root.addComponent<Cluster_Popup>();
  popup.comms = hub.comms;
  popup.topLevelItemCanvas = canvas.getComponent<engine::Canvas>();
  popup.lineDistance = kGroupDistance;
  popup.lineDistanceS = kMemberDistance;

  SceneObject& bg = card(root, kClusterCardHeight, sprites);
  popup.BG = bg;
  SceneObject& mask = hanging(bg, "ScrollMask", {kListWidth, kClusterCardHeight}, {0, 0});
  mask.addComponent<engine::RectMask>();
  popup.ScrollMask = mask;
  SceneObject& group = hanging(mask, "ScrollGroup", {kListWidth, kClusterCardHeight}, {0, 0});
  popup.ScrollGroup = group;
  popup.OrigPoi = [sprites, resources](engine::Engine& engine, SceneObject* parent) -> SceneObject& {
    return entryTemplate(engine, parent, sprites, resources);
  };

  popup.ScrollAbdecker_Top = cover(bg, true, popup.SpaceForScrollers);
  popup.ScrollAbdecker_Bottom = cover(bg, false, popup.SpaceForScrollers);
  popup.ScrollBtn_Up = scrollButton(bg, true, popup, sprites, resources);
  popup.ScrollBtn_Down = scrollButton(bg, false, popup, sprites, resources);
  SceneObject& close = roundButton(bg, "CloseButton", 120, "\u00D7", sprites);
  close.addComponent<ButtonClose>().MyWindow = root;
  bg.setActive(false);
  return popup;
}

}  // namespace skimap
