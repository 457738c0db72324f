// The headless viewer on the bundled data, for the render tests that compare its pictures.
#pragma once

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

}  // namespace engine::gl::testing
