// Content build speed on the bundled area: the whole takeover as the map runs it (area JSON,
// elevation payload, terrain, start view and the content build at the end of the frame, up to
// loadingJobFinished), the content build alone, and each of its phases on the taken-over area:
// the feature conversions, the terrain painting, handing the weights to the terrain, the
// lines, the polygons and label anchors, and the entry-point patches.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/AppCommunication.h"
#include "bridge/FakeAppCommunicationServiceImpl.h"
#include "bridge/FakeDataSource.h"
#include "content/UpdateSlopesAndLiftsJob.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/gl/TerrainPass.h"
#include "engine/gl/TerrainSplat.h"
#include "engine/lines/Line.h"
#include "engine/resources/ResourceStore.h"
#include "engine/ui/UiServices.h"
#include "scene/MapScene.h"
#include "terrain/CreateTerrain.h"

namespace {

using skimap::UpdateSlopesAndLiftsJob;

engine::ResourceStore& store() {
  static engine::ResourceStore resources;
  return resources;
}

// A phone-like screen: the line widths and the draw cost follow from it.
engine::EngineConfig phoneScreen() {
  return {.screenWidth = 1080, .screenHeight = 1920, .dpi = 420, .clock = std::make_shared<engine::ManualClock>()};
}

// The map scene on the bundled data, with resources.
int addBundledMapScene(engine::Engine& engine) {
  engine::Log::setEchoToStderr(false);
  skimap::FakeDataSource::applicationDataPath = std::filesystem::path(SKIMAP_SOURCE_DIR) / "data";
  skimap::AppCommunication::useService(std::make_shared<skimap::FakeAppCommunicationServiceImpl>());
  engine::installUi(engine);
  skimap::MapSceneOptions options;
  options.resources = &store();
  return skimap::addMapScene(engine, options);
}

bool builtMap() {
  const skimap::CreateTerrain* hub = skimap::CreateTerrain::Instance;
  return hub && hub->terrainData && !hub->IsLoadingInProgress() && !hub->allLines.empty();
}

// CPU time of the calling thread: on a machine shared with other work it moves far less than
// the wall-clock time.
double threadCpuMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return double(now.tv_sec) * 1e3 + double(now.tv_nsec) * 1e-6;
}

// Payload decode to loadingJobFinished: the frame in which the map takes the area over and the
// frames whose ends carry the slices of the content build. The time is the longest of these
// frames (wall clock); the counters give each frame's wall and CPU time (medians over the
// iterations), the longest frame's CPU time and the sum over the frames.
void content_takeover_bundled(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  constexpr std::size_t kMostFrames = 8;
  engine::Engine engine(phoneScreen());
  const int scene = addBundledMapScene(engine);
  store().texture("snow");  // the ground textures are made once per process, not per area
  std::vector<std::vector<double>> wall(kMostFrames), cpu(kMostFrames);
  std::vector<double> totals, longestCpu;
  std::size_t frames = 0;
  for (auto _ : state) {
    engine.loadScene(scene);
    double longest = 0, longestOnCpu = 0, total = 0;
    for (frames = 0; frames < kMostFrames && !builtMap(); ++frames) {
      const auto start = Clock::now();
      const double cpuStart = threadCpuMilliseconds();
      engine.step(1.0 / 60);
      const double onCpu = threadCpuMilliseconds() - cpuStart;
      const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      wall[frames].push_back(ms);
      cpu[frames].push_back(onCpu);
      longest = std::max(longest, ms);
      longestOnCpu = std::max(longestOnCpu, onCpu);
      total += ms;
    }
    if (!builtMap()) state.SkipWithError("the area was not built");
    totals.push_back(total);
    longestCpu.push_back(longestOnCpu);
    state.SetIterationTime(longest / 1e3);
  }
  const auto median = [](std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
  };
  for (std::size_t i = 0; i < frames; ++i) {
    state.counters["frame" + std::to_string(i + 1) + "_ms"] = median(wall[i]);
    state.counters["frame" + std::to_string(i + 1) + "_cpu_ms"] = median(cpu[i]);
  }
  state.counters["longest_cpu_ms"] = median(longestCpu);
  state.counters["all_frames_ms"] = median(totals);
  state.counters["frames"] = double(frames);
}
BENCHMARK(content_takeover_bundled)->UseManualTime()->Unit(benchmark::kMillisecond);

// The taken-over bundled area, and a job made from its hub whose phases run one at a time.
class BuiltArea {
 public:
  BuiltArea() : engine_(phoneScreen()) {
    engine_.loadScene(addBundledMapScene(engine_));
    // The content of a new area is built in slices over the frames after the takeover.
    for (int frame = 0; frame < kMostBuildFrames && !builtMap(); ++frame) engine_.step(1.0 / 60);
    hub_ = skimap::CreateTerrain::Instance;
  }
  bool ready() const { return builtMap(); }
  skimap::CreateTerrain& hub() { return *hub_; }

  // A job with the hub's inputs, converted and painted as StartLoad leaves it for FinishLoad.
  std::unique_ptr<UpdateSlopesAndLiftsJob> preparedJob() {
    auto job = UpdateSlopesAndLiftsJob::fromHub(*hub_);
    job->heightLayerMask = engine_.layers().mask({"LayerWithHeight"});
    convert(*job);
    paint(*job);
    return job;
  }

