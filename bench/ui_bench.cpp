// Cost of the UI layer on a label canvas like the map's: building the renderer's draw list,
// a frame with a finger moving over the canvas (hit tests, pointer events, gestures), and
// laying out a label's text.
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/input/TransformGesture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiServices.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using namespace engine;

// An engine with a label canvas of `plates` plates: a backing image, a name text and an icon each.
struct LabelScene {
  // One untimed frame runs at the end of construction, so the benchmarks start from a canvas whose
  // new objects have already been through a step.
  explicit LabelScene(int plates)
      : engine({.screenWidth = 1080, .screenHeight = 1920, .dpi = 420, .clock = std::make_shared<ManualClock>()}),
        services(installUi(engine)) {
    SceneObject& canvasObject = engine.createObject("Labels");
    canvasObject.addComponent<RectTransform>();
    canvasObject.addComponent<Canvas>();
    for (int i = 0; i < plates; ++i) {
      SceneObject& plate = canvasObject.createChild("Plate " + std::to_string(i));
      plate.addComponent<RectTransform>().setSize({90, 24});
      plate.addComponent<Image>();
      SceneObject& name = plate.createChild("Name");
      name.addComponent<RectTransform>().setSize({90, 24});
      // Names repeat every 97 plates: plates 0 and 97 both read "Piste 0".
      name.addComponent<Text>().setText("Piste " + std::to_string(i % 97));
      SceneObject& icon = plate.createChild("Icon");
      icon.addComponent<RectTransform>().setSize({20, 20});
      icon.addComponent<Image>();
      // The factors scatter the plates and the remainders keep them within the 1080 x 1920 screen:
      // plate 30 lands at x = 1110 % 1080 = 30 and y = 2730 % 1920 = 810.
      plate.transform().setPosition({float((i * 37) % 1080), float((i * 91) % 1920), 50});
    }
    engine.step(1.0 / 60);
  }
  // Must stay declared before services, because members are initialised in declaration order and
  // installUi needs a finished engine.
  Engine engine;
  UiServices services;
};

void uiDrawList(benchmark::State& state) {
  LabelScene scene(static_cast<int>(state.range(0)));
  // One list serves every iteration, and the label below reads the item count left by the last
  // build.
  UiDrawList list;
  for (auto _ : state) {
    list.buildInto(scene.engine);
    benchmark::DoNotOptimize(list.items.data());
  }
  state.SetLabel(std::to_string(state.range(0)) + " plates, " + std::to_string(list.items.size()) + " items");
}
BENCHMARK(uiDrawList)->Arg(100)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);

void uiFrameWithMovingFinger(benchmark::State& state) {
  LabelScene scene(static_cast<int>(state.range(0)));
  SceneObject& gestures = scene.engine.createObject("Gestures");
  TransformGesture& pan = gestures.addComponent<TransformGesture>(TransformKind::OneFingerDrag);
  float moved = 0;
  Connection connection = pan.onTransformed([&](const TransformGesture& g) { moved += g.deltaPosition().x; });
  // The finger goes down and one frame passes before the loop, so the timed frames hold moves
  // only.
  scene.services.input.touchDown(1, {540, 960});
  scene.engine.step(1.0 / 60);
  float x = 540;
  for (auto _ : state) {
    // x climbs in steps of 3 from 540 to 1002, then jumps back to 100. It never gets past 1003, so
    // the finger stays on the 1080 pixel wide screen.
    x = x > 1000 ? 100 : x + 3;
    scene.services.input.touchMove(1, {x, 960});
    scene.engine.step(1.0 / 60);
  }
  // Using the sum keeps the compiler from dropping the callback's work.
  benchmark::DoNotOptimize(moved);
  state.SetLabel(std::to_string(state.range(0)) + " plates under the finger's canvas");
}
BENCHMARK(uiFrameWithMovingFinger)->Arg(100)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);

void uiTextLayout(benchmark::State& state) {
  LabelScene scene(1);
  Text& text = *scene.engine.find("Name")->getComponent<Text>();
  int i = 0;
  for (auto _ : state) {
    // The two strings alternate, starting with the one that has a size tag, so no iteration sets
    // the text that is already there.
    text.setText((++i & 1) ? "Hirschberg <size=10>(2000 m)</size>" : "Hirschberg Express");
    benchmark::DoNotOptimize(text.preferredWidth());
  }
}
BENCHMARK(uiTextLayout);

}  // namespace
