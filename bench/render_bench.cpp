// Frame times of the map on the bundled area, rendered headless (EGL, Mesa's llvmpipe here):
// 600 frames of 1/60 s after the area has loaded, with the camera still or turning (a right
// mouse drag of 2 pixels per frame). Reported per frame, median and worst: the map's own update
// (the engine step without rendering), the render (with the GPU's work finished inside it),
// the whole frame, and the CPU time of the whole process in the frame (every rasteriser thread).
#include "apps/skimap/MapViewer.h"
#include "engine/gl/HeadlessContext.h"
#include "engine/gl/OffscreenTarget.h"
#include "engine/gl/SdlWindow.h"
#include "engine/io/ImageCodec.h"
#include "engine/lines/Line.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiSystem.h"
#include "camera/LineVisibilityChecker.h"
#include "terrain/CreateTerrain.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kFrames = 600;

bool mapShown() {
  const skimap::CreateTerrain* hub = skimap::CreateTerrain::Instance;
  return hub != nullptr && hub->readyForAction() && !hub->IsLoadingInProgress();
}

// CPU time of every thread of the process (the software rasteriser's included), which a
// machine shared with other work inflates far less than the wall-clock time.
double processCpuMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return double(now.tv_sec) * 1e3 + double(now.tv_nsec) * 1e-6;
}

// CPU time of the calling thread: the software rasteriser's vertex work and triangle setup run
// on the thread that draws, the rasterising of the triangles' pixels on threads of its own.
double threadCpuMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return double(now.tv_sec) * 1e3 + double(now.tv_nsec) * 1e-6;
}

void report(benchmark::State& state, const char* name, std::vector<double> milliseconds) {
  std::sort(milliseconds.begin(), milliseconds.end());
  state.counters[std::string(name) + "_median_ms"] = milliseconds[milliseconds.size() / 2];
  state.counters[std::string(name) + "_worst_ms"] = milliseconds.back();
}

// The headless viewer on the bundled data.
skimap::ViewerOptions bundledAreaOptions() {
  skimap::ViewerOptions options;
  options.dataPath = std::string(SKIMAP_SOURCE_DIR) + "/data";
  options.headless = true;
  return options;
}

// The headless viewer on the bundled data in a 1280 x 800 frame, with the context, options and
// target it lives on (declared in the order they must be made and outlive each other).
struct BundledAreaViewer {
  explicit BundledAreaViewer(int samples = 1)
      : target(1280, 800, samples), viewer(options, target, std::make_shared<engine::ManualClock>()) {}
  engine::gl::HeadlessContext context;
  const skimap::ViewerOptions options = bundledAreaOptions();
  engine::gl::OffscreenTarget target;
  skimap::MapViewer viewer;
};

// Steps the viewer (finishing the GPU's work in every frame) until the map shows the bundled
// area; false, with the benchmark skipped, when it does not.
bool showBundledArea(skimap::MapViewer& viewer, benchmark::State& state) {
  viewer.renderer().options().waitForGpu = true;
  for (int frame = 0; frame < kFrames && !mapShown(); ++frame) viewer.stepFrame(1.0 / 60);
  if (!mapShown()) state.SkipWithError("the bundled area did not load");
  return mapShown();
}

// Presses the right mouse button where the map, not a label or a control, takes it (a press on
// the UI turns nothing): the first of a few points near the middle of the screen that the UI
// does not cover. Returns where the mouse is; the drag turns the camera from the next frame on.
engine::Vec2 pressRightMouseOnTheMap(skimap::MapViewer& viewer) {
  const engine::UiSystem* ui = viewer.engine().system<engine::UiSystem>();
  engine::Vec2 mouse{0};
  for (const engine::Vec2 point : {engine::Vec2{640, 400}, engine::Vec2{640, 320}, engine::Vec2{560, 400},
                                   engine::Vec2{720, 400}, engine::Vec2{640, 480}}) {
    mouse = point;
    viewer.input().mouseMove(mouse);
    viewer.stepFrame(1.0 / 60);
    if (ui == nullptr || !ui->pointerOverUi(engine::kMousePointerId)) break;
  }
  viewer.input().mouseButton(engine::MouseButton::Right, true);
  return mouse;
}

