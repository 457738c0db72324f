// The headless run: the map's own offscreen target, manual clock, screenshot.
#include "apps/skimap/ArBackdrop.h"
#include "apps/skimap/MapViewer.h"
#include "apps/skimap/Runs.h"
#include "engine/core/Log.h"
#include "engine/gl/HeadlessContext.h"
#include "engine/io/ImageCodec.h"

#include <filesystem>
#include <ostream>
#include <string>

namespace skimap {
namespace {

// The last frame drawn, over the backdrop where the map left it transparent.
void writeOverBackdrop(MapViewer& viewer, const ViewerOptions& options) {
  const engine::Texture backdrop = loadBackdrop(options.arBackdrop);
  const engine::gl::FramePixels frame = viewer.embedded().lastDrawnTarget().readPixels();
  const engine::gl::FramePixels composed = composeOverBackdrop(frame, backdrop);
  engine::writePng(options.screenshot, composed.width, composed.height, composed.rgba, true);
}

}  // namespace

int runHeadless(const ViewerOptions& options, std::ostream& out) {
  // Every frame is drawn, as on a screen; only the last one is kept, and only that one is
  // drawn multisampled (in software a multisampled full frame takes a good part of a second).
  MapViewer viewer(options, SKIMAP_TARGET_HEADLESS, 1);
  engine::Log::info("headless rendering with " + engine::gl::contextDescription());
  bool quit = false;
  for (long frame = 1; frame <= options.frames && !quit; ++frame) {
    if (frame == options.frames) check(skimap_set_samples(viewer.map(), 4));
    viewer.stepFrame(1.0 / 60);
    // The map ends itself (a second crash): like the app it runs in, the run stops stepping.
    quit = viewer.state().quit_requested != 0;
    if (quit) {
      engine::Log::info("the map quit at frame " + std::to_string(frame) + " of " + std::to_string(options.frames) +
                        "; the screenshot shows the last frame drawn");
    }
  }
  // A paused map draws nothing: the screen keeps showing the frame drawn before, which is what
  // skimap_write_png writes.
  if (!quit && !viewer.state().drew_last_frame)
    engine::Log::info("the map drew nothing in the last frame (paused); the screenshot shows the last frame drawn");
  if (options.arBackdrop.empty()) {
    check(skimap_write_png(viewer.map(), options.screenshot.string().c_str()));
  } else {
    writeOverBackdrop(viewer, options);
  }
  out << std::filesystem::absolute(options.screenshot).string() << '\n';
  return quit ? kExitMapQuit : 0;
}

}  // namespace skimap
