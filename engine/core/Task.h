// Stepped tasks: C++20 coroutines that run across frames on the main thread.
//
// A component starts a task with startTask(); the task runs at once until its first wait, then
// the engine resumes it in later frames:
//
//   engine::Task Poll() {
//     for (;;) {
//       co_await engine::waitSeconds(0.2f);   // scaled time: frozen while the time scale is 0
//       check();
//     }
//   }
//   handle_ = startTask(Poll());
//   handle_.stop();                            // never runs again
//
// Waits: nextFrame() (the task stage of the next frame), waitSeconds(s) (scaled time),
// waitRealSeconds(s) (real time), endOfFrame() (after rendering, this frame). A task may
// `co_await` another Task; the inner one runs to its end first and its exception propagates.
// Tasks end when their component is destroyed or its scene object becomes inactive.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <utility>

namespace engine {

class Component;
class TaskScheduler;

/// What a suspended task waits for.
enum class WaitKind { None, NextFrame, ScaledSeconds, RealSeconds, EndOfFrame };

/// A wait as a task asks for it (relative) and as the scheduler keeps it (absolute).
struct WaitRequest {
  WaitKind kind = WaitKind::None;  ///< what to wait for
  double seconds = 0;              ///< duration asked for
};

/// Run state of one started task (the outermost coroutine and everything it awaits).
struct TaskState {
  std::coroutine_handle<> root;     ///< outermost coroutine frame, owned here
  std::coroutine_handle<> current;  ///< innermost suspended coroutine, resumed next
  WaitRequest request;              ///< the wait asked for at the last suspension
  double until = 0;                 ///< absolute time the wait ends (scaled or real)
  std::int64_t frame = 0;           ///< frame in which the wait was asked for
  Component* owner = nullptr;       ///< the component that started it
  std::string name;                 ///< for log lines ("Component.task")
  bool running = false;             ///< inside a resume right now
  bool finished = false;            ///< ended, stopped or failed; the frame is gone

  ~TaskState();
  /// Destroys the coroutine frames and marks the task finished.
  void destroyFrames();
};

/// Coroutine return type of a stepped task.
class [[nodiscard]] Task {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  /// Resumes the awaiting coroutine when an inner task ends.
  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle finished) noexcept;
    void await_resume() const noexcept {}
  };

  struct promise_type {
    TaskState* state = nullptr;           ///< the run state of the outermost task
    std::coroutine_handle<> continuation; ///< awaiting coroutine, for inner tasks
    std::exception_ptr exception;         ///< escaped exception

    Task get_return_object() { return Task(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}
    void unhandled_exception() noexcept { exception = std::current_exception(); }
  };

  /// Runs an inner task to its end inside the awaiting one.
  struct InnerAwaiter {
    Handle inner;
    bool await_ready() const noexcept { return !inner || inner.done(); }
    template <class Promise>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> outer) noexcept {
      inner.promise().state = outer.promise().state;
      inner.promise().continuation = outer;
      inner.promise().state->current = inner;
      return inner;
    }
    void await_resume() const {
      if (inner && inner.promise().exception) std::rethrow_exception(inner.promise().exception);
    }
  };

  Task() = default;
  Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Task& operator=(Task&& other) noexcept {
    if (this != &other) {
      reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task() { reset(); }

  /// Awaiting a task runs it as part of the awaiting one.
  InnerAwaiter operator co_await() && noexcept { return {handle_}; }
  /// Awaiting a task runs it as part of the awaiting one.
  InnerAwaiter operator co_await() & noexcept { return {handle_}; }

  /// Hands the coroutine frame to the caller (the scheduler owns it from then on).
  Handle release() { return std::exchange(handle_, {}); }
  /// True when the task holds a coroutine.
  bool valid() const { return static_cast<bool>(handle_); }

 private:
  explicit Task(Handle handle) : handle_(handle) {}
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

/// Suspends a task until a wait ends.
struct WaitAwaiter {
  WaitRequest request;
  bool await_ready() const noexcept { return false; }
  template <class Promise>
  void await_suspend(std::coroutine_handle<Promise> task) const noexcept {
    task.promise().state->current = task;
    task.promise().state->request = request;
  }
  void await_resume() const noexcept {}
};

/// Waits until the task stage of the next frame.
inline WaitAwaiter nextFrame() { return {{WaitKind::NextFrame, 0}}; }
/// Waits the given seconds of scaled time (frozen while the time scale is 0).
inline WaitAwaiter waitSeconds(double seconds) { return {{WaitKind::ScaledSeconds, seconds}}; }
/// Waits the given seconds of real time (runs on while the time scale is 0).
inline WaitAwaiter waitRealSeconds(double seconds) { return {{WaitKind::RealSeconds, seconds}}; }
/// Waits until the end of the current frame, after rendering.
inline WaitAwaiter endOfFrame() { return {{WaitKind::EndOfFrame, 0}}; }

/// The owner's handle of a started task; stopping through it ends the task before its next step.
class TaskHandle {
 public:
  TaskHandle() = default;
  /// A handle of a run state.
  explicit TaskHandle(std::weak_ptr<TaskState> state) : state_(std::move(state)) {}
  /// True while the task has not ended.
  bool running() const;
  /// Ends the task; it never runs again. Safe on an empty or ended handle.
  void stop();
  /// Forgets the task without stopping it.
  void reset() { state_.reset(); }
  /// True when the handle refers to a task (running or not).
  bool empty() const { return state_.expired(); }

 private:
  std::weak_ptr<TaskState> state_;
};

}  // namespace engine
