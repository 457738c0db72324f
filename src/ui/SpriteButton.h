// A popup button: shows its pressed look while a finger holds it, and sends the named message
// "HitAction" to its own object when the finger lifts over it (sliding off first cancels).
// Every press tells the window manager that a window is being touched.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/MathTypes.h"
#include "engine/resources/Sprite.h"
#include "engine/ui/PointerEvents.h"

#include <optional>

namespace skimap {

/// A button with a pressed look (see the file comment); its action components answer "HitAction".
class SpriteButton : public engine::Component,
                     public engine::PointerDownHandler,
                     public engine::PointerUpHandler,
                     public engine::PointerEnterHandler,
                     public engine::PointerExitHandler {
 public:
  std::optional<engine::Sprite> Sprite_orig;           ///< the image's sprite when created
  const engine::Sprite* Sprite_HL = nullptr;           ///< sprite shown while pressed (none: keep the sprite)
  bool down = false;                                   ///< a pointer is down on the button
  bool touched = false;                                ///< the pointer is over the button
  bool colorizeButton = false;                         ///< tint the image while pressed
  engine::Color BtnOrigColor{1, 1, 1, 1};              ///< the image's colour when created
  engine::Color BtnHLcolor{0.8f, 0.8f, 0.8f, 1};       ///< tint while pressed
  bool includeText = false;                            ///< tint the texts below the button while pressed
  engine::Color TextOrigColor{1, 1, 1, 1};             ///< colour of the first text when created
  engine::Color TextHLcolor{0.8f, 0.8f, 0.8f, 1};      ///< text tint while pressed

  /// Records the normal look.
  void awake() override;
  void onPointerDown(const engine::PointerEvent& event) override;
  void onPointerUp(const engine::PointerEvent& event) override;
  void onPointerEnter(const engine::PointerEvent& event) override;
  void onPointerExit(const engine::PointerEvent& event) override;
  /// Shows the pressed look while pressed and over the button, the normal look otherwise.
  void updateHL();
};

}  // namespace skimap
