// Pointer events of UI elements and the handler interfaces components implement to get them.
//
// The UiSystem hit-tests every pointer against the canvases at the start of each frame (before
// any per-frame update) and finds the topmost graphic that is a raycast target. An event goes to
// the first object, from that graphic's object up through its ancestors, that has an enabled
// component implementing the event's handler; every such component on that object receives it.
//   - down: when a touch begins or the left mouse button goes down; that object becomes the
//     pointer's press target (or, without a down handler, the first object with a click handler);
//   - up: when the pointer lifts, to the press target, wherever the pointer is then;
//   - click: after up, to the first object with a click handler under the press, when the
//     pointer was released over that same object;
//   - enter / exit: to every object of the hovered chain (the hit object and its ancestors) that
//     the pointer enters or leaves; a touch enters at down and leaves after up, the mouse follows
//     its position; exits come first (innermost first), then enters (outermost first);
//   - begin drag / drag / end drag: to the first object with a drag handler under the press,
//     once the pointer has moved dragThreshold pixels from the press position, then every
//     frame it moves, and when it lifts.
// Each handler call is contained like a component hook: an exception is logged and the other
// handlers still run.
#pragma once

#include "engine/math/MathTypes.h"

namespace engine {

class SceneObject;

/// Pointer id of the mouse (touches use the host's ids, 0 and up).
inline constexpr int kMousePointerId = -1;

/// What a handler learns about the pointer.
struct PointerEvent {
  int pointerId = 0;                 ///< touch id, or kMousePointerId
  Vec2 position{0};                  ///< screen pixels from the lower-left corner
  Vec2 delta{0};                     ///< movement since the previous frame, pixels
  Vec2 pressPosition{0};             ///< where the pointer went down
  double pressTime = 0;              ///< unscaled time of the press, seconds
  SceneObject* hovered = nullptr;    ///< topmost hit object under the pointer now (or nullptr)
  SceneObject* pressed = nullptr;    ///< the press target (or nullptr)
  bool dragging = false;             ///< true once a drag began

  /// True when the pointer is now over the object or one of its descendants.
  bool isOver(const SceneObject& object) const;
};

/// Receives pointer-down events.
class PointerDownHandler {
 public:
  virtual ~PointerDownHandler() = default;
  /// A pointer went down over the component's object.
  virtual void onPointerDown(const PointerEvent& event) = 0;
};

/// Receives pointer-up events (sent to the object that took the press).
class PointerUpHandler {
 public:
  virtual ~PointerUpHandler() = default;
  /// The pointer that went down over the component's object lifted.
  virtual void onPointerUp(const PointerEvent& event) = 0;
};

/// Receives clicks: a press released over the same object.
class PointerClickHandler {
 public:
  virtual ~PointerClickHandler() = default;
  /// A press on the component's object was released over it.
  virtual void onPointerClick(const PointerEvent& event) = 0;
};

/// Receives pointer-enter events.
class PointerEnterHandler {
 public:
  virtual ~PointerEnterHandler() = default;
  /// A pointer came over the component's object (or one of its descendants).
  virtual void onPointerEnter(const PointerEvent& event) = 0;
};

/// Receives pointer-exit events.
class PointerExitHandler {
 public:
  virtual ~PointerExitHandler() = default;
  /// A pointer left the component's object and its descendants.
  virtual void onPointerExit(const PointerEvent& event) = 0;
};

/// Receives the start of a drag.
class BeginDragHandler {
 public:
  virtual ~BeginDragHandler() = default;
  /// The pointer pressed on the object moved beyond the drag threshold.
  virtual void onBeginDrag(const PointerEvent& event) = 0;
};

/// Receives drag steps.
class DragHandler {
 public:
  virtual ~DragHandler() = default;
  /// The dragging pointer moved.
  virtual void onDrag(const PointerEvent& event) = 0;
};

/// Receives the end of a drag.
class EndDragHandler {
 public:
  virtual ~EndDragHandler() = default;
  /// The dragging pointer lifted.
  virtual void onEndDrag(const PointerEvent& event) = 0;
};

}  // namespace engine
