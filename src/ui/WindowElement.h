// Marks a touchable area of a popup: while a pointer is down on it, the map's touch-down work
// leaves the popups open.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"
#include "ui/WindowMNG.h"

namespace skimap {

/// Sets the window manager's window-click flag while pressed.
class WindowElement : public engine::Component, public engine::PointerDownHandler, public engine::PointerUpHandler {
 public:
  void onPointerDown(const engine::PointerEvent&) override { WindowMNG::setWindowClicked(true); }
  void onPointerUp(const engine::PointerEvent&) override { WindowMNG::setWindowClicked(false); }
};

}  // namespace skimap
