// The cluster popup: paging the list with a short ease-out, and the scroll buttons and covers
// that show which way more entries lie.
#include "ui/Cluster_Popup.h"

#include "ui/PopupLayout.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace skimap {

using namespace popup_layout;

namespace {

constexpr double kTicksPerMillisecond = 1e4;

}  // namespace

void Cluster_Popup::ScrollAction(int direction) {
  if (direction == 1) {
    if (ScrollValue == 0) return;
    ScrollStartValue = ScrollValue;
    ScrollValue = std::max(ScrollValue - VisibleContentHeight, 0.0f);
  } else {
    // The down button, and any other value like it (then also from the end on, which stays put).
    if (direction == -1 && ScrollValue == MaxScrollValue) return;
    ScrollStartValue = ScrollValue;
    ScrollValue = std::min(ScrollValue + VisibleContentHeight, MaxScrollValue);
  }
  setActive(ScrollAbdecker_Top, true);
  setActive(ScrollAbdecker_Bottom, true);
  scrollAnimationOn = true;
  ScrollAnimStartTime = nowTicks();
  scrollTask_.stop();
  scrollTask_ = startTask(ScrollAnimation(), "scroll animation");
}

// A sinusoidal ease-out over ScrollAnimDuration on the wall clock.
engine::Task Cluster_Popup::ScrollAnimation() {
  while (scrollAnimationOn) {
    const double t =
        static_cast<double>(nowTicks() - ScrollAnimStartTime) / (ScrollAnimDuration * kTicksPerMillisecond);
    if (t >= 1) {
      FinishScrollAnimation();
      co_return;
    }
    const auto eased = static_cast<float>(std::sin(t * std::numbers::pi / 2));
    if (engine::RectTransform* group = rectOf(ScrollGroup))
      group->setAnchoredPosition({0, ScrollStartValue + eased * (ScrollValue - ScrollStartValue)});
    co_await engine::nextFrame();
  }
}

void Cluster_Popup::FinishScrollAnimation() {
  if (!scrollAnimationOn) return;
  scrollTask_.stop();
  scrollAnimationOn = false;
  if (engine::RectTransform* group = rectOf(ScrollGroup)) group->setAnchoredPosition({0, ScrollValue});
  UpdateScrollers();
}

void Cluster_Popup::StopScrollAnimation() {
  if (!scrollAnimationOn) return;
  scrollTask_.stop();
  scrollAnimationOn = false;
}

void Cluster_Popup::UpdateScrollers() {
  const bool atTop = ScrollValue <= 0;
  const bool atBottom = ScrollValue >= MaxScrollValue;
  setActive(ScrollBtn_Up, !atTop);
  setActive(ScrollBtn_Down, !atBottom);
  setActive(ScrollAbdecker_Top, !atTop);
  setActive(ScrollAbdecker_Bottom, !atBottom);
}

}  // namespace skimap
