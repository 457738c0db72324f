// The person plate: placement with the flash-and-glide, the drawer, the small version of a
// replay and the clicks.
#include "people/FriendPlate.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "people/FriendAndMeUpdater.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace skimap {
namespace {

// Wall-clock ticks (100 ns) per millisecond.
constexpr double kTicksPerMilli = 10000;
// The smallest move of the stored point that counts as the person having moved.
constexpr float kMinMove = 0.05f;
// Widest name the drawer grows for, canvas units.
constexpr float kMaxNameWidth = 200;
// Drawer room beside the name: margins only, or margins, separator line and replay button.
constexpr float kNameMargins = 24;
constexpr float kNameMarginsWithButton = 55;
// Left inset of the name in the drawer, canvas units.
constexpr float kNameInset = 12;

engine::Color mix(const engine::Color& from, const engine::Color& to, float t) {
  return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
          from.a + (to.a - from.a) * t};
}

template <class G>
void setColour(const engine::Ref<G>& graphic, const engine::Color& colour) {
  if (G* g = graphic.get()) g->setColor(colour);
}

template <class G>
void setScale(const engine::Ref<G>& element, const engine::Vec3& scale) {
  if (G* e = element.get()) e->transform().setLocalScale(scale);
}

}  // namespace

float quarticInOut(float t) {
  if (t < 0.5f) return 8 * t * t * t * t;
  const float u = 2 - 2 * t;
  return 1 - u * u * u * u / 2;
}

FriendPlate::FriendPlate() {
  answer("iWasClicked", [this] { iWasClicked(); });
  answer("ReplayClick", [this] { ReplayClick(); });
}

// ---- first activation --------------------------------------------------------------------

// The closed look is taken as soon as the plate exists, so that it is never drawn open by
// mistake; the open look of a plate created as the selected one follows in start(), after
// its creator has set it up.
void FriendPlate::awake() {
  setColour(buttonImage, transparent);
  setColour(lineImage, transparent);
  setColour(friendName, transparent);
  if (engine::Text* lastSeen = friendLastSeen.get()) {
    lastSeenColor = lastSeen->color();
    lastSeen->setColor(transparent);
  }
  if (engine::Image* drawer = drawerImage.get()) DrawerTargetY = drawer->rectTransform().size().y;
  setDrawerSize({0, DrawerTargetY});
  if (engine::SceneObject* ring = biggerRing.get()) origScaleBiggerRing = ring->transform().localScale();
  setSelectionRingScale(engine::Vec3{0});
}

void FriendPlate::start() {
  if (!drawerIn) {
    // Created as the selected plate: open at once, without the slide.
    setSelectionRingScale(origScaleBiggerRing);
    setDrawerSize({DrawerTargetX, DrawerTargetY});
    showDrawerContents();
  } else {
    setReplayClickable(false);
  }
}

// ---- name, texts, picture ----------------------------------------------------------------

void FriendPlate::SetupPlateName(const std::string& name) {
  myName = name;
  engine::Text* text = friendName.get();
  if (text) text->setText(name);
  const float w = std::min(kMaxNameWidth, text ? text->preferredWidth() : 0.0f);
  DrawerMinWidth = w + kNameMargins;
  const FriendAndMeUpdater* owner = updater.get();
  if (owner && !owner->ReplayButtonVisible) {
    if (text) {
      engine::RectTransform& rect = text->rectTransform();
      rect.setOffsetMax({kNameInset, rect.offsetMax().y});
    }
    DrawerTargetX = std::max(DrawerTargetX, w + kNameMargins);
    setScale(buttonImage, engine::Vec3{0});
    setScale(lineImage, engine::Vec3{0});
  } else {
    DrawerTargetX = std::max(DrawerTargetX, w + kNameMarginsWithButton);
  }
}

void FriendPlate::SetupUpdater(FriendAndMeUpdater& owner) { updater = owner; }

void FriendPlate::SetupPlateLastSeen(const std::string& lastSeen) {
  if (engine::Text* text = friendLastSeen.get()) text->setText(lastSeen);
}

void FriendPlate::SetupPlateUserImage(std::shared_ptr<const engine::Texture> image) {
  if (engine::RawImage* picture = friendImage.get()) picture->setTexture(std::move(image));
}

void FriendPlate::SetRingValues(engine::Image* ringImg, const engine::Color& ringClr) {
  ringImage = ringImg;
  ringColor = ringClr;
}

engine::SceneObject* FriendPlate::accuracyRing() const {
  const engine::SceneObject& plate = sceneObject();
  return plate.childCount() > 0 ? &plate.child(0) : nullptr;
}

