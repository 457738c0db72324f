// The popup button with a pressed look.
#include "ui/SpriteButton.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/WindowMNG.h"

namespace skimap {

// The normal sprite and colours are recorded once at creation, and the four pointer handlers then
// keep two flags from which updateHL works out the look afresh. The pressed look needs both flags,
// so sliding off shows the normal look, and sliding back while still held shows the pressed one
// again.
void SpriteButton::awake() {
  const engine::Image* image = sceneObject().getComponent<engine::Image>();
  if (image && image->sprite()) Sprite_orig = *image->sprite();
  if (colorizeButton && image) BtnOrigColor = image->color();
  if (includeText) {
    if (const auto* text = sceneObject().getComponentInChildren<engine::Text>(true)) TextOrigColor = text->color();
  }
}

void SpriteButton::onPointerEnter(const engine::PointerEvent&) {
  touched = true;
  updateHL();
}

void SpriteButton::onPointerExit(const engine::PointerEvent&) {
  touched = false;
  updateHL();
}

void SpriteButton::onPointerDown(const engine::PointerEvent&) {
  WindowMNG::setWindowClicked(true);
  down = true;
  updateHL();
}

void SpriteButton::onPointerUp(const engine::PointerEvent&) {
  WindowMNG::setWindowClicked(false);
  down = false;
  updateHL();
  if (touched) sceneObject().sendMessage("HitAction");
}

void SpriteButton::updateHL() {
  const bool pressed = touched && down;
  if (auto* image = sceneObject().getComponent<engine::Image>()) {
    if (pressed && Sprite_HL) image->setSprite(Sprite_HL);
    if (!pressed && Sprite_orig) image->setSprite(&*Sprite_orig);
    if (colorizeButton) image->setColor(pressed ? BtnHLcolor : BtnOrigColor);
  }
  if (!includeText) return;
  // Every text below the button gets the same colour; the normal one is what awake read from the
  // first text it found.
  for (auto* text : sceneObject().getComponentsInChildren<engine::Text>(true))
    text->setColor(pressed ? TextHLcolor : TextOrigColor);
}

}  // namespace skimap
