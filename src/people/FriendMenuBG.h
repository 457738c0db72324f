// The friends menu's background strip: a translucent bar behind the menu button that stretches
// to the right under the picture buttons while the menu is open.
//
// Its size is (width, inWidth) in its own units; a stretch runs `duration` seconds of frame
// time from the last completed width to the target, so a stretch that interrupts another
// starts from where the previous completed one ended. Closed, the strip is hidden.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"

namespace engine {
class Image;
}

namespace skimap {

/// The friends menu's background strip (see the file comment).
class FriendMenuBG : public engine::Component {
 public:
  /// Seconds of a stretch.
  float duration = 0.18f;
  /// Width when closed, and the strip's fixed height.
  float inWidth = 29;
  /// Width added per shown person.
  float widthPerFriend = 29;
  /// The last completed width.
  float currentWidth = 29;
  /// The width the running stretch ends at.
  float targetWidth = 29;
  /// The strip's image.
  engine::Ref<engine::Image> img;

  /// Shows the strip and stretches it to hold NrOfFriends slots beside the menu button.
  void MoveBGOut(int NrOfFriends);
  /// Shrinks the strip back to the menu button and hides it at the end.
  void MoveBGIn();
  /// True while a stretch runs.
  bool stretching() const { return stretchUnfinished_; }

  void onDisable() override;

 private:
  void startStretch();
  engine::Task Stretch();
  void finishStretch();
  void setWidth(float width);

  bool stretchUnfinished_ = false;
  engine::TaskHandle stretchTask_;
};

}  // namespace skimap