  static void convert(UpdateSlopesAndLiftsJob& job) {
    job.lifts = job.getInternalLiftReps(job.area->lifts);
    job.slopes = job.getInternalSlopeReps(job.area->slopes);
    job.streets = job.getInternalStreetReps(job.area->streets);
    job.settlementAreas = job.getInternalSettlementAreaReps(job.area->settlementAreas);
  }

  static void paint(UpdateSlopesAndLiftsJob& job) {
    job.splatmapData = skimap::SplatmapData(job.terrainAlphaMapWidth, job.terrainAlphaMapHeight, 4);
    job.addTexturesToTerrain();
  }

  // Removes what a phase built (lines and the groups of the build), outside the timing.
  void clearBuiltContent() {
    for (auto* lines : {&hub_->allLines, &hub_->allBlobs}) {
      for (auto& line : *lines)
        if (line) line->destroyLine();
      lines->clear();
    }
    for (const auto& root : engine_.roots())
      for (std::string_view group : {"Slopes", "Lifts", "Streets", "SettlementAreas", "EntryPointAreas"})
        if (root->name() == group) root->destroy();
    engine_.step(1.0 / 60);
  }

 private:
  static constexpr int kMostBuildFrames = 16;
  engine::Engine engine_;
  skimap::CreateTerrain* hub_ = nullptr;
};

// Runs one phase of a prepared job per iteration; `phase` builds scene content that is
// cleared between iterations.
template <class Phase>
void runPhase(benchmark::State& state, Phase phase) {
  BuiltArea area;
  if (!area.ready()) return state.SkipWithError("the area was not built");
  auto job = area.preparedJob();
  for (auto _ : state) {
    phase(*job);
    state.PauseTiming();
    area.clearBuiltContent();
    state.ResumeTiming();
  }
}

// StartLoad on the taken-over area: conversions, painting and FinishLoad with its callbacks.
void content_build_bundled(benchmark::State& state) {
  runPhase(state, [](UpdateSlopesAndLiftsJob& job) { job.StartLoad(); });
}
BENCHMARK(content_build_bundled)->Unit(benchmark::kMillisecond);

void content_phase_features(benchmark::State& state) {
  runPhase(state, [](UpdateSlopesAndLiftsJob& job) { BuiltArea::convert(job); });
}
BENCHMARK(content_phase_features)->Unit(benchmark::kMillisecond);

void content_phase_painting(benchmark::State& state) {
  runPhase(state, [](UpdateSlopesAndLiftsJob& job) { BuiltArea::paint(job); });
}
BENCHMARK(content_phase_painting)->Unit(benchmark::kMillisecond);

void content_phase_terrain_weights(benchmark::State& state) {
  runPhase(state, [](UpdateSlopesAndLiftsJob& job) {
    job.terrainData->setSplatLayers(job.splats);
    job.terrainData->setAlphamaps(0, 0, job.splatmapData.columns, job.splatmapData.rows, job.splatmapData.values);
  });
}
BENCHMARK(content_phase_terrain_weights)->Unit(benchmark::kMillisecond);

// The built area's weights packed for the GPU (the splat texture, each cell's reach and the
// chunks' channels): what the terrain pass makes on a worker thread while the area loads.
void terrain_weights_packed_bundled(benchmark::State& state) {
  BuiltArea area;
  if (!area.ready()) return state.SkipWithError("the area was not built");
  const engine::TerrainData& data = *area.preparedJob()->terrainData;
  using engine::gl::TerrainPass;
  const engine::gl::TerrainMesh mesh =
      engine::gl::TerrainMesh::build(data, TerrainPass::kChunkCells, 4, TerrainPass::kLevelCells);
  std::vector<engine::Bounds> bounds;
  for (const auto& chunk : mesh.chunks) bounds.push_back(chunk.bounds);
  for (auto _ : state) {
    const auto splat = engine::gl::SplatTexels::pack(data.alphamapResolution(), data.alphamapLayers(),
                                                     data.alphamapWeights(), TerrainPass::kMaxLayers);
    benchmark::DoNotOptimize(engine::gl::ChunkChannels::find(splat, data.size(), bounds));
  }
}
BENCHMARK(terrain_weights_packed_bundled)->Unit(benchmark::kMillisecond);

void content_phase_lines(benchmark::State& state) {
  runPhase(state, [](UpdateSlopesAndLiftsJob& job) {
    job.CreateLinesForSlopesAndLifts(job.isNorthAmerican);
    job.CreateStreets();
  });
}
BENCHMARK(content_phase_lines)->Unit(benchmark::kMillisecond);

void content_phase_polygons_and_anchors(benchmark::State& state) {
  runPhase(state, [](UpdateSlopesAndLiftsJob& job) {
    job.CreateSettlementAreas();
    job.CreatePeaks();
    job.CreatePOIs();
  });
}
BENCHMARK(content_phase_polygons_and_anchors)->Unit(benchmark::kMillisecond);

void content_phase_entry_point_patches(benchmark::State& state) {
  runPhase(state, [](UpdateSlopesAndLiftsJob& job) { job.CreateEntryPointAreas(); });
}
BENCHMARK(content_phase_entry_point_patches)->Unit(benchmark::kMillisecond);

}  // namespace
