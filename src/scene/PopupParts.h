// The building blocks of the popups' templates, so that the point-of-interest, lift and cluster
// popups share one look: a white rounded card with a soft shadow hanging from the top of the
// screen, type icons on pale discs, bold names in ink with grey second lines, and round pale
// buttons with a glyph. Every part hangs from its parent's top centre, so that opening can move
// it down and the card grows downwards.
#pragma once

#include "engine/math/MathTypes.h"
#include "engine/ui/Text.h"

namespace engine {
class Image;
class ResourceStore;
class SceneObject;
struct Sprite;
}  // namespace engine

namespace skimap {

class SpriteButton;

namespace popup_parts {

constexpr engine::Color kInk = engine::Color::fromBytes(28, 40, 56);       ///< names and glyphs
constexpr engine::Color kGrey = engine::Color::fromBytes(104, 116, 130);   ///< second lines
constexpr engine::Color kPale = engine::Color::fromBytes(236, 240, 245);   ///< icon discs, buttons
constexpr engine::Color kAccent = engine::Color::fromBytes(33, 118, 214);  ///< the booking button
constexpr engine::Color kWhite{1, 1, 1, 1};                                ///< the card

/// Width of every popup card, canvas units.
constexpr float kCardWidth = 300;
/// Distance of a card from the top of the screen.
constexpr float kCardTopMargin = 12;

/// The built-in sprites of the popups (null without a resource store).
struct PopupSprites {
  const engine::Sprite* card = nullptr;         ///< the shadowed rounded card
  const engine::Sprite* roundedRect = nullptr;  ///< rounded rectangle
  const engine::Sprite* disc = nullptr;         ///< filled disc
  const engine::Sprite* dottedLine = nullptr;   ///< a vertical dotted line

  /// Looks the sprites up.
  explicit PopupSprites(engine::ResourceStore* store);
};

/// An element hanging from its parent's top centre: `top` is the offset of its top edge.
engine::SceneObject& hanging(engine::SceneObject& parent, const char* name, engine::Vec2 size, engine::Vec2 top,
                             engine::Vec2 pivot = {0.5f, 1});
/// An element stretched over its parent.
engine::SceneObject& stretched(engine::SceneObject& parent, const char* name);
/// A nine-sliced image (a plain rectangle without a sprite).
engine::Image& sliced(engine::SceneObject& object, const engine::Sprite* sprite, engine::Color colour,
                      float pixelsPerUnit);
/// A text that takes no taps.
engine::Text& label(engine::SceneObject& object, int fontSize, engine::Color colour, bool bold,
                    engine::TextAnchor alignment);
/// A button whose image takes the touches and darkens (and its texts when asked) while pressed.
SpriteButton& button(engine::SceneObject& object, engine::Image& image, bool tintTexts);
/// A round pale button with a glyph, its top 12 units below its parent's top, centred at x.
engine::SceneObject& roundButton(engine::SceneObject& parent, const char* name, float x, const char* glyph,
                                 const PopupSprites& sprites);
/// A popup's root on the canvas: as wide as a card, hanging near the top of the screen.
engine::SceneObject& popupRoot(engine::SceneObject& canvas, const char* name);
/// A popup's background "BG" with the shadowed card, which keeps touches on the popup from
/// reaching the map. Returns BG.
engine::SceneObject& card(engine::SceneObject& root, float height, const PopupSprites& sprites);

}  // namespace popup_parts
}  // namespace skimap
