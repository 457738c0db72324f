// Memory of a headless run over many frames: 300 frames of the bundled area drawn offscreen the
// way `skimap --headless` draws them (one sample per pixel, no waiting for the GPU inside the
// renderer). Reports the resident memory after the first frames and after all 300, its highest
// value in between and the growth per frame; a flat run grows by about nothing.
#include "apps/skimap/MapViewer.h"
#include "engine/gl/HeadlessContext.h"
#include "engine/gl/OffscreenTarget.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

constexpr int kFrames = 300;
constexpr int kSettledFrames = 30;  // start-up: area, terrain, textures and content are loaded by then

/// Resident memory of this process in MiB (Linux /proc).
double residentMiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void headlessFrameMemory(benchmark::State& state) {
  engine::gl::HeadlessContext context;
  skimap::ViewerOptions options;
  options.dataPath = std::string(SKIMAP_SOURCE_DIR) + "/data";
  options.headless = true;
  engine::gl::OffscreenTarget target(options.width, options.height, 1);
  double settled = 0, last = 0, highest = 0;
  for (auto _ : state) {
    skimap::MapViewer viewer(options, target, std::make_shared<engine::ManualClock>());
    for (int frame = 1; frame <= kFrames; ++frame) {
      viewer.stepFrame(1.0 / 60);
      const double now = residentMiB();
      highest = std::max(highest, now);
      if (frame == kSettledFrames) settled = now;
      last = now;
    }
  }
  state.counters["rss_after_30_frames_MiB"] = settled;
  state.counters["rss_after_300_frames_MiB"] = last;
  state.counters["rss_highest_MiB"] = highest;
  state.counters["growth_per_frame_KiB"] = (last - settled) * 1024.0 / (kFrames - kSettledFrames);
  state.SetLabel(std::to_string(options.width) + "x" + std::to_string(options.height) + ", " +
                 std::to_string(kFrames) + " frames");
}
BENCHMARK(headlessFrameMemory)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