// ---- placement ---------------------------------------------------------------------------

void FriendPlate::StoreCurrLocation(const engine::Vec3& P) {
  storedPos = P;
  lastPosStored = true;
}

void FriendPlate::SetNewLocation(const engine::Vec3& P, bool DoAnim) {
  if (lastPosStored) {
    const float d = glm::distance(storedPos, P);
    storedPos = P;
    // A plate that is not shown (the map is loading) has no frames to animate in.
    if (d >= kMinMove && DoAnim && sceneObject().activeInHierarchy()) {
      targetPos = P;
      animationOn = true;
      startPos = transform().position();
      AnimStartTime = engine().wallTicks();
      startOwnTask(positionTask_, AnimatePosition(), "AnimatePosition");
      return;
    }
  } else {
    StoreCurrLocation(P);
  }
  animationOn = false;
  positionTask_.stop();
  placeAt(P);
  setRingColour(ringColor);
}

engine::Task FriendPlate::AnimatePosition() {
  while (animationOn) {
    stepPositionAnimation();
    if (!animationOn) co_return;
    co_await engine::nextFrame();
  }
}

void FriendPlate::stepPositionAnimation() {
  const double e = static_cast<double>(engine().wallTicks() - AnimStartTime);
  const double flashTicks = FlashDuration * kTicksPerMilli;
  if (e < flashTicks) {
    // Two orange pulses while the plate stays where it was.
    const double p = std::min(1.0, e / flashTicks);
    const double h = 1 - (std::cos(4 * std::numbers::pi * p) + 1) / 2;
    setRingColour(mix(ringColor, HLCol, static_cast<float>(h)));
    return;
  }
  setRingColour(ringColor);
  const double g = std::min(1.0, (e - flashTicks) / (AnimDuration * kTicksPerMilli));
  if (g >= 1) {
    placeAt(targetPos);
    animationOn = false;
    return;
  }
  placeAt(startPos + (targetPos - startPos) * quarticInOut(static_cast<float>(g)));
}

void FriendPlate::placeAt(const engine::Vec3& P) { transform().setPosition(P); }

void FriendPlate::setRingColour(const engine::Color& colour) { setColour(ringImage, colour); }

// ---- selection and drawer ----------------------------------------------------------------

void FriendPlate::SetSelection(bool sel) {
  engine::SceneObject* ring = accuracyRing();
  FriendAndMeUpdater* owner = updater.get();
  selected = sel;
  if (sel) {
    MoveDrawerOut();
    setSelectionRingScale(origScaleBiggerRing);
    if (isMyOwn) return;
    if (ring) ring->setActive(true);
    setReplayClickable(trail);
    if (owner) {
      owner->updateFriendAccuracy();
      owner->updateFriendAccuracyTiltFactor();
    }
    return;
  }
  MoveDrawerIn();
  setReplayClickable(false);
  setSelectionRingScale(engine::Vec3{0});
  if (!isMyOwn && ring) ring->setActive(false);
}

void FriendPlate::ShowAccuracyRingWithPlate(bool plateShown) {
  // A friend's ring is off until the plate is selected, so the visibility checker does not count
  // it among the plate's graphics; it follows the plate here. The own ring is one of them.
  if (isMyOwn) return;
  if (engine::SceneObject* ring = accuracyRing()) ring->setActive(plateShown && selected);
}

void FriendPlate::MoveDrawerOut() {
  if (!drawerIn) return;
  startOwnTask(drawerTask_, SlideDrawer(true), "MoveDrawerOut");
  drawerIn = false;
}

void FriendPlate::MoveDrawerIn() {
  if (drawerIn) return;
  startOwnTask(drawerTask_, SlideDrawer(false), "MoveDrawerIn");
  drawerIn = true;
}

engine::Task FriendPlate::SlideDrawer(bool opening) {
  if (!opening) {
    StopTransformation();
    hideDrawerContents();
  }
  float elapsed = 0;
  while (elapsed < duration) {
    const float t = elapsed / duration;
    setDrawerSize({(opening ? t : 1 - t) * DrawerTargetX, DrawerTargetY});
    co_await engine::nextFrame();
    elapsed += engine().time().deltaTime;
  }
  if (opening) {
    setDrawerSize({DrawerTargetX, DrawerTargetY});
    showDrawerContents();  // the contents appear only once the drawer is open
  } else {
    setDrawerSize({0, DrawerTargetY});
    if (engine::Image* drawer = drawerImage.get()) drawer->setFillAmount(0);
  }
}