// The map's frames; with timeEachPass the GPU's work is finished after every pass (for the pass
// times), else only at the end of each frame.
void runMapFrames(benchmark::State& state, bool timeEachPass) {
  const int samples = int(state.range(0));
  const bool turning = state.range(1) != 0;
  BundledAreaViewer bundled(samples);
  const engine::gl::OffscreenTarget& target = bundled.target;
  skimap::MapViewer& viewer = bundled.viewer;
  if (!showBundledArea(viewer, state)) return;
  engine::Vec2 mouse = turning ? pressRightMouseOnTheMap(viewer) : engine::Vec2{640, 400};
  viewer.renderer().options().timeEachPass = timeEachPass;

  std::vector<double> update, render, frame, cpu;
  std::map<std::string, std::vector<double>> passes;
  const std::int64_t reusesBefore = viewer.renderer().stats().terrainReuses;
  for (auto _ : state) {
    for (int i = 0; i < kFrames; ++i) {
      if (turning) viewer.input().mouseMove(mouse += engine::Vec2{2, 0});
      const auto start = std::chrono::steady_clock::now();
      const double cpuBefore = processCpuMilliseconds();
      viewer.stepFrame(1.0 / 60);
      cpu.push_back(processCpuMilliseconds() - cpuBefore);
      const double total = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      const double drawing = viewer.renderer().stats().cpuMilliseconds;
      frame.push_back(total);
      render.push_back(drawing);
      update.push_back(total - drawing);
      for (const auto& pass : viewer.renderer().stats().passTimes) passes[pass.pass].push_back(pass.milliseconds);
    }
  }
  report(state, "update", update);
  report(state, "render", render);
  report(state, "frame", frame);
  report(state, "cpu", cpu);
  for (auto& [pass, times] : passes) {
    std::sort(times.begin(), times.end());
    state.counters[pass + "_median_ms"] = times[times.size() / 2];
  }
  state.counters["draw_calls"] = viewer.renderer().stats().drawCalls;
  state.counters["terrain_reuses"] = double(viewer.renderer().stats().terrainReuses - reusesBefore);
  state.SetLabel(std::string(turning ? "turning" : "still") + " camera, 1280x800, " + std::to_string(target.samples()) +
                 " sample(s) per pixel" + (timeEachPass ? "" : ", GPU finished once a frame"));
}

void mapFrames(benchmark::State& state) { runMapFrames(state, true); }
BENCHMARK(mapFrames)->ArgsProduct({{1, 4}, {0, 1}})->Iterations(1)->Unit(benchmark::kMillisecond);

// As mapFrames, with the GPU's work finished only at the end of each frame, as in a viewer that
// shows every frame: a pass's CPU work then overlaps the rasterising of the passes before it.
// No pass times.
void mapFramesFinishedOnce(benchmark::State& state) { runMapFrames(state, false); }
BENCHMARK(mapFramesFinishedOnce)->ArgsProduct({{1}, {0, 1}})->Iterations(1)->Unit(benchmark::kMillisecond);

// From nothing to the first picture of the bundled area (1280 x 800, one sample), as a viewer
// process goes after its start: the GL context, the viewer (engine, UI, renderer with its
// shaders, the map scene), the frames until the area is taken over and built, and the first
// frame that shows it. Each stage in milliseconds; "first_picture_ms" is their sum.
void firstPicture(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const auto since = [](Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  };
  double contextMs = 0, viewerMs = 0, loadMs = 0, shownMs = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    engine::gl::HeadlessContext context;
    engine::gl::OffscreenTarget target(1280, 800, 1);
    contextMs = since(start);
    start = Clock::now();
    const skimap::ViewerOptions options = bundledAreaOptions();
    skimap::MapViewer viewer(options, target, std::make_shared<engine::ManualClock>());
    viewerMs = since(start);
    start = Clock::now();
    for (int frame = 0; frame < kFrames && !mapShown(); ++frame) viewer.stepFrame(1.0 / 60);
    loadMs = since(start);
    start = Clock::now();
    viewer.stepFrame(1.0 / 60);
    (void)target.readPixels();
    shownMs = since(start);
  }
  state.counters["context_ms"] = contextMs;
  state.counters["viewer_ms"] = viewerMs;
  state.counters["load_frames_ms"] = loadMs;
  state.counters["first_shown_frame_ms"] = shownMs;
  state.counters["first_picture_ms"] = contextMs + viewerMs + loadMs + shownMs;
}
BENCHMARK(firstPicture)->Iterations(1)->Unit(benchmark::kMillisecond);

// A full frame of line work while the camera turns over the bundled area (1280 x 800, one
// sample), every line at its pixel width for the moving camera. Reported per frame, median: the
// engine step without rendering (the CPU's line work), the line pass, the whole frame.
void lineFramesTurning(benchmark::State& state) {
  constexpr int kTurningFrames = 120;
  BundledAreaViewer bundled;
  skimap::MapViewer& viewer = bundled.viewer;
  if (!showBundledArea(viewer, state)) return;
  engine::Vec2 mouse = pressRightMouseOnTheMap(viewer);
  std::vector<double> update, lines, frame;
  for (auto _ : state) {
    for (int i = 0; i < kTurningFrames; ++i) {
      viewer.input().mouseMove(mouse += engine::Vec2{2, 0});
      const auto start = std::chrono::steady_clock::now();
      viewer.stepFrame(1.0 / 60);
      const double total = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      frame.push_back(total);
      update.push_back(total - viewer.renderer().stats().cpuMilliseconds);
      for (const auto& pass : viewer.renderer().stats().passTimes)
        if (std::string(pass.pass) == "lines") lines.push_back(pass.milliseconds);
    }
  }
  report(state, "update", update);
  report(state, "lines", lines);
  report(state, "frame", frame);
  state.counters["lines"] = double(skimap::CreateTerrain::Instance->allLines.size());
  std::size_t vertices = 0;
  for (const auto& line : skimap::CreateTerrain::Instance->allLines)
    if (line) vertices += line->stroke().vertices.size();
  state.counters["line_vertices"] = double(vertices);
}
BENCHMARK(lineFramesTurning)->Iterations(1)->Unit(benchmark::kMillisecond);

