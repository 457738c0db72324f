// The augmented-reality mode's manager as far as the rest of the map consults it: whether the
// mode is on. The label layer places and sorts its labels differently while it is.
#pragma once

#include "engine/core/Component.h"

namespace skimap {

/// The augmented-reality mode manager.
class AR_MNG : public engine::Component {
 public:
  /// The manager of the current scene, set when it is created.
  static inline AR_MNG* Instance = nullptr;

  /// The mode is on.
  bool AR_OnOff = false;

  /// True while the mode is on.
  bool IsOn() const { return AR_OnOff; }
  /// True when a manager exists and its mode is on.
  static bool ModeOn() { return Instance != nullptr && Instance->AR_OnOff; }

  void awake() override { Instance = this; }
  void onDestroy() override {
    if (Instance == this) Instance = nullptr;
  }
  ~AR_MNG() override {
    if (Instance == this) Instance = nullptr;
  }
};

}  // namespace skimap
