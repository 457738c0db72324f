// The frame's input: touches, the mouse and the keyboard, fed by the app (the desktop viewer,
// the host bridge) or by tests, and read by the UI, the gestures and the map.
//
// Feeding queues events; they are applied at the start of the next frame (frame step 1), so
// every reader of a frame sees the same state. Positions are screen pixels from the lower-left
// corner (an app whose window counts from the top converts: y = height - 1 - windowY). Within
// one frame every pointer, button and key changes at most once: a press and release that arrive
// between the same two frames are seen as down in one frame and up in the next, so that no tap
// is lost; the events after such a second change wait for the next frame, in order.
//
// Reading: a touch is seen with phase Began in the frame it went down, Moved or Stationary while
// held, and Ended (or Canceled) in the frame it lifted, then it is gone. The primary pointer is
// the touch that went down while no other touch was held, or else the left mouse button:
// primaryWentDown() / primaryWentUp() tell that it went down or up in this frame (what the map
// calls a touch-down and touch-up). Keys report down this frame, held, and up this frame.
// All on the main thread.
#pragma once

#include "engine/core/Engine.h"
#include "engine/input/Keys.h"
#include "engine/math/MathTypes.h"

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

namespace engine {

/// Stage of a pointer in the current frame.
enum class PointerPhase { Began, Moved, Stationary, Ended, Canceled };

/// One touch as seen in the current frame.
struct Touch {
  int id = 0;                         ///< the host's touch id
  Vec2 position{0};                   ///< screen pixels from the lower-left corner
  Vec2 delta{0};                      ///< movement since the previous frame
  Vec2 pressPosition{0};              ///< where it went down
  PointerPhase phase = PointerPhase::Began;  ///< stage in this frame

  /// True in the frame it lifted (ended or canceled).
  bool lifted() const { return phase == PointerPhase::Ended || phase == PointerPhase::Canceled; }
};

/// Mouse buttons.
enum class MouseButton { Left, Right, Middle };

/// The mouse as seen in the current frame.
struct MouseState {
  bool present = false;   ///< true once the app reported a mouse position
  Vec2 position{0};       ///< screen pixels from the lower-left corner
  Vec2 delta{0};          ///< movement since the previous frame
  float wheel = 0;        ///< wheel notches turned in this frame (positive: away from the user)
  std::array<bool, 3> held{};      ///< button held, by MouseButton
  std::array<bool, 3> wentDown{};  ///< button went down in this frame
  std::array<bool, 3> wentUp{};    ///< button went up in this frame
};

/// Touches, mouse and keys of the current frame.
class Input final : public EngineSystem {
 public:
  /// Input for the engine (reads its frame count).
  explicit Input(Engine& engine) : engine_(engine) {}

  // ---- feeding (applied at the next frame start) ----
  /// A finger touched the screen.
  void touchDown(int id, Vec2 position);
  /// A finger moved.
  void touchMove(int id, Vec2 position);
  /// A finger lifted.
  void touchUp(int id, Vec2 position);
  /// The system took the touch away (a call, a gesture of the OS).
  void touchCancel(int id);
  /// The mouse moved to a position.
  void mouseMove(Vec2 position);
  /// A mouse button went down or up (at the last mouse position).
  void mouseButton(MouseButton button, bool down);
  /// The wheel turned by notches (positive: away from the user).
  void mouseWheel(float notches);
  /// A key went down or up.
  void key(Key key, bool down);
  /// Lifts every touch, button and key (on loss of focus), at the next frame start.
  void releaseAll();

  // ---- reading (the current frame) ----
  /// Frame step 1: applies the queued events (once per frame).
  void beginFrame() override { applyPending(); }
  /// Applies the queued events unless this frame's were applied already.
  void applyPending();

  /// The touches of this frame, in the order they went down.
  const std::vector<Touch>& touches() const { return touches_; }
  /// The touch with the id, or nullptr.
  const Touch* touch(int id) const;
  /// The mouse.
  const MouseState& mouse() const { return mouse_; }
  /// True when the key went down in this frame.
  bool keyDown(Key key) const { return keyFlags(key).wentDown; }
  /// True while the key is held.
  bool keyHeld(Key key) const { return keyFlags(key).held; }
  /// True when the key went up in this frame.
  bool keyUp(Key key) const { return keyFlags(key).wentUp; }
  /// True when either shift key is held.
  bool shiftHeld() const { return keyHeld(Key::LeftShift) || keyHeld(Key::RightShift); }
  /// True when the back key (Escape) went down in this frame.
  bool backKeyDown() const { return keyDown(kBackKey); }

  /// True when the primary pointer went down in this frame.
  bool primaryWentDown() const { return primaryDown_; }
  /// True when the primary pointer went up in this frame.
  bool primaryWentUp() const { return primaryUp_; }
  /// True while the primary pointer is held.
  bool primaryHeld() const { return primaryHeld_; }
  /// Position of the primary pointer (the last known one when none is held).
  Vec2 primaryPosition() const { return primaryPosition_; }

 private:
  enum class EventKind { TouchDown, TouchMove, TouchUp, TouchCancel, MouseMove, MouseButton, Wheel, Key, ReleaseAll };
  struct Event {
    EventKind kind;
    int id = 0;         // touch id, button or key
    Vec2 position{0};
    bool down = false;
    float amount = 0;
  };
  struct KeyFlags {
    bool held = false;
    bool wentDown = false;
    bool wentUp = false;
  };
  const KeyFlags& keyFlags(Key key) const { return keys_[static_cast<std::size_t>(key)]; }
  void startFrame();
  bool apply(const Event& event);
  bool applyTouch(const Event& event);
  bool applyMouseButton(const Event& event);
  bool applyKey(const Event& event);
  void applyReleaseAll();
  void updatePrimary();
  Touch* findTouch(int id);

  Engine& engine_;
  std::deque<Event> queue_;
  std::vector<Touch> touches_;
  std::vector<int> changedTouches_;  // touch ids that went down or up in this frame
  MouseState mouse_;
  std::array<KeyFlags, static_cast<std::size_t>(Key::Count)> keys_{};
  std::optional<int> primaryTouch_;
  bool primaryDown_ = false;
  bool primaryUp_ = false;
  bool primaryHeld_ = false;
  Vec2 primaryPosition_{0};
  std::int64_t appliedFrame_ = -1;
};

}  // namespace engine
