// Builds the person plate templates (see the header for the layout).
#include "scene/PersonPlateTemplate.h"

#include "engine/core/SceneObject.h"
#include "engine/resources/ResourceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "people/FriendPlate.h"
#include "people/PersonPlateChecker.h"
#include "scene/UiParts.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

namespace skimap {
namespace {

using ui_parts::element;
using ui_parts::image;

// Centre of the picture above the person's point, and its sizes, canvas units.
constexpr float kPictureY = 30;
// The 40-unit picture centred on the 48-unit disc leaves a 4-unit coloured rim, and the 60-unit
// selection ring reaches 6 units beyond that disc.
constexpr float kPictureSide = 40;
constexpr float kRingSide = 48;
constexpr float kSelectionRingSide = 60;
// The drawer starts under the picture's right half and is this high.
constexpr float kDrawerX = 18;
constexpr float kDrawerHeight = 36;
// Font sizes of the drawer's texts.
constexpr int kNameFontSize = 15;
constexpr int kLastSeenFontSize = 12;

// A soft round shadow: black, darkest in the middle, fading out towards the rim. Its
// softness lies in the pixels, so that the plate's colours can all stay opaque.
engine::Sprite softShadow() {
  constexpr int kSide = 64;
  auto texture = std::make_shared<engine::Texture>(engine::Texture::blank("plate_shadow", kSide, kSide));
  texture->wrap = engine::TextureWrap::Clamp;
  const float half = kSide / 2.0f;
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      // Distance of the pixel's centre from the middle as a fraction of the half side: about 0 in
      // the middle, 1 at the middle of an edge and up to about 1.4 in the corners. The 0.5 keeps
      // the shadow symmetric.
      const float r = std::hypot(x + 0.5f - half, y + 0.5f - half) / half;
      // Full strength up to r = 0.6, then falling to 0 at r = 1. The clamp keeps the corners,
      // where 1 - r is negative, fully transparent.
      const float t = std::clamp((1 - r) / 0.4f, 0.0f, 1.0f);
      // Smoothstep easing, so that neither end of the fade shows an edge. The alpha peaks at 90,
      // well within a byte; at r = 0.8, t is 0.5 and the alpha is 90 * 0.25 * 2 = 45.
      texture->pixel(x, y)[3] = static_cast<std::uint8_t>(std::lround(90 * t * t * (3 - 2 * t)));
    }
  }
  texture->markChanged();
  return engine::Sprite::whole(std::move(texture), "plate_shadow");
}

// An image that takes taps (the others of a plate are decoration).
engine::Image& tappable(engine::SceneObject& object, const engine::Sprite* sprite, const engine::Color& colour) {
  engine::Image& img = image(object, sprite, colour);
  img.setRaycastTarget(true);
  return img;
}

// A text of the drawer, stretched across it and placed by its vertical offsets.
engine::Text& drawerText(engine::SceneObject& drawer, const char* name, int fontSize, float bottom, float top,
                         const engine::Color& colour) {
  engine::SceneObject& object = drawer.createChild(name);
  auto& rect = object.addComponent<engine::RectTransform>();
  // Both anchors lie at mid height, so bottom and top count from the drawer's centre line, while
  // the width follows the drawer's. The right inset of 36 ends the text before the separator line,
  // which is centred 33 units from the right edge.
  rect.setAnchors({0, 0.5f}, {1, 0.5f});
  rect.setPivot({0, 0.5f});
  rect.setOffsetMin({12, bottom});
  rect.setOffsetMax({-36, top});
  auto& text = object.addComponent<engine::Text>();
  text.setFontSize(fontSize);
  text.setAlignment(engine::TextAnchor::MiddleLeft);
  // The boxes are smaller than the texts: the name's is 10 units high for a font size of 15, and
  // the drawer starts with no width at all. Overflow in both directions keeps the texts from being
  // wrapped or cut to them.
  text.setHorizontalOverflow(engine::HorizontalOverflow::Overflow);
  text.setVerticalOverflow(engine::VerticalOverflow::Overflow);
  text.setRaycastTarget(false);
  text.setColor(colour);
  return text;
}

