// Input: the queue of fed events and the frame state built from it.
#include "engine/input/Input.h"

#include <algorithm>

namespace engine {

// Feeding calls only append to a queue, and applyPending() later plays that queue into the touch,
// mouse and key state that readers see. Each applied frame first clears the previous frame's
// transitions, then takes events from the front until one reports that it must wait, and finally
// derives the primary pointer from the result. An apply function returns true when its event is
// used up, also when it had no effect, and false to leave it and everything behind it queued.
void Input::touchDown(int id, Vec2 position) { queue_.push_back({EventKind::TouchDown, id, position}); }
void Input::touchMove(int id, Vec2 position) { queue_.push_back({EventKind::TouchMove, id, position}); }
void Input::touchUp(int id, Vec2 position) { queue_.push_back({EventKind::TouchUp, id, position}); }
void Input::touchCancel(int id) { queue_.push_back({EventKind::TouchCancel, id}); }
void Input::mouseMove(Vec2 position) { queue_.push_back({EventKind::MouseMove, 0, position}); }
void Input::mouseButton(MouseButton button, bool down) {
  queue_.push_back({EventKind::MouseButton, static_cast<int>(button), {}, down});
}
void Input::mouseWheel(float notches) { queue_.push_back({EventKind::Wheel, 0, {}, false, notches}); }
void Input::key(Key key, bool down) { queue_.push_back({EventKind::Key, static_cast<int>(key), {}, down}); }
void Input::releaseAll() { queue_.push_back({EventKind::ReleaseAll}); }

// Also finds a touch that lifted in this frame, unlike findTouch(). The pointer leads into
// touches_, so don't keep it past the next applied frame.
const Touch* Input::touch(int id) const {
  const auto it = std::find_if(touches_.begin(), touches_.end(), [id](const Touch& t) { return t.id == id; });
  return it == touches_.end() ? nullptr : &*it;
}

Touch* Input::findTouch(int id) {
  const auto it = std::find_if(touches_.begin(), touches_.end(), [id](const Touch& t) { return t.id == id && !t.lifted(); });
  return it == touches_.end() ? nullptr : &*it;
}

void Input::applyPending() {
  const std::int64_t frame = engine_.time().frameCount;
  // A second call in the same frame changes nothing, so events fed in mid-frame wait for the next
  // one. The initial -1 lets frame 0 through.
  if (appliedFrame_ == frame) return;
  appliedFrame_ = frame;
  startFrame();
  while (!queue_.empty() && apply(queue_.front())) queue_.pop_front();
  updatePrimary();
}

void Input::startFrame() {
  // Lifted touches stay for the rest of their frame so that readers can see the end, and go here.
  std::erase_if(touches_, [](const Touch& t) { return t.lifted(); });
  for (Touch& t : touches_) {
    t.phase = PointerPhase::Stationary;
    t.delta = Vec2{0};
  }
  changedTouches_.clear();
  mouse_.delta = Vec2{0};
  mouse_.wheel = 0;
  mouse_.wentDown = {};
  mouse_.wentUp = {};
  for (KeyFlags& k : keys_) k.wentDown = k.wentUp = false;
  primaryDown_ = primaryUp_ = false;
  // Runs after the erase and before new events, so a new touch reusing the id isn't taken for the
  // old primary one.
  if (primaryTouch_ && !touch(*primaryTouch_)) primaryTouch_.reset();
}

bool Input::apply(const Event& event) {
  switch (event.kind) {
    case EventKind::TouchDown:
    case EventKind::TouchMove:
    case EventKind::TouchUp:
    case EventKind::TouchCancel:
      return applyTouch(event);
    case EventKind::MouseMove:
      // The first reported position gives no delta, as there is nothing to measure from.
      if (mouse_.present) mouse_.delta += event.position - mouse_.position;
      mouse_.present = true;
      mouse_.position = event.position;
      return true;
    case EventKind::MouseButton:
      return applyMouseButton(event);
    case EventKind::Wheel:
      mouse_.wheel += event.amount;
      return true;
    case EventKind::Key:
      return applyKey(event);
    case EventKind::ReleaseAll:
      applyReleaseAll();
      return true;
  }
  return true;
}

bool Input::applyTouch(const Event& event) {
  const bool changed = std::find(changedTouches_.begin(), changedTouches_.end(), event.id) != changedTouches_.end();
  Touch* t = findTouch(event.id);
  switch (event.kind) {
    case EventKind::TouchDown:
      if (t) break;        // already down: take it as a move
      if (changed) return false;  // lifted in this frame: down again in the next
      touches_.push_back({event.id, event.position, Vec2{0}, event.position, PointerPhase::Began});
      changedTouches_.push_back(event.id);
      return true;
    case EventKind::TouchUp:
    case EventKind::TouchCancel:
      if (!t) return true;
      if (changed) return false;  // went down in this frame: up in the next
      if (event.kind == EventKind::TouchUp) {
        // The lift position counts as a last movement; a cancel carries no position, so the touch
        // stays where it was.
        t->delta += event.position - t->position;
        t->position = event.position;
      }
      t->phase = event.kind == EventKind::TouchUp ? PointerPhase::Ended : PointerPhase::Canceled;
      changedTouches_.push_back(event.id);
      return true;
    default:
      break;
  }
  if (t) {
    t->delta += event.position - t->position;
    t->position = event.position;
    // A touch that began in this frame stays Began even if it moves. Going from x 10 to 15 and
    // back to 10 in one frame leaves Moved with a zero delta.
    if (t->phase == PointerPhase::Stationary && t->delta != Vec2{0}) t->phase = PointerPhase::Moved;
  }
  return true;
}

bool Input::applyMouseButton(const Event& event) {
  const auto b = static_cast<std::size_t>(event.id);
  // Unknown buttons and repeats of the current state are dropped as used up, so they can't block
  // the queue.
  if (b >= mouse_.held.size() || mouse_.held[b] == event.down) return true;
  // Down, up, down queued together thus take three frames, one change in each.
  if (mouse_.wentDown[b] || mouse_.wentUp[b]) return false;
  mouse_.held[b] = event.down;
  (event.down ? mouse_.wentDown : mouse_.wentUp)[b] = true;
  return true;
}

bool Input::applyKey(const Event& event) {
  const auto k = static_cast<std::size_t>(event.id);
  // A repeated down for a held key ends here and doesn't set wentDown again.
  if (k >= keys_.size() || keys_[k].held == event.down) return true;
  if (keys_[k].wentDown || keys_[k].wentUp) return false;
  keys_[k].held = event.down;
  (event.down ? keys_[k].wentDown : keys_[k].wentUp) = true;
  return true;
}

void Input::applyReleaseAll() {
  for (Touch& t : touches_) {
    // Keeps a touch that already ended in this frame as Ended.
    if (t.lifted()) continue;
    t.phase = PointerPhase::Canceled;
    changedTouches_.push_back(t.id);
  }
  for (std::size_t b = 0; b < mouse_.held.size(); ++b) {
    if (!mouse_.held[b]) continue;
    mouse_.held[b] = false;
    mouse_.wentUp[b] = true;
  }
  for (KeyFlags& k : keys_) {
    if (!k.held) continue;
    k.held = false;
    k.wentUp = true;
  }
}

void Input::updatePrimary() {
  if (!primaryTouch_) {
    // Any touch not in Began blocks the choice, even one lifting now. After the primary finger
    // lifts, a finger still down is therefore not promoted. If several begin together, the first
    // in touches_ wins.
    const bool othersHeld = std::any_of(touches_.begin(), touches_.end(),
                                        [](const Touch& t) { return t.phase != PointerPhase::Began; });
    const auto began = std::find_if(touches_.begin(), touches_.end(),
                                    [](const Touch& t) { return t.phase == PointerPhase::Began; });
    if (!othersHeld && began != touches_.end()) {
      primaryTouch_ = began->id;
      primaryDown_ = true;
    }
  }
  const Touch* primary = primaryTouch_ ? touch(*primaryTouch_) : nullptr;
  if (primary && primary->lifted()) primaryUp_ = true;
  const auto left = static_cast<std::size_t>(MouseButton::Left);
  primaryDown_ = primaryDown_ || mouse_.wentDown[left];
  primaryUp_ = primaryUp_ || mouse_.wentUp[left];
  primaryHeld_ = (primary && !primary->lifted()) || mouse_.held[left];
  // A primary touch takes precedence over the mouse; with neither, the last position stays.
  if (primary) primaryPosition_ = primary->position;
  else if (mouse_.present) primaryPosition_ = mouse_.position;
}

}  // namespace engine
