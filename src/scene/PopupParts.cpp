// The building blocks of the popups' templates.
#include "scene/PopupParts.h"

#include "engine/core/SceneObject.h"
#include "engine/resources/ResourceStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "scene/UiParts.h"
#include "ui/SpriteButton.h"
#include "ui/WindowElement.h"

namespace skimap::popup_parts {
namespace {

// The shadowed sprite's shape fills 3/4 of its square: its plate is larger than the card.
constexpr float kShadowMargin = 14;

}  // namespace

PopupSprites::PopupSprites(engine::ResourceStore* store)
    : card(ui_parts::sprite(store, "ui/rounded_rect_shadowed")),
      roundedRect(ui_parts::sprite(store, "ui/rounded_rect")),
      disc(ui_parts::sprite(store, "ui/disc")),
      dottedLine(ui_parts::sprite(store, "ui/dotted_line")) {}

// Both anchors sit at the parent's top centre, so the position given is that of the pivot: the top
// edge's middle by default, the upper right corner for {1, 1}. As y points up, parts lower on the
// card have a more negative y.
engine::SceneObject& hanging(engine::SceneObject& parent, const char* name, engine::Vec2 size, engine::Vec2 top,
                             engine::Vec2 pivot) {
  engine::SceneObject& object = parent.createChild(name);
  auto& rect = object.addComponent<engine::RectTransform>();
  rect.setAnchors({0.5f, 1}, {0.5f, 1});
  rect.setPivot(pivot);
  rect.setSize(size);
  rect.setAnchoredPosition(top);
  return object;
}

engine::SceneObject& stretched(engine::SceneObject& parent, const char* name) {
  engine::SceneObject& object = parent.createChild(name);
  auto& rect = object.addComponent<engine::RectTransform>();
  rect.setAnchors({0, 0}, {1, 1});
  rect.setOffsetMin({0, 0});
  rect.setOffsetMax({0, 0});
  return object;
}

engine::Image& sliced(engine::SceneObject& object, const engine::Sprite* sprite, engine::Color colour,
                      float pixelsPerUnit) {
  engine::Image& img = ui_parts::image(object, sprite, colour);
  if (sprite) {
    img.setType(engine::ImageType::Sliced);
    img.setPixelsPerUnit(pixelsPerUnit);
  }
  return img;
}

engine::Text& label(engine::SceneObject& object, int fontSize, engine::Color colour, bool bold,
                    engine::TextAnchor alignment) {
  auto& text = object.addComponent<engine::Text>();
  text.setFontSize(fontSize);
  text.setColor(colour);
  text.setFontStyle(bold ? engine::FontStyle::Bold : engine::FontStyle::Normal);
  text.setAlignment(alignment);
  // Names are shown as they come; characters that look like markup stay visible text.
  text.setRichText(false);
  // A tap on a glyph or caption goes to the button image beneath it.
  text.setRaycastTarget(false);
  return text;
}

SpriteButton& button(engine::SceneObject& object, engine::Image& image, bool tintTexts) {
  image.setRaycastTarget(true);
  auto& spriteButton = object.addComponent<SpriteButton>();
  spriteButton.colorizeButton = true;
  // The pressed colour is worked out here, once, so the image needs its final colour before this
  // call. The pale disc (236, 240, 245) darkens to about (189, 192, 196); the alpha is kept.
  const engine::Color c = image.color();
  spriteButton.BtnHLcolor = {c.r * 0.8f, c.g * 0.8f, c.b * 0.8f, c.a};
  spriteButton.includeText = tintTexts;
  return spriteButton;
}

engine::SceneObject& roundButton(engine::SceneObject& parent, const char* name, float x, const char* glyph,
                                 const PopupSprites& sprites) {
  engine::SceneObject& object = hanging(parent, name, {28, 28}, {x, -12});
  button(object, ui_parts::image(object, sprites.disc, kPale), false);
  label(stretched(object, "Glyph"), 16, kInk, true, engine::TextAnchor::MiddleCenter).setText(glyph);
  return object;
}

// The root has a card's width but no height, so the card's own height alone decides how far the
// popup reaches down.
engine::SceneObject& popupRoot(engine::SceneObject& canvas, const char* name) {
  return hanging(canvas, name, {kCardWidth, 0}, {0, -kCardTopMargin});
}

// Parts are placed against BG, which has the card's visible size, while the shadowed plate is a
// child that overhangs it by 14 units on each side: a card of 300 by 80 gets a plate of 328 by
// 108. The plate is BG's first child, so parts added later are drawn over it.
engine::SceneObject& card(engine::SceneObject& root, float height, const PopupSprites& sprites) {
  engine::SceneObject& bg = hanging(root, "BG", {kCardWidth, height}, {0, 0});
  engine::SceneObject& plate = bg.createChild("Card");
  auto& plateRect = plate.addComponent<engine::RectTransform>();
  // Anchored to BG's corners, the plate follows when the card's height changes, with the same
  // margin for the shadow.
  plateRect.setAnchors({0, 0}, {1, 1});
  plateRect.setOffsetMin({-kShadowMargin, -kShadowMargin});
  plateRect.setOffsetMax({kShadowMargin, kShadowMargin});
  sliced(plate, sprites.card, kWhite, 0.5f).setRaycastTarget(true);
  plate.addComponent<WindowElement>();
  return bg;
}

}  // namespace skimap::popup_parts
