// Runs stepped tasks: resumes each when its wait has ended, in the stage of the frame the
// wait belongs to, and ends them with their owner.
#pragma once

#include "engine/core/Task.h"

#include <memory>
#include <vector>

namespace engine {

class Engine;
class Component;

/// The engine's list of running stepped tasks.
class TaskScheduler {
 public:
  explicit TaskScheduler(Engine& engine) : engine_(engine) {}
  ~TaskScheduler();

  /// Starts a task for an owner: runs it now until its first wait.
  TaskHandle start(Component& owner, Task task, std::string name);
  /// Resumes the tasks whose next-frame, scaled or real-time wait has ended (frame step 4).
  void runDue();
  /// Resumes the tasks waiting for the end of the frame (frame step 7).
  void runEndOfFrame();
  /// Ends one task; a task that stops itself ends when its current step returns.
  void stop(TaskState& state);
  /// Ends every task of an owner.
  void stopAll(Component& owner);
  /// Ends every task.
  void clear();
  /// Number of tasks that have not ended.
  std::size_t runningCount() const;

 private:
  void resume(const std::shared_ptr<TaskState>& state);
  void afterResume(const std::shared_ptr<TaskState>& state);
  void finish(TaskState& state);
  void compact();

  Engine& engine_;
  std::vector<std::shared_ptr<TaskState>> states_;
};

/// Delayed calls of a component's method by name, on scaled time.
class DelayedCalls {
 public:
  explicit DelayedCalls(Engine& engine) : engine_(engine) {}

  /// Calls the owner's method when the scaled time reaches now + delay.
  void add(Component& owner, std::string method, double delay);
  /// Cancels the owner's pending calls of a method (all methods when method is empty).
  void cancel(const Component& owner, const std::string& method);
  /// True while a call of the owner's method is pending.
  bool pending(const Component& owner, const std::string& method) const;
  /// Runs the calls that are due, in the order of their due time (frame step 4).
  void runDue();
  /// Forgets every pending call.
  void clear() { calls_.clear(); }

 private:
  struct Call {
    const Component* owner;
    std::string method;
    double due;
    std::uint64_t order;
  };
  Engine& engine_;
  std::vector<Call> calls_;
  std::uint64_t nextOrder_ = 0;
};

}  // namespace engine