// Builds the drawer closed and hands its image, texts, line and replay button to the plate
// component, which works on them through these references.
void buildDrawer(engine::SceneObject& plate, FriendPlate& component, engine::ResourceStore* resources,
                 const engine::Color& ringColour) {
  engine::SceneObject& drawer = element(plate, "Drawer", {0, kDrawerHeight}, {kDrawerX, kPictureY});
  // With the pivot on the left edge, a change of width moves only the right edge. The left edge
  // stays at x = 18, hidden under the ring, which reaches to x = 24.
  drawer.getComponent<engine::RectTransform>()->setPivot({0, 0.5f});
  engine::Image& panel = tappable(drawer, ui_parts::sprite(resources, "ui/rounded_rect"), ringColour);
  panel.setType(engine::ImageType::Sliced);
  component.drawerImage = panel;

  // The drawer reaches 18 units above and below its centre line: the name takes 0 to 10 above it,
  // the last-seen text 3 to 15 below it.
  engine::Text& name = drawerText(drawer, "Name", kNameFontSize, 0, 10, {1, 1, 1, 1});
  name.setFontStyle(engine::FontStyle::Bold);
  component.friendName = name;
  component.friendLastSeen = drawerText(drawer, "LastSeen", kLastSeenFontSize, -15, -3, {1, 1, 1, 0.82f});

  engine::SceneObject& line = element(drawer, "Line", {1.5f, 24}, {-33, 0});
  line.getComponent<engine::RectTransform>()->setAnchors({1, 0.5f}, {1, 0.5f});
  component.lineImage = image(line, nullptr, {1, 1, 1, 0.6f});

  engine::SceneObject& replay = element(drawer, "ReplayButton", {24, 24}, {-17, 0});
  replay.getComponent<engine::RectTransform>()->setAnchors({1, 0.5f}, {1, 0.5f});
  component.buttonImage = tappable(replay, ui_parts::sprite(resources, "icons/button/replay"), {1, 1, 1, 1});
  auto& button = replay.addComponent<engine::Button>();
  // The listener holds a Ref instead of a plain reference and asks it at each click, so a click
  // does nothing when the plate can no longer be reached.
  button.addListener([plate = engine::Ref<FriendPlate>(component)] {
    if (FriendPlate* p = plate.get()) p->ReplayClick();
  });
  component.replayButton = button;
}

// The small diamond whose lower tip marks the person's point.
void diamondPointer(engine::SceneObject& plate, const engine::Color& colour) {
  // A 12-unit square turned by 45 degrees has a half diagonal of 12 * 0.707 = 8.49. Centred at y =
  // 8.5, its lower tip therefore falls on the plate's origin, so size and offset must change
  // together.
  engine::SceneObject& pointer = element(plate, "Pointer", {12, 12}, {0, 8.5f});
  pointer.transform().setLocalEulerAngles({0, 0, 45});
  image(pointer, nullptr, colour);
}

// The order of creation is the order of the plate's children: pointer, shadow, ring, tap area. The
// ring has to stay the second-to-last image of the plate, so a new image must not be added after
// it.
void buildPicture(engine::SceneObject& plate, FriendPlate& component, engine::ResourceStore* resources,
                  const engine::Color& ringColour, std::shared_ptr<const engine::Texture> shown,
                  const engine::Sprite& shadow) {
  const engine::Sprite* disc = ui_parts::sprite(resources, "ui/disc");
  diamondPointer(plate, ringColour);
  // At 58 units the shadow reaches 5 units beyond the ring on each side; the shift of 1 to the
  // right and 2 down shows more of it at the lower right.
  image(element(plate, "Shadow", {kRingSide + 10, kRingSide + 10}, {1, kPictureY - 2}), &shadow, {1, 1, 1, 1});

  engine::SceneObject& ring = element(plate, "PictureRing", {kRingSide, kRingSide}, {0, kPictureY});
  image(ring, disc, ringColour);
  engine::SceneObject& photo = element(ring, "Picture", {kPictureSide, kPictureSide});
  auto& raw = photo.addComponent<engine::RawImage>();
  raw.setTexture(std::move(shown));
  raw.setRaycastTarget(false);
  component.friendImage = raw;

  // The tap area over the picture; transparent, and never faded with the plate.
  engine::SceneObject& tap = element(plate, "Button_invisble", {kRingSide, kRingSide}, {0, kPictureY});
  tappable(tap, ui_parts::sprite(resources, "ui/transparent"), {1, 1, 1, 0});
  auto& button = tap.addComponent<engine::Button>();
  button.addListener([plate = engine::Ref<FriendPlate>(component)] {
    if (FriendPlate* p = plate.get()) p->iWasClicked();
  });
  component.plateButton = button;
}

