// The test switch of the augmented-reality mode, for desktop development runs (on a phone the
// host app switches the mode with its message). Hit, it toggles the mode one second later.
// It deactivates itself when created on any other platform, and when its object is named
// "AR_buttonTR".
#pragma once

#include "engine/core/Component.h"

namespace skimap {

/// The test switch (see the file comment).
class AR_button : public engine::Component {
 public:
  AR_button();

  /// Seconds between the hit and the switch.
  static constexpr float kDelaySeconds = 1;

  /// The button was hit (named message "HitAction"): "DoAction" follows after a second.
  void HitAction();
  /// Toggles the mode (named message "DoAction").
  void DoAction();

  void awake() override;
};

}  // namespace skimap
