// The friends menu's background strip: its stretches.
#include "people/FriendMenuBG.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace skimap {

void FriendMenuBG::MoveBGOut(int NrOfFriends) {
  if (engine::Image* image = img.get()) image->setEnabled(true);
  // With the default sizes, three friends give 29 + 3 * 29 = 116; zero friends give the closed
  // width, so the strip is hidden again at the end.
  targetWidth = inWidth + static_cast<float>(NrOfFriends) * widthPerFriend;
  startStretch();
}

void FriendMenuBG::MoveBGIn() {
  targetWidth = inWidth;
  startStretch();
}

void FriendMenuBG::startStretch() {
  // Two running stretches would both set the width each frame.
  stretchTask_.stop();
  stretchUnfinished_ = true;
  // A hidden strip has no frames to stretch in: it takes its end size at once.
  if (!sceneObject().activeInHierarchy()) return finishStretch();
  stretchTask_ = startTask(Stretch(), "StretchFriendMenuBG");
}

engine::Task FriendMenuBG::Stretch() {
  float elapsed = 0;
  while (elapsed < duration) {
    // currentWidth stays fixed until the end, which makes this linear: from 29 to 116, half the
    // duration gives 72.5.
    setWidth(currentWidth + (targetWidth - currentWidth) * (elapsed / duration));
    co_await engine::nextFrame();
    elapsed += engine().time().deltaTime;
  }
  finishStretch();
}

void FriendMenuBG::finishStretch() {
  stretchUnfinished_ = false;
  setWidth(targetWidth);
  currentWidth = targetWidth;
  // Exact comparison works because MoveBGIn copies inWidth unchanged into targetWidth.
  if (currentWidth == inWidth)
    if (engine::Image* image = img.get()) image->setEnabled(false);
}

void FriendMenuBG::onDisable() {
  // Disabled mid-stretch, the strip jumps to its target width, and is hidden if it was closing.
  if (!stretchUnfinished_) return;
  stretchTask_.stop();
  finishStretch();
}

void FriendMenuBG::setWidth(float width) {
  if (engine::Image* image = img.get()) image->rectTransform().setSize({width, inWidth});
}

}  // namespace skimap
