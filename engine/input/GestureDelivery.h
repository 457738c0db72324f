// Internal to the gesture components: finding the recogniser and calling subscribers, each as
// its own contained unit of work (a failing handler is logged and the others still run).
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Gestures.h"

#include <stdexcept>
#include <string>

namespace engine::detail {

inline Gestures& recogniser(const Component& gesture) {
  Gestures* gestures = gesture.engine().system<Gestures>();
  if (!gestures)
    throw std::logic_error(gesture.className() + " on \"" + gesture.sceneObject().name() +
                           "\" needs the gesture system: call installUi(engine) first");
  return *gestures;
}

/// Runs each subscriber as its own unit of work, so a failing one is logged and the rest still run.
template <class Gesture, class SignalType>
void deliverTo(const Gesture& gesture, const SignalType& signal, const char* event) {
  Engine& engine = gesture.engine();
  const std::string unit = gesture.className() + "." + event + " (object \"" + gesture.sceneObject().name() + "\")";
  signal.emit([&](const auto& call) { engine.runGuarded(unit, call); }, gesture);
}

}  // namespace engine::detail
