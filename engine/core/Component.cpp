// Component: enabling, tasks, delayed calls and named methods; the hooks are called by the
// scene object and the engine.
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TaskScheduler.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace engine {

// Implements what a component does besides its hooks: switching on and off, owning tasks and
// delayed calls, and answering methods by name. Tasks and delayed calls are passed on to the
// engine, which is reached through the scene object, so several methods first check that there is
// one. The flag onEnableCalled_ pairs each OnDisable run here with an earlier OnEnable.
std::string demangledTypeName(const std::type_info& type) {
  int status = 0;
  // The demangler returns memory from malloc, so it has to be released with std::free and not
  // delete. If it fails, the raw type name is used.
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  std::string full = status == 0 && name ? name.get() : type.name();
  return full;
}

Component::~Component() {
  if (object_) {
    object_->engine().tasks().stopAll(*this);
    object_->engine().delayedCalls().cancel(*this, {});
  }
}

Transform& Component::transform() const { return object_->transform(); }

Engine& Component::engine() const { return object_->engine(); }

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyRequested_ && object_ && object_->activeInHierarchy() && object_->live_;
}

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Without a live, active object only the flag changes and no hook runs.
  if (!object_ || !object_->live_ || !object_->activeInHierarchy() || destroyRequested_) return;
  if (enabled) {
    if (!onEnableCalled_) {
      // Set before the hook, so that a setEnabled(false) made inside onEnable still gets its
      // OnDisable.
      onEnableCalled_ = true;
      engine().guard(*this, "OnEnable", [&] { onEnable(); });
      // Once started, a component is not queued again, so switching it off and on does not repeat
      // start.
      if (!started_) engine().queueStart(*this);
    }
  } else if (onEnableCalled_) {
    onEnableCalled_ = false;
    engine().guard(*this, "OnDisable", [&] { onDisable(); });
  }
}

void Component::destroy() {
  if (destroyRequested_) return;
  if (onEnableCalled_) {
    onEnableCalled_ = false;
    engine().guard(*this, "OnDisable", [&] { onDisable(); });
  }
  // Set only after OnDisable, so that hook still sees a component not yet marked as destroyed.
  // Tasks and delayed calls it starts are ended by the next two calls.
  destroyRequested_ = true;
  stopAllTasks();
  cancelAllInvokes();
  engine().requestDestroy();
}

TaskHandle Component::startTask(Task task, std::string name) {
  if (!object_ || !object_->activeInHierarchy() || destroyRequested_) {
    Log::error("task \"" + name + "\" of " + className() + " could not start: its object is inactive");
    return {};
  }
  return engine().tasks().start(*this, std::move(task), std::move(name));
}

void Component::stopTask(TaskHandle& handle) {
  handle.stop();
  handle.reset();
}

void Component::stopAllTasks() {
  if (object_) engine().tasks().stopAll(*this);
}

void Component::invoke(const std::string& method, float delaySeconds) {
  engine().delayedCalls().add(*this, method, delaySeconds);
}

void Component::cancelInvoke(const std::string& method) {
  // An empty name is ignored here because cancel takes it to mean all methods, as cancelAllInvokes
  // uses it.
  if (!method.empty()) engine().delayedCalls().cancel(*this, method);
}

void Component::cancelAllInvokes() {
  if (object_) engine().delayedCalls().cancel(*this, {});
}

bool Component::isInvoking(const std::string& method) const {
  return object_ && engine().delayedCalls().pending(*this, method);
}

bool Component::receive(const std::string& method, const MessageArg& arg) {
  const auto it = methods_.find(method);
  if (it == methods_.end()) return false;
  const auto handler = it->second;  // the handler may re-register names
  handler(arg);
  return true;
}

const std::string& Component::className() const {
  // The name is worked out on the first call and kept for later ones.
  if (className_.empty()) {
    const std::string name = demangledTypeName(typeid(*this));
    const auto colon = name.rfind("::");
    // For "engine::Camera" the last "::" is at 6, so the text from 8 on, "Camera", is kept.
    className_ = colon == std::string::npos ? name : name.substr(colon + 2);
  }
  return className_;
}

void Component::answer(const std::string& method, std::function<void()> handler) {
  methods_[method] = [h = std::move(handler)](const MessageArg&) { h(); };
}

}  // namespace engine