// The terrain pass alone over the bundled area (1280 x 800, one sample, still camera, lines and
// canvases hidden), for quick comparisons of the terrain's drawing: 60 frames after the area
// has loaded, medians of the terrain pass and of the process's CPU time per frame, and the
// triangles and chunks the pass drew. SKIMAP_BENCH_TERRAIN_PNG=FILE.png keeps the last frame.
// The terrain is drawn in every frame (a still camera would otherwise have its picture put back).
void terrainFrames(benchmark::State& state) {
  constexpr int kTerrainFrames = 60;
  BundledAreaViewer bundled;
  engine::gl::OffscreenTarget& target = bundled.target;
  skimap::MapViewer& viewer = bundled.viewer;
  if (!showBundledArea(viewer, state)) return;
  viewer.renderer().options().reuseTerrainImage = false;
  viewer.stepFrame(1.0 / 60);
  for (engine::Canvas* canvas : viewer.engine().findObjectsOfType<engine::Canvas>())
    canvas->sceneObject().setActive(false);
  skimap::CreateTerrain& hub = *skimap::CreateTerrain::Instance;
  hub.lineVisibilityChecker->StopChecking();  // it would show the lines again
  for (auto* lines : {&hub.allLines, &hub.allBlobs})
    for (const auto& line : *lines)
      if (line) line->setActive(false);
  std::vector<double> terrain, cpu, drawingThread;
  for (auto _ : state) {
    for (int i = 0; i < kTerrainFrames; ++i) {
      const double cpuBefore = processCpuMilliseconds();
      const double threadBefore = threadCpuMilliseconds();
      viewer.stepFrame(1.0 / 60);
      drawingThread.push_back(threadCpuMilliseconds() - threadBefore);
      cpu.push_back(processCpuMilliseconds() - cpuBefore);
      for (const auto& pass : viewer.renderer().stats().passTimes)
        if (std::string(pass.pass) == "terrain") terrain.push_back(pass.milliseconds);
    }
  }
  report(state, "terrain", terrain);
  report(state, "cpu", cpu);
  report(state, "drawing_thread_cpu", drawingThread);
  // The fastest frames are the least disturbed by other work on a shared machine.
  state.counters["terrain_best_ms"] = *std::min_element(terrain.begin(), terrain.end());
  state.counters["cpu_best_ms"] = *std::min_element(cpu.begin(), cpu.end());
  state.counters["triangles"] = double(viewer.renderer().stats().terrainTriangles);
  state.counters["draw_calls"] = viewer.renderer().stats().drawCalls;
  if (const char* png = std::getenv("SKIMAP_BENCH_TERRAIN_PNG")) {
    const engine::gl::FramePixels frame = target.readPixels();
    engine::writePng(png, frame.width, frame.height, frame.rgba, true);
  }
}
BENCHMARK(terrainFrames)->Iterations(1)->Unit(benchmark::kMillisecond);

// The bundled area in the viewer's window (1280 x 800 on SDL's offscreen video driver, so that no
// display is needed), with the frame the window has on this machine (one sample a pixel on a
// software rasteriser): medians of whole frames (map step, drawing, showing the frame in the
// window and the swap) with a still camera and while the camera turns.
void windowFrames(benchmark::State& state) {
  constexpr int kWindowFrames = 60;
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  engine::gl::SdlWindow window({.title = "skimap bench", .width = 1280, .height = 800, .vsync = false});
  const skimap::ViewerOptions options = bundledAreaOptions();
  skimap::MapViewer viewer(options, window, std::make_shared<engine::ManualClock>());
  if (!showBundledArea(viewer, state)) return;
  const auto timedFrame = [&viewer] {
    const auto start = std::chrono::steady_clock::now();
    viewer.stepFrame(1.0 / 60);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  };
  std::vector<double> still, turning;
  for (auto _ : state) {
    for (int i = 0; i < kWindowFrames; ++i) still.push_back(timedFrame());
    engine::Vec2 mouse = pressRightMouseOnTheMap(viewer);
    for (int i = 0; i < kWindowFrames; ++i) {
      viewer.input().mouseMove(mouse += engine::Vec2{2, 0});
      turning.push_back(timedFrame());
    }
    viewer.input().mouseButton(engine::MouseButton::Right, false);
  }
  report(state, "still", still);
  report(state, "turning", turning);
  state.counters["frame_samples"] = window.frameSamples();
}
BENCHMARK(windowFrames)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
