// Line visibility check speed on the bundled area: after each camera move, the sweep over all
// its lines (off-screen lines hidden, the others queued), run whole and as the one batch of 71
// queued lines that the check does per frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>

#include "bridge/AppCommunication.h"
#include "bridge/FakeAppCommunicationServiceImpl.h"
#include "bridge/FakeDataSource.h"
#include "camera/LineVisibilityChecker.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/lines/Line.h"
#include "engine/resources/ResourceStore.h"
#include "engine/ui/UiServices.h"
#include "scene/MapScene.h"
#include "terrain/CreateTerrain.h"

namespace {

using engine::Vec3;

// The bundled area built on a phone-like screen; null when it was not built.
skimap::CreateTerrain* buildBundledMap(engine::Engine& engine) {
  static engine::ResourceStore resources;
  engine::Log::setEchoToStderr(false);
  skimap::FakeDataSource::applicationDataPath = std::filesystem::path(SKIMAP_SOURCE_DIR) / "data";
  skimap::AppCommunication::useService(std::make_shared<skimap::FakeAppCommunicationServiceImpl>());
  engine::installUi(engine);
  skimap::MapSceneOptions options;
  options.resources = &resources;
  engine.loadScene(skimap::addMapScene(engine, options));
  for (int i = 0; i < 30; ++i) {
    skimap::CreateTerrain* hub = skimap::CreateTerrain::Instance;
    if (hub && hub->firstInitDone && !hub->IsLoadingInProgress()) return hub->lineVisibilityChecker ? hub : nullptr;
    engine.step(1.0 / 60);
  }
  return nullptr;
}

// One sweep after a move, the camera circling the area's centre; `batch` lines queued at most
// before the check would wait for the next frame.
void runSweeps(benchmark::State& state, std::int32_t batch) {
  engine::Engine engine({.screenWidth = 1080, .screenHeight = 1920, .dpi = 420,
                         .clock = std::make_shared<engine::ManualClock>()});
  skimap::CreateTerrain* hub = buildBundledMap(engine);
  if (!hub) return state.SkipWithError("the area was not built");
  skimap::LineVisibilityChecker& checker = *hub->lineVisibilityChecker;
  checker.checkPerCall = batch;
  engine::Transform& camera = engine.mainCamera()->transform();
  const Vec3 centre = hub->GetMapCenterPoint(0);
  int frame = 0;
  std::size_t hidden = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const float angle = 0.05f * float(frame++);
    camera.setPosition(centre + Vec3(std::cos(angle) * 250, 160, std::sin(angle) * 250));
    camera.lookAt(centre);
    hub->allLinesNeedingRedraw.clear();
    checker.cameraDidMoveSinceLastUpdate = true;
    state.ResumeTiming();
    checker.SetLines(hub->allLines);  // the sweep runs at once up to its first wait
    state.PauseTiming();
    for (const auto& line : hub->allLines) hidden += line && !line->active() ? 1 : 0;
    state.ResumeTiming();
  }
  state.counters["lines"] = double(hub->allLines.size());
  state.counters["hidden"] = double(hidden) / double(std::max<std::int64_t>(1, state.iterations()));
}

void lines_visibility_sweep_bundled(benchmark::State& state) {
  runSweeps(state, std::numeric_limits<std::int32_t>::max());
}
BENCHMARK(lines_visibility_sweep_bundled)->Unit(benchmark::kMicrosecond);

void lines_visibility_batch_bundled(benchmark::State& state) { runSweeps(state, 70); }
BENCHMARK(lines_visibility_batch_bundled)->Unit(benchmark::kMicrosecond);

}  // namespace
