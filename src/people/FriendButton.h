// One picture button of the friends menu: a person's picture in a coloured ring, with a
// selection ring around it while the person is the selected one.
//
// A button rests behind the menu button while the menu is closed and slides to its slot when
// it opens. A slide lasts `duration` seconds of frame time: every frame the button covers the
// fraction t = elapsed / duration of its remaining way, so it starts fast and settles softly,
// and its ring fades in (out) with t. The parts are found by their place in the template: the
// ring is the third image in hierarchy order, the selection ring the third child.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/math/MathTypes.h"

#include <string>

namespace engine {
class Image;
class SceneObject;
}  // namespace engine

namespace skimap {

class FriendAndMeUpdater;

/// The friends menu's picture button (see the file comment).
class FriendButton : public engine::Component {
 public:
  FriendButton();

  /// Seconds of a slide.
  float duration = 0.4f;
  engine::Ref<engine::Image> ringImage;        ///< the ring around the picture
  engine::Ref<engine::Image> ringSelected;     ///< the selection ring's image
  engine::Color outColor;                      ///< the ring's designed colour
  engine::Color inColor;                       ///< outColor with alpha 0
  engine::Vec3 inPosition{0};                  ///< resting place, behind the menu button (pixels)
  engine::Vec3 outPosition{0};                 ///< place while the menu is open (pixels)
  engine::Ref<FriendAndMeUpdater> updater;     ///< the owner
  std::string myName;                          ///< the person key
  bool isOut = false;                          ///< the last slide was outwards
  bool isSelected = false;                     ///< the person is the selected one

  /// The button's click: flies to the person and marks this button selected.
  void iWasClicked();
  /// Marks the button selected or not (the selection ring shows the ring's colour or none).
  void setSelected(bool sel);
  /// Slides the button out to outPosition.
  void MoveButtonOut();
  /// Slides the button back to inPosition.
  void MoveButtonIn();
  /// outPosition becomes inPosition moved right by translationX pixels; an out button moves
  /// there at once.
  void UpdateOutPosition(float translationX);
  /// Sets the owner, the person key and the two places.
  void SetupButton(FriendAndMeUpdater& owner, const std::string& name, const engine::Vec3& inPos,
                   const engine::Vec3& outPos);
  /// True while a slide runs.
  bool sliding() const { return slideUnfinished_; }

  void start() override;
  void onDisable() override;

 private:
  void findParts();
  void startSlide(bool outwards);
  engine::Task Slide(bool outwards);
  void finishSlide();
  void showRingColour(const engine::Color& colour);

  bool partsFound_ = false;
  bool slideUnfinished_ = false;  // a slide started and has not reached its end
  engine::TaskHandle slideTask_;
};

}  // namespace skimap
