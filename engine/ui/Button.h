// A push button: fires its click listeners when a press on it is released while the pointer is
// still over it (sliding off before lifting cancels), unless it or a CanvasGroup above it is
// not interactable. It tracks whether it is pressed and hovered for controls that change their
// look while pressed.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

#include <functional>
#include <vector>

namespace engine {

/// A clickable control on a UI element with a raycast-target graphic.
class Button final : public Component,
                     public PointerDownHandler,
                     public PointerUpHandler,
                     public PointerClickHandler,
                     public PointerEnterHandler,
                     public PointerExitHandler {
 public:
  Button() = default;

  /// True when presses reach the listeners.
  bool interactable() const { return interactable_; }
  /// Sets whether presses reach the listeners.
  void setInteractable(bool interactable) { interactable_ = interactable; }
  /// True when the button and every CanvasGroup above it are interactable.
  bool isInteractable() const;
  /// Adds a listener called on every click.
  void addListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
  /// Removes every listener.
  void removeAllListeners() { listeners_.clear(); }
  /// Calls the listeners as a click does (when interactable).
  void click();

  /// True while a pointer that went down on the button is held.
  bool pressed() const { return pressed_; }
  /// True while a pointer is over the button.
  bool hovered() const { return hovered_; }

  void onPointerDown(const PointerEvent& event) override;
  void onPointerUp(const PointerEvent& event) override;
  void onPointerClick(const PointerEvent& event) override;
  void onPointerEnter(const PointerEvent& event) override;
  void onPointerExit(const PointerEvent& event) override;
  void onDisable() override;

 private:
  std::vector<std::function<void()>> listeners_;
  bool interactable_ = true;
  bool pressed_ = false;
  bool hovered_ = false;
};

}  // namespace engine
