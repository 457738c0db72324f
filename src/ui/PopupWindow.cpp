// The popups' common part: closing on a tap elsewhere and the opening animation.
#include "ui/PopupWindow.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace skimap {
namespace {

constexpr double kTicksPerSecond = 1e7;
constexpr double kTicksPerMillisecond = 1e4;

}  // namespace

void PopupWindow::CloseWinIfNotClicked() {
  if (windowOpen && !windowClicked) CloseWindow();
}

float PopupWindow::animationScale(float t) {
  const float u = t - 1;
  return 1 + 2.70158f * u * u * u + 1.70158f * u * u;
}

std::int64_t PopupWindow::nowTicks() const {
  return static_cast<std::int64_t>(engine().time().realtimeSinceStartup * kTicksPerSecond);
}

void PopupWindow::startOpeningAnimation() {
  transform().setLocalScale({0, 0, 0});
  animationOn = true;
  AnimStartTime = nowTicks();
  animationTask_.stop();
  animationTask_ = startTask(Animation(), "opening animation");
}

// Runs on the wall clock, so that the popup opens also while the map's time stands still.
engine::Task PopupWindow::Animation() {
  while (animationOn) {
    const double t = static_cast<double>(nowTicks() - AnimStartTime) / (AnimDuration * kTicksPerMillisecond);
    if (t >= 1) {
      FinishAnimation();
      co_return;
    }
    const float s = animationScale(static_cast<float>(t));
    transform().setLocalScale({s, s, 1});
    co_await engine::nextFrame();
  }
}

void PopupWindow::FinishAnimation() {
  if (!animationOn) return;
  animationTask_.stop();
  animationOn = false;
  transform().setLocalScale({1, 1, 1});
  animationFinished();
}

void PopupWindow::StopAnimation() {
  if (!animationOn) return;
  animationTask_.stop();
  animationOn = false;
}

}  // namespace skimap
