// Coroutine plumbing of stepped tasks and the scheduler that resumes them.
#include "engine/core/Task.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/TaskScheduler.h"

#include <algorithm>

namespace engine {

// Carries each task through a cycle of resume, suspend and filing of its next wait. start() wraps
// the outermost coroutine in a shared TaskState and steps it at once; after that runDue() and
// runEndOfFrame() pick the states whose request has come due and pass them to resume(). Awaiters
// write the innermost coroutine and the wait into that state, and afterResume() turns the wait
// into a deadline or finishes the task. Ended states stay listed until compact() drops them.
// DelayedCalls is separate: it keeps named calls sorted out by due time.
std::coroutine_handle<> Task::FinalAwaiter::await_suspend(Handle finished) noexcept {
  if (auto outer = finished.promise().continuation) {
    finished.promise().state->current = outer;
    return outer;
  }
  return std::noop_coroutine();
}

TaskState::~TaskState() { destroyFrames(); }

// May run twice for one state, from finish() and again from the destructor; the cleared root makes
// the second call harmless.
void TaskState::destroyFrames() {
  if (root) root.destroy();  // destroying the outer frame destroys the inner tasks it awaits
  root = {};
  current = {};
  finished = true;
}

bool TaskHandle::running() const {
  const auto state = state_.lock();
  return state && !state->finished;
}

void TaskHandle::stop() {
  const auto state = state_.lock();
  if (!state || state->finished) return;
  if (state->owner) state->owner->engine().tasks().stop(*state);
}

TaskScheduler::~TaskScheduler() { clear(); }

TaskHandle TaskScheduler::start(Component& owner, Task task, std::string name) {
  if (!task.valid()) return {};
  auto state = std::make_shared<TaskState>();
  const Task::Handle handle = task.release();
  // Must be set before the first resume, because the awaiters reach the run state through the
  // promise.
  handle.promise().state = state.get();
  state->root = handle;
  state->current = handle;
  state->owner = &owner;
  state->name = owner.className() + "." + std::move(name);
  // Listed and counted before the first step, so that stopAll() can already find the task if that
  // step ends its owner's tasks.
  states_.push_back(state);
  ++owner.liveTasks_;
  resume(state);
  return TaskHandle(state);
}

void TaskScheduler::resume(const std::shared_ptr<TaskState>& state) {
  state->running = true;
  // Cleared first, so a step that suspends without a WaitAwaiter leaves None rather than the
  // previous wait.
  state->request = {};
  state->current.resume();
  state->running = false;
  afterResume(state);
}

void TaskScheduler::afterResume(const std::shared_ptr<TaskState>& state) {
  if (state->finished) {  // stopped from inside its own step
    state->destroyFrames();
    return;
  }
  auto root = Task::Handle::from_address(state->root.address());
  // The root stays suspended at its final point instead of freeing itself, so done() and the
  // promise's exception can still be read here.
  if (root.done()) {
    if (root.promise().exception) {
      const auto error = root.promise().exception;
      engine_.runGuarded(state->name, [&] { std::rethrow_exception(error); });
    }
    finish(*state);
    return;
  }
  const Time& t = engine_.time();
  state->frame = t.frameCount;
  switch (state->request.kind) {
    // Deadlines count from the frame's clock: waitSeconds(0.2) asked for at scaled time 10.0 ends
    // in the first runDue() at 10.2 or later.
    case WaitKind::ScaledSeconds: state->until = t.time + state->request.seconds; break;
    case WaitKind::RealSeconds: state->until = t.realtimeSinceStartup + state->request.seconds; break;
    default: state->until = 0; break;
  }
}

void TaskScheduler::finish(TaskState& state) {
  if (state.owner) {
    --state.owner->liveTasks_;
    state.owner = nullptr;
  }
  state.destroyFrames();
}

void TaskScheduler::runDue() {
  const Time& t = engine_.time();
  // Resumed tasks may start others, which grows states_. The copy keeps iteration valid and the
  // states alive, and new tasks are not stepped twice in this pass.
  const std::vector<std::shared_ptr<TaskState>> snapshot = states_;
  for (const auto& state : snapshot) {
    if (state->finished || state->running) continue;
    bool due = false;
    switch (state->request.kind) {
      // A wait asked for in frame 7 stores 7, so it is due once frameCount reaches 8.
      case WaitKind::NextFrame: due = state->frame < t.frameCount; break;
      case WaitKind::ScaledSeconds: due = t.time >= state->until; break;
      case WaitKind::RealSeconds: due = t.realtimeSinceStartup >= state->until; break;
      case WaitKind::None: due = true; break;  // awaited nothing that suspends: step again
      case WaitKind::EndOfFrame: break;
    }
    if (due) resume(state);
  }
  compact();
}

void TaskScheduler::runEndOfFrame() {
  const std::int64_t frame = engine_.time().frameCount;
  std::vector<std::shared_ptr<TaskState>> due;
  for (const auto& state : states_)
    if (!state->finished && state->request.kind == WaitKind::EndOfFrame && state->frame <= frame) due.push_back(state);
  // Gathered beforehand, so a task that awaits endOfFrame() again is not resumed twice in one
  // pass; one stopped by an earlier task is skipped.
  for (const auto& state : due)
    if (!state->finished) resume(state);
  compact();
}

void TaskScheduler::stop(TaskState& state) {
  if (state.finished) return;
  if (!state.running) {
    finish(state);
    return;
  }
  // A task stopping itself: its frame is destroyed once its step returns.
  state.finished = true;
  // The owner is released here because afterResume() only destroys the frames of a task already
  // marked finished.
  if (state.owner) --state.owner->liveTasks_;
  state.owner = nullptr;
}

void TaskScheduler::stopAll(Component& owner) {
  if (owner.liveTasks_ == 0) return;
  for (const auto& state : states_)
    if (state->owner == &owner) stop(*state);
}

void TaskScheduler::clear() {
  for (const auto& state : states_)
    if (!state->running) finish(*state);
  states_.clear();
}

std::size_t TaskScheduler::runningCount() const {
  return static_cast<std::size_t>(std::count_if(states_.begin(), states_.end(), [](const auto& s) { return !s->finished; }));
}

void TaskScheduler::compact() {
  // A task that stopped itself stays listed while its step is still on the stack.
  std::erase_if(states_, [](const auto& s) { return s->finished && !s->running; });
}

void DelayedCalls::add(Component& owner, std::string method, double delay) {
  calls_.push_back({&owner, std::move(method), engine_.time().time + delay, nextOrder_++});
}

void DelayedCalls::cancel(const Component& owner, const std::string& method) {
  std::erase_if(calls_, [&](const Call& c) { return c.owner == &owner && (method.empty() || c.method == method); });
}

bool DelayedCalls::pending(const Component& owner, const std::string& method) const {
  return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) { return c.owner == &owner && c.method == method; });
}

void DelayedCalls::runDue() {
  const double now = engine_.time().time;
  std::vector<Call> due;
  for (const Call& c : calls_)
    if (c.due <= now) due.push_back(c);
  // Equal due times run in the order they were added. Calls added during this pass wait for the
  // next one, even with zero delay.
  std::sort(due.begin(), due.end(), [](const Call& a, const Call& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
  for (const Call& call : due) {
    // An earlier call may have cancelled this one (or destroyed its owner, which cancels).
    const auto it = std::find_if(calls_.begin(), calls_.end(), [&](const Call& c) { return c.order == call.order; });
    if (it == calls_.end()) continue;
    // Removed before it runs, so the method sees itself as no longer pending and can schedule
    // itself again.
    calls_.erase(it);
    auto* owner = const_cast<Component*>(call.owner);
    engine_.runGuarded(owner->className() + "." + call.method, [&] {
      if (!owner->receive(call.method, {}))
        Log::error("delayed call: " + owner->className() + " has no method \"" + call.method + "\"");
    });
  }
}

}  // namespace engine