void FriendPlate::RestoreDrawerContents() {
  // A sliding drawer shows its contents only once it is open.
  if (drawerIn || drawerTask_.running()) {
    hideDrawerContents();
  } else {
    showDrawerContents();
  }
}

void FriendPlate::showDrawerContents() {
  setColour(buttonImage, trail ? filled : half);
  setReplayClickable(trail);
  setColour(lineImage, filled);
  setColour(friendName, filled);
  setColour(friendLastSeen, lastSeenColor);
  if (engine::Image* drawer = drawerImage.get()) drawer->setFillAmount(1);
}

void FriendPlate::hideDrawerContents() {
  setColour(buttonImage, transparent);
  setColour(lineImage, transparent);
  setColour(friendName, transparent);
  setColour(friendLastSeen, transparent);
}

void FriendPlate::setDrawerSize(engine::Vec2 size) {
  if (engine::Image* drawer = drawerImage.get()) drawer->rectTransform().setSize(size);
}

void FriendPlate::setReplayClickable(bool clickable) {
  if (engine::Button* button = replayButton.get()) button->setInteractable(clickable);
}

void FriendPlate::setSelectionRingScale(const engine::Vec3& scale) { setScale(biggerRing, scale); }

void FriendPlate::startOwnTask(engine::TaskHandle& handle, engine::Task task, const char* name) {
  handle.stop();
  // A plate that is not active has no frames to run a task in; the next call starts afresh.
  if (!sceneObject().activeInHierarchy()) return;
  handle = startTask(std::move(task), name);
}

// ---- small version -----------------------------------------------------------------------

void FriendPlate::TransformToSmallVersion(float val) {
  const float a = 1 - val;
  setScale(lineImage, {1, a, 1});
  setScale(friendLastSeen, {1, a, 1});
  setScale(buttonImage, {a, a, 1});
  setDrawerSize({DrawerMinWidth + a * (DrawerTargetX - DrawerMinWidth),
                 DrawerMinHeight + a * (DrawerTargetY - DrawerMinHeight)});
  if (engine::Text* name = friendName.get()) {
    engine::RectTransform& rect = name->rectTransform();
    rect.setOffsetMin({kNameInset, -10 * val});
    rect.setOffsetMax({kNameInset, 10 - 5 * val});
    name->setColor(mix(filled, ringColor, val));
  }
  const engine::Color box{1, 1, 1, 0.8f + 0.2f * a};
  setColour(drawerImage, mix(ringColor, box, val));
}

void FriendPlate::TransformBackToBig(float dur) {
  resetAnimDuration = dur;
  startOwnTask(growBackTask_, GrowBack(), "TransformBackToBig");
}

engine::Task FriendPlate::GrowBack() {
  float elapsed = 0;
  while (elapsed < resetAnimDuration) {
    const float v = std::min(1.0f, elapsed / resetAnimDuration);
    TransformToSmallVersion(1 - quarticInOut(v));
    co_await engine::nextFrame();
    elapsed += engine().time().deltaTime;
  }
  TransformToSmallVersion(0);
}

void FriendPlate::StopTransformation() {
  if (!growBackTask_.running()) return;
  growBackTask_.stop();
  growBackTask_.reset();
  TransformToSmallVersion(0);
}

// ---- clicks ------------------------------------------------------------------------------

void FriendPlate::iWasClicked() {
  FriendAndMeUpdater* owner = updater.get();
  if (owner && owner->passClicksToCluster(myName)) return;
  handleClick();
}

void FriendPlate::handleClick() {
  StopTransformation();
  FriendAndMeUpdater* owner = updater.get();
  if (!owner) return;
  if (drawerIn) {
    owner->SelectFriendByPlate(&sceneObject());
  } else {
    owner->DeselectFriend();
  }
}

void FriendPlate::handleClusterClick(bool dir) {
  if (drawerIn == dir) return;  // dir true acts on an open drawer, false on a closed one
  FriendAndMeUpdater* owner = updater.get();
  if (!owner) return;
  if (!drawerIn) {
    owner->DeselectFriend();
  } else {
    owner->SelectFriendByPlate(&sceneObject());
  }
}

void FriendPlate::ReplayClick() {
  StopTransformation();
  FriendAndMeUpdater* owner = updater.get();
  if (trail && owner) owner->StartReplay(myName, &sceneObject());
}

void FriendPlate::SetReplayButtonGreyed(bool YesNo) {
  if (YesNo) {
    setColour(buttonImage, half);
    return;
  }
  setColour(buttonImage, trail ? filled : half);
  setReplayClickable(trail);
}

}  // namespace skimap
