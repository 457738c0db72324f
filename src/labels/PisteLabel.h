// The visibility checker of slope plates: the shared decision without the touch rule, since
// slope plates stay while a finger is on the map.
#pragma once

#include "labels/VisibilityChecker.h"

namespace skimap {

/// The slope plates' visibility checker.
class PisteLabel : public VisibilityChecker {
 public:
  /// Decides visibility without the touch rule.
  void DoVisibilityCheck() override { decideVisibility(false); }
};

}  // namespace skimap
