// Hides the on-screen back control on iPhones, which have no back key to stand in for.
#pragma once

#include "engine/core/Component.h"

namespace skimap {

/// Deactivates its object on an iPhone when it first becomes active.
class BackButtonEnable : public engine::Component {
 public:
  /// Checks the platform.
  void start() override;
};

}  // namespace skimap
