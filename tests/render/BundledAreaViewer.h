// The headless viewer on the bundled data, for the render tests that compare its pictures.
#pragma once

#include "RenderFixture.h"

#include "apps/skimap/MapViewer.h"
#include "camera/LineVisibilityChecker.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "terrain/CreateTerrain.h"

#include <string>

namespace engine::gl::testing {

/// Headless viewer options for the bundled area at `width` x `height` pixels and `dpi` (a
/// viewer keeps a reference to its options: keep them alive as long as it).
inline skimap::ViewerOptions bundledAreaOptions(int width, int height, float dpi = 160) {
  skimap::ViewerOptions options;
  options.dataPath = std::string(SKIMAP_SOURCE_DIR) + "/data";
  options.width = width;
  options.height = height;
  options.dpi = dpi;
  options.headless = true;
  return options;
}

/// Steps the viewer (at most 120 frames) until the map shows the area; false when it does not.
inline bool stepUntilTheAreaShows(skimap::MapViewer& viewer) {
  const auto shown = [] {
    const skimap::CreateTerrain* hub = skimap::CreateTerrain::Instance;
    return hub && hub->firstInitDone && !hub->IsLoadingInProgress();
  };
  for (int i = 0; i < 120 && !shown(); ++i) viewer.stepFrame(1.0 / 60);
  return shown();
}

/// Makes the shown area's frames alike from one to the next: hides the canvases (labels fade in
/// over time) and stops the lines' visibility check (it shows and hides lines over frames).
inline void holdTheViewStill(skimap::MapViewer& viewer) {
  for (Canvas* canvas : viewer.engine().findObjectsOfType<Canvas>()) canvas->sceneObject().setActive(false);
  skimap::CreateTerrain::Instance->lineVisibilityChecker->StopChecking();
}

/// The headless viewer on the bundled area at 480 x 300, one sample per pixel, shown and held
/// still (holdTheViewStill), with the log's echo off while it lives.
struct StillBundledArea {
  static constexpr int kWidth = 480;   ///< target width
  static constexpr int kHeight = 300;  ///< target height

  StillBundledArea() {
    if (shown) holdTheViewStill(viewer);
  }
  ~StillBundledArea() { Log::setEchoToStderr(true); }
  StillBundledArea(const StillBundledArea&) = delete;
  StillBundledArea& operator=(const StillBundledArea&) = delete;

 private:
  struct Quiet {
    Quiet() {
      Log::setEchoToStderr(false);
      sharedContext();
    }
  } quiet_;  // first: the context exists before the target

 public:
  OffscreenTarget target{kWidth, kHeight, 1};                       ///< the frame
  const skimap::ViewerOptions options = bundledAreaOptions(kWidth, kHeight);  ///< kept: the viewer refers to them
  skimap::MapViewer viewer{options, target, std::make_shared<ManualClock>()};  ///< the viewer
  const bool shown = stepUntilTheAreaShows(viewer);                 ///< whether the area showed
};

}  // namespace engine::gl::testing
