// The replay progress bar: its stripes, the pointer and the slides in and out.
#include "replay/ReplayBar.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <string>
#include <utility>

namespace skimap {
namespace {

// Builds the bar's stripes, moves its pointer and slides the whole bar by its anchored position.
// The designed layout is read once and the resting places on both sides derive from it; showing
// and hiding ensure that this has happened. Each show replaces the stripes and computes the stripe
// width that the pointer's position depends on. Slides share one task, which reads its start, end,
// duration and easing from members, so these are set before it starts.
engine::RectTransform* rectOf(const engine::Ref<engine::SceneObject>& object) {
  engine::SceneObject* o = object.get();
  return o ? o->getComponent<engine::RectTransform>() : nullptr;
}

void setText(const engine::Ref<engine::Text>& text, const std::string& value) {
  if (engine::Text* t = text.get()) t->setText(value);
}

// A copy of a stripe: the same look (image colour and sprite) at the template's anchors.
engine::SceneObject& copyStripe(const engine::SceneObject& stripe, engine::SceneObject& parent, int index);

}  // namespace

void ReplayBar::start() { takeLayout(); }

// The designed layout is read once, when the bar is first active; the bar then waits off
// screen to the left.
void ReplayBar::takeLayout() {
  // A second reading would take the parked position for the designed one and shift the bar further
  // away. Show, Hide and HideFast call this too, so they need not wait for start.
  if (layoutTaken_) return;
  layoutTaken_ = true;
  if (engine::SceneObject* stripe = Stripe1.get()) stripe->setActive(false);
  engine::RectTransform* bar = rect();
  const engine::SceneObject* parent = sceneObject().parent();
  const engine::RectTransform* parentRect = parent ? parent->getComponent<engine::RectTransform>() : nullptr;
  // With a parent 1000 wide and a designed x of 0, the bar rests at -1000 or 1000. Without a
  // parent rectangle the width is 0 and all three positions coincide.
  const float w = parentRect ? parentRect->size().x : 0.0f;
  positionIn = bar ? bar->anchoredPosition3D() : engine::Vec3{0};
  postitionOut = positionIn - engine::Vec3{w, 0, 0};
  postitionOut2 = positionIn + engine::Vec3{w, 0, 0};
  placeBar(postitionOut);
  if (const engine::RectTransform* area = rectOf(StripeParent)) stipesWidth = area->size().x;
  if (const engine::RectTransform* stripe = rectOf(Stripe1)) stripeSize = stripe->size();
  if (const engine::RectTransform* pointer = rectOf(PlayPointer)) origPointerPos = pointer->anchoredPosition3D();
}

void ReplayBar::Show(const std::string& t1, const std::string& t2, int cnt, float dur) {
  takeLayout();
  setText(timestamp_start, t2);
  setText(timestamp_end, t1);
  // At least one stripe, which keeps the division for oneW away from zero.
  stepCount = std::max(cnt, 1);
  animDuration = dur;
  animStartPos = postitionOut;
  animEndPos = positionIn;
  // The stripes of an earlier replay go before the new ones are built (a bar stopped while
  // sliding out still holds none, one hidden by neither Hide nor HideFast may).
  removeStripes();
  // The gaps are taken off before dividing: a width of 300 with 4 stripes and gaps of 2 gives (300
  // - 6) / 4 = 73.5. The pointer is placed after this because it uses oneW.
  oneW = (stipesWidth - static_cast<float>(stepCount - 1) * distance) / static_cast<float>(stepCount);
  PlacePointer(0, 0);
  stripePosX.clear();
  stripePosX.push_back(0);
  engine::SceneObject* stripe = Stripe1.get();
  const engine::RectTransform* stripeRect = rectOf(Stripe1);
  float sum = 0;
  for (int i = 1; i <= stepCount; ++i) {
    if (stripe && stripeRect && stripe->parent()) {
      engine::SceneObject& copy = copyStripe(*stripe, *stripe->parent(), i);
      auto* copyRect = copy.getComponent<engine::RectTransform>();
      copyRect->setAnchoredPosition3D(stripeRect->anchoredPosition3D() + engine::Vec3{sum, 0, 0});
      copyRect->setSize({oneW, stripeSize.y});
      copy.transform().setLocalScale(engine::Vec3{1});
      copy.setAsFirstSibling();
      copy.setActive(true);
      stripeGOs.emplace_back(copy);
    }
    // Runs even when no stripe can be copied, so stripePosX is still filled. In the example it
    // holds 0, 75.5, 151, 226.5 and 300; the last stripe has no gap after it.
    sum += oneW;
    if (i < stepCount) sum += distance;
    stripePosX.push_back(sum);
  }
  useOut2 = false;
  slideTask_.stop();
  placeBar(animStartPos);
  slideTask_ = startTask(Slide(), "ReplayBarSlide");
}

void ReplayBar::PlacePointer(int part, float val) {
  engine::RectTransform* pointer = rectOf(PlayPointer);
  if (!pointer) return;
  // Whole stripes count with their gaps, the fraction without: part 1 at 0.5 gives 36.75 + 75.5 =
  // 112.25 for stripes of 73.5.
  const float x = oneW * val + static_cast<float>(part) * (oneW + distance);
  pointer->setAnchoredPosition3D(origPointerPos + engine::Vec3{x, 0, 0});
}

void ReplayBar::Hide(float dur) {
  takeLayout();
  animDuration = dur;
  animStartPos = positionIn;
  animEndPos = postitionOut2;
  slideTask_.stop();
  useOut2 = true;
  slideTask_ = startTask(Slide(), "ReplayBarSlide");
  removeStripes();
}

void ReplayBar::HideFast() {
  takeLayout();
  placeBar(postitionOut);
  // A slide left running would move the bar away from its parked place again on the next frame.
  slideTask_.stop();
  slideTask_.reset();
  removeStripes();
}

void ReplayBar::removeStripes() {
  for (const engine::Ref<engine::SceneObject>& stripe : stripeGOs)
    if (engine::SceneObject* s = stripe.get()) s->destroy();
  stripeGOs.clear();
}

engine::Task ReplayBar::Slide() {
  float elapsed = 0;
  // A duration of 0 skips the loop, so nothing is divided by zero and the bar goes straight to its
  // end.
  while (elapsed < animDuration) {
    const float b = std::min(1.0f, elapsed / animDuration);
    // Leaving: ease-in, so the bar accelerates away; arriving: ease-out, so it settles.
    const float v = useOut2 ? b * b * b : (b - 1) * (b - 1) * (b - 1) + 1;
    placeBar(animStartPos + (animEndPos - animStartPos) * v);
    co_await engine::nextFrame();
    elapsed += engine().time().deltaTime;
  }
  // The loop ends without drawing the final position, so it is set here exactly.
  placeBar(animEndPos);
}

void ReplayBar::placeBar(const engine::Vec3& position) {
  if (engine::RectTransform* bar = rect()) bar->setAnchoredPosition3D(position);
}

engine::RectTransform* ReplayBar::rect() const { return sceneObject().getComponent<engine::RectTransform>(); }

namespace {

engine::SceneObject& copyStripe(const engine::SceneObject& stripe, engine::SceneObject& parent, int index) {
  engine::SceneObject& copy = parent.createChild(stripe.name() + " " + std::to_string(index));
  // Kept inactive until Show has positioned and sized it.
  copy.setActive(false);
  // The template must have a RectTransform, which Show checks before copying; its image is
  // optional.
  const auto* from = stripe.getComponent<engine::RectTransform>();
  auto& to = copy.addComponent<engine::RectTransform>();
  to.setAnchors(from->anchorMin(), from->anchorMax());
  to.setPivot(from->pivot());
  if (const auto* look = stripe.getComponent<engine::Image>()) {
    auto& image = copy.addComponent<engine::Image>();
    image.setSprite(look->sprite());
    image.setColor(look->color());
    image.setType(look->type());
    // The stripes are for display only and take no pointer input.
    image.setRaycastTarget(false);
  }
  return copy;
}

}  // namespace

}  // namespace skimap
