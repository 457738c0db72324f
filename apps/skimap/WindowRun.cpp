// The interactive run: SDL window, system clock, events, one frame per display refresh.
#include "apps/skimap/ArBackdrop.h"
#include "apps/skimap/MapViewer.h"
#include "apps/skimap/ProcessClock.h"
#include "apps/skimap/Runs.h"
#include "apps/skimap/SdlEvents.h"
#include "apps/skimap/WindowBackdrop.h"
#include "engine/core/Log.h"
#include "engine/gl/SdlWindow.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>

namespace skimap {

int runWindow(const ViewerOptions& options) {
  const bool backdrop = !options.arBackdrop.empty();
  engine::gl::SdlWindow window(
      {.title = "skimap", .width = options.width, .height = options.height, .alpha = backdrop});
  engine::Log::info("window rendering with " + engine::gl::contextDescription() + ", " +
                    std::to_string(window.frameSamples()) + " sample(s) a pixel");
  logTimeSinceProcessStart("window open");
  // The map sees the drawable's pixels (more than the window's units on high-density screens).
  ViewerOptions screen = options;
  screen.width = window.width();
  screen.height = window.height();
  // As a host app that composes the map's frame: the map draws into the window's frame, which
  // the window shows at the swap.
  MapViewer viewer(screen, SKIMAP_TARGET_HOST_GL);
  check(skimap_set_framebuffer(viewer.map(), window.frameFramebuffer()));
  logTimeSinceProcessStart("map made");
  SdlEvents events(window.handle(), viewer.map());
  std::optional<WindowBackdrop> under;
  if (backdrop) under.emplace(loadBackdrop(options.arBackdrop));

  auto last = std::chrono::steady_clock::now();
  bool shownOnce = false;
  while (events.pump()) {
    window.fitFrameToDrawable();  // after a resize, before the map draws the frame
    const auto now = std::chrono::steady_clock::now();
    // A long stall (a dragged window, a debugger) counts as one slow frame, not a jump in time.
    const double dt = std::clamp(std::chrono::duration<double>(now - last).count(), 1e-4, 0.1);
    last = now;
    viewer.stepFrame(dt);
    // The host swaps; while nothing was drawn (the map is paused) there is no swap to wait on.
    if (viewer.state().drew_last_frame) {
      window.showFrame();
      if (under) under->drawUnder(window.width(), window.height());
      window.swap();
      if (!shownOnce) logTimeSinceProcessStart("first frame shown");
      shownOnce = true;
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
  }
  return viewer.engine().quitRequested() ? kExitMapQuit : 0;
}

}  // namespace skimap
