// What the map's three popups share: the open flag, the flag of a touch on the popup itself,
// and the opening animation. The popup scales up from nothing with a slight overshoot over
// AnimDuration, on the wall clock, so that it also opens while the map's time stands still.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Task.h"

#include <cstdint>

namespace skimap {

/// The common part of the point-of-interest, lift and cluster popups (see the file comment).
class PopupWindow : public engine::Component {
 public:
  bool windowOpen = false;         ///< the popup is open
  bool windowClicked = false;      ///< the popup itself is being touched (nothing sets it)
  bool animationOn = false;        ///< the opening animation runs
  std::int64_t AnimStartTime = 0;  ///< its start, ticks of 100 ns of the wall clock
  float AnimDuration = 1000;       ///< its duration, milliseconds

  /// Closes the popup (harmless when closed).
  virtual void CloseWindow() = 0;
  /// Closes the popup unless it is being touched.
  void CloseWinIfNotClicked();
  /// True while open.
  bool IsWindowOpen() const { return windowOpen; }
  /// Sets whether the popup itself is being touched.
  void SetWindowClick(bool val) { windowClicked = val; }
  /// Stops the opening animation where it is.
  void StopAnimation();
  /// Ends the opening animation at full size.
  void FinishAnimation();

  /// Scale of the opening animation at a fraction t of its duration (ease-out with overshoot).
  static float animationScale(float t);

 protected:
  /// Scales the popup to nothing and starts the opening animation.
  void startOpeningAnimation();
  /// Called when the opening animation has ended at full size.
  virtual void animationFinished() {}
  /// The wall clock in ticks of 100 ns.
  std::int64_t nowTicks() const;

 private:
  engine::Task Animation();

  engine::TaskHandle animationTask_;
};

}  // namespace skimap
