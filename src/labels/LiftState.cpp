// Lift states: which texts count, their colours, and the indicator's sprite.
#include "labels/LiftState.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "labels/FakeFogElement.h"

namespace skimap {

// A missing indicator object or image is passed over silently, so states can be set before the
// marker is complete.
void LiftState::showSprite(const engine::Sprite* sprite) const {
  if (engine::SceneObject* indicator = myStateGO.get())
    if (auto* image = indicator->getComponent<engine::Image>()) image->setSprite(sprite);
}

void LiftState::HideState() { showSprite(transparentSpr); }

void LiftState::SetState(const std::string& state) {
  // The comparison is exact, so "open" counts as unknown and also erases the remembered state.
  if (state != "OPEN" && state != "CLOSED" && state != "PREPARING") {
    currState.clear();
    SwitchStateOff();
    return;
  }
  // StateOn and currState have to be set before GetLiftStateColor is called below; it reads both
  // and would otherwise answer white or the previous colour.
  StateOn = true;
  currState = state;
  showSprite(origSprite);
  const engine::Color colour = GetLiftStateColor();
  if (engine::SceneObject* indicator = myStateGO.get()) {
    if (auto* image = indicator->getComponent<engine::Image>()) image->setColor(colour);
    // Distance tinting starts from the state colour.
    if (auto* fog = indicator->getComponent<FakeFogElement>()) fog->SetOwnColor(colour);
  }
}

engine::Color LiftState::GetLiftStateColor() const {
  if (StateOn) {
    if (currState == "OPEN") return color_open;
    if (currState == "CLOSED") return color_closed;
    if (currState == "PREPARING") return color_other;
  }
  return {1, 1, 1, 1};
}

void LiftState::SwitchStateOff() {
  // currState is kept when this is called directly; the cleared flag alone makes GetLiftStateColor
  // answer white.
  StateOn = false;
  showSprite(transparentSpr);
}

}  // namespace skimap
