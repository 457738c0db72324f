// The friends menu's picture button: slides, ring colours and the click.
#include "people/FriendButton.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "people/FriendAndMeUpdater.h"

#include <vector>

namespace skimap {
namespace {

// Places of the parts in the template.
constexpr std::size_t kRingImageIndex = 2;
constexpr int kSelectionRingChild = 2;

engine::Color mix(const engine::Color& from, const engine::Color& to, float t) {
  return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
          from.a + (to.a - from.a) * t};
}

}  // namespace

FriendButton::FriendButton() {
  answer("iWasClicked", [this] { iWasClicked(); });
}

// The colours are read on first need rather than when the object wakes: the creator recolours
// the own button's rings right after copying the template, and that colour is the one to keep.
void FriendButton::findParts() {
  if (partsFound_) return;
  partsFound_ = true;
  const std::vector<engine::Image*> images = sceneObject().getComponentsInChildren<engine::Image>();
  if (images.size() > kRingImageIndex) ringImage = images[kRingImageIndex];
  if (sceneObject().childCount() > kSelectionRingChild)
    ringSelected = sceneObject().child(kSelectionRingChild).getComponent<engine::Image>();
  if (engine::Image* ring = ringImage.get()) outColor = ring->color();
  inColor = {outColor.r, outColor.g, outColor.b, 0};
  if (engine::Image* selection = ringSelected.get()) selection->setColor(isSelected ? outColor : inColor);
}

void FriendButton::start() { findParts(); }

void FriendButton::SetupButton(FriendAndMeUpdater& owner, const std::string& name, const engine::Vec3& inPos,
                               const engine::Vec3& outPos) {
  updater = owner;
  myName = name;
  inPosition = inPos;
  outPosition = outPos;
}

void FriendButton::iWasClicked() {
  if (FriendAndMeUpdater* owner = updater.get()) owner->zoomToFriend(myName);
  setSelected(true);
}

void FriendButton::setSelected(bool sel) {
  findParts();
  isSelected = sel;
  if (engine::Image* selection = ringSelected.get()) selection->setColor(sel ? outColor : inColor);
}

void FriendButton::UpdateOutPosition(float translationX) {
  outPosition = inPosition + engine::Vec3{translationX, 0, 0};
  if (isOut) transform().setPosition(outPosition);
}

void FriendButton::MoveButtonOut() {
  findParts();
  isOut = true;
  startSlide(true);
}

void FriendButton::MoveButtonIn() {
  findParts();
  isOut = false;
  startSlide(false);
}

void FriendButton::startSlide(bool outwards) {
  slideTask_.stop();
  slideUnfinished_ = true;
  // A button that is not shown has no frames to slide in: it stands where the slide ends.
  if (!sceneObject().activeInHierarchy()) return finishSlide();
  slideTask_ = startTask(Slide(outwards), outwards ? "MoveButtonOut" : "MoveButtonIn");
}

engine::Task FriendButton::Slide(bool outwards) {
  float elapsed = 0;
  while (elapsed < duration) {
    const float t = elapsed / duration;
    const engine::Vec3 target = outwards ? outPosition : inPosition;
    transform().setPosition(transform().position() + (target - transform().position()) * t);
    showRingColour(outwards ? mix(inColor, outColor, t) : mix(outColor, inColor, t));
    co_await engine::nextFrame();
    elapsed += engine().time().deltaTime;
  }
  finishSlide();
}

// The end of a slide: also taken at once when the menu layer is hidden in the middle of one,
// so that the button never stays half way.
void FriendButton::finishSlide() {
  slideUnfinished_ = false;
  transform().setPosition(isOut ? outPosition : inPosition);
  showRingColour(isOut ? outColor : inColor);
}

void FriendButton::onDisable() {
  if (!slideUnfinished_) return;
  slideTask_.stop();
  finishSlide();
}

void FriendButton::showRingColour(const engine::Color& colour) {
  if (engine::Image* ring = ringImage.get()) ring->setColor(colour);
  if (engine::Image* selection = ringSelected.get()) selection->setColor(isSelected ? colour : inColor);
}

}  // namespace skimap