engine::SceneObject& buildPlate(engine::Engine& engine, engine::SceneObject* parent, const PersonPlateLook& look,
                                engine::ResourceStore* resources, const std::shared_ptr<const engine::Texture>& shown,
                                const engine::Sprite& shadow) {
  engine::SceneObject& plate = engine.createObject(look.name, parent);
  // Without a size of its own, the plate is just the person's point, and the offsets of its parts
  // count from there.
  plate.addComponent<engine::RectTransform>().setSize({0, 0});
  FriendPlate& component = plate.addComponent<FriendPlate>();
  plate.addComponent<PersonPlateChecker>();  // anchored by the people component

  engine::SceneObject& accuracy = element(plate, "AccuracyRing", {0, 0});
  image(accuracy, ui_parts::sprite(resources, "ui/accuracy_ring"), look.ringColour);
  accuracy.setActive(look.accuracyRingShown);

  engine::SceneObject& selection =
      element(plate, "SelectionRing", {kSelectionRingSide, kSelectionRingSide}, {0, kPictureY});
  image(selection, ui_parts::sprite(resources, "ui/ring"), {1, 1, 1, 1});
  component.biggerRing = selection;

  // The drawer comes before the picture parts because later siblings are drawn on top: the ring
  // has to cover the drawer's left end.
  buildDrawer(plate, component, resources, look.ringColour);
  buildPicture(plate, component, resources, look.ringColour, shown, shadow);
  return plate;
}

// Ring and pointer start with alpha 0, so they stay unseen until the replay fades them in. The
// ring must be created before the pointer, since the two are told apart by their child positions,
// in the opposite order to the plate itself.
engine::SceneObject& buildGreyCopy(engine::Engine& engine, engine::SceneObject* parent,
                                   engine::ResourceStore* resources) {
  engine::SceneObject& copy = engine.createObject("GreyFriendPlate", parent);
  copy.addComponent<engine::RectTransform>().setSize({0, 0});
  engine::SceneObject& ring = element(copy, "PictureRing", {kRingSide, kRingSide}, {0, kPictureY});
  image(ring, ui_parts::sprite(resources, "ui/disc"), {1, 1, 1, 0});
  engine::SceneObject& photo = element(ring, "Picture", {kPictureSide, kPictureSide});
  photo.addComponent<engine::RawImage>().setRaycastTarget(false);
  diamondPointer(copy, {0.5f, 0.5f, 0.5f, 0});
  return copy;
}

}  // namespace

// Only the pointer to the store is captured and the sprites are looked up at each copy, so a store
// that is passed in must outlive the template.
engine::Template greyPlateCopyTemplate(engine::ResourceStore* resources) {
  return [resources](engine::Engine& engine, engine::SceneObject* parent) -> engine::SceneObject& {
    return buildGreyCopy(engine, parent, resources);
  };
}

// The look is copied, but its name is only a pointer, so it must outlive the template, as a string
// literal does. The same holds for the store.
engine::Template personPlateTemplate(const PersonPlateLook& look, engine::ResourceStore* resources,
                                     std::shared_ptr<const engine::Texture> picture) {
  // The shadow is drawn once, when the template is made, and not again for each plate. The picture
  // is captured too and stays in the template, so each copy starts with the same one.
  return [look, resources, picture = std::move(picture), shadow = softShadow()](
             engine::Engine& engine, engine::SceneObject* parent) -> engine::SceneObject& {
    return buildPlate(engine, parent, look, resources, picture, shadow);
  };
}

}  // namespace skimap
