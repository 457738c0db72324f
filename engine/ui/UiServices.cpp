// Installing the UI layer's systems in frame order.
#include "engine/ui/UiServices.h"

namespace engine {

namespace {
template <class T>
T& systemOf(Engine& engine) {
  if (T* existing = engine.system<T>()) return *existing;
  return engine.addSystem<T>(engine);
}
}  // namespace

UiServices installUi(Engine& engine) {
  Device& device = systemOf<Device>(engine);
  Input& input = systemOf<Input>(engine);
  UiSystem& ui = systemOf<UiSystem>(engine);
  Gestures& gestures = systemOf<Gestures>(engine);
  return {device, input, ui, gestures};
}

}  // namespace engine
