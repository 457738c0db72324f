// The tap target of a point-of-interest marker: a press opens the point's popup through the
// window manager, unless the marker is hidden.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

namespace skimap {

/// A point-of-interest marker's tap target (see the file comment).
class ButtonPOI : public engine::Component, public engine::PointerDownHandler, public engine::PointerUpHandler {
 public:
  /// Opens the popup of the marker's point when the marker is shown.
  void onPointerDown(const engine::PointerEvent& event) override;
  /// Clears the window-click flag.
  void onPointerUp(const engine::PointerEvent& event) override;
};

}  // namespace skimap
