// Components: behaviour attached to a scene object, called by the engine through lifecycle hooks.
//
// Hooks, all virtual with empty defaults: awake (created, once, when its object is first active),
// onEnable, start (before its first update), update, lateUpdate (after every update of the frame),
// onDisable, onDestroy, onApplicationFocus. The engine calls update and lateUpdate only for
// components that ask for them in their constructor (Component(kUpdate | kLateUpdate)), so the
// many components that need no per-frame work cost nothing per frame.
//
// Names: a component class registers the method names it answers with answer(); named messages
// (SceneObject::sendMessage/broadcastMessage) and delayed calls (invoke) reach them by name.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Task.h"

#include <any>
#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace engine {

class Engine;
class SceneObject;
class Transform;

/// The single argument a named message may carry (empty for none).
using MessageArg = std::any;

/// Base of every component.
class Component : public Object {
 public:
  /// Per-frame hooks a component asks for.
  enum Hooks : unsigned { kNoHooks = 0, kUpdate = 1, kLateUpdate = 2 };

  /// A component that asks for the given per-frame hooks.
  explicit Component(unsigned hooks = kNoHooks) : hooks_(hooks) {}
  ~Component() override;

  /// Called once, when the object is first active (after the whole template or scene is built).
  virtual void awake() {}
  /// Called when the component becomes enabled and its object active.
  virtual void onEnable() {}
  /// Called before the first update, in the frame after it became enabled and active.
  virtual void start() {}
  /// Per-frame update (only with kUpdate).
  virtual void update() {}
  /// Update after all per-frame updates (only with kLateUpdate).
  virtual void lateUpdate() {}
  /// Called when the component becomes disabled or its object inactive.
  virtual void onDisable() {}
  /// Called when the component or its object is destroyed (only if it was awoken).
  virtual void onDestroy() {}
  /// Called when the application gains (true) or loses (false) focus.
  virtual void onApplicationFocus(bool focus) { (void)focus; }

  /// The scene object this component is attached to.
  SceneObject& sceneObject() const { return *object_; }
  /// The transform of its object.
  Transform& transform() const;
  /// The engine the object lives in.
  Engine& engine() const;

  /// True when the component's own enabled flag is set.
  bool enabled() const { return enabled_; }
  /// Enables or disables the component (calls onEnable/onDisable as its object is active).
  void setEnabled(bool enabled);
  /// True when enabled and its object is active in the hierarchy.
  bool isActiveAndEnabled() const;
  /// Destroys the component at the end of the frame.
  void destroy();
  /// The hooks it asked for.
  unsigned hooks() const { return hooks_; }

  /// Starts a stepped task owned by this component: it runs now until its first wait.
  /// Logs an error and returns an empty handle when the object is inactive.
  TaskHandle startTask(Task task, std::string name = "task");
  /// Stops a task through its handle and empties the handle.
  void stopTask(TaskHandle& handle);
  /// Stops every task this component started.
  void stopAllTasks();

  /// Calls the named method after the given seconds of scaled time.
  void invoke(const std::string& method, float delaySeconds);
  /// Cancels the pending delayed calls of a method.
  void cancelInvoke(const std::string& method);
  /// Cancels every pending delayed call of this component.
  void cancelAllInvokes();
  /// True while a delayed call of the method is pending.
  bool isInvoking(const std::string& method) const;

  /// True when the component answers the named method.
  bool answers(const std::string& method) const { return methods_.count(method) != 0; }
  /// Runs the named method with the argument; false when it does not answer the name.
  bool receive(const std::string& method, const MessageArg& arg);

  /// The class name used in log lines (the demangled type name without namespaces).
  const std::string& className() const;

 protected:
  /// Registers a method name without argument.
  void answer(const std::string& method, std::function<void()> handler);
  /// Registers a method name with one argument of type T (a wrong type raises std::bad_any_cast).
  template <class T>
  void answer(const std::string& method, std::function<void(const T&)> handler) {
    methods_[method] = [h = std::move(handler)](const MessageArg& arg) { h(std::any_cast<const T&>(arg)); };
  }
  /// Registers a method name with the raw argument.
  void answerAny(const std::string& method, std::function<void(const MessageArg&)> handler) {
    methods_[method] = std::move(handler);
  }

 private:
  friend class SceneObject;
  friend class Engine;
  friend class TaskScheduler;

  SceneObject* object_ = nullptr;
  unsigned hooks_;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool onEnableCalled_ = false;  // between onEnable and onDisable
  bool destroyRequested_ = false;
  int liveTasks_ = 0;            // tasks of this component that have not ended
  std::map<std::string, std::function<void(const MessageArg&)>> methods_;
  mutable std::string className_;
};

/// Demangled name of a type.
std::string demangledTypeName(const std::type_info& type);

}  // namespace engine
