// The headless run: EGL context, offscreen target, manual clock, screenshot.
#include "apps/skimap/MapViewer.h"
#include "apps/skimap/Runs.h"
#include "engine/core/Log.h"
#include "engine/gl/HeadlessContext.h"
#include "engine/gl/OffscreenTarget.h"
#include "engine/io/ImageCodec.h"

#include <filesystem>
#include <ostream>
#include <string>

namespace skimap {

int runHeadless(const ViewerOptions& options, std::ostream& out) {
  engine::gl::HeadlessContext context;
  engine::Log::info("headless rendering with " + engine::gl::contextDescription());
  // Every frame is drawn, as on a screen; only the last one is kept, and only that one is
  // drawn multisampled (in software a multisampled full frame takes a good part of a second).
  engine::gl::OffscreenTarget frames(options.width, options.height, 1);
  engine::gl::OffscreenTarget last(options.width, options.height, 4);
  MapViewer viewer(options, frames, std::make_shared<engine::ManualClock>());
  // A paused map draws nothing: the screen keeps showing the frame drawn before.
  engine::gl::OffscreenTarget* shown = &frames;
  bool quit = false;
  for (long frame = 1; frame <= options.frames && !quit; ++frame) {
    engine::gl::OffscreenTarget& target = frame == options.frames ? last : frames;
    viewer.renderer().setTarget(target);
    viewer.stepFrame(1.0 / 60);
    if (viewer.renderer().stats().drewFrame) shown = &target;
    // The map ends itself (a second crash): like the app it runs in, the run stops stepping.
    quit = viewer.engine().quitRequested();
    if (quit) {
      engine::Log::info("the map quit at frame " + std::to_string(frame) + " of " + std::to_string(options.frames) +
                        "; the screenshot shows the last frame drawn");
    }
  }
  if (!quit && shown != &last) {
    engine::Log::info("the map drew nothing in the last frame (paused); the screenshot shows the last frame drawn");
  }
  const engine::gl::FramePixels frame = shown->readPixels();
  engine::writePng(options.screenshot, frame.width, frame.height, frame.rgba, true);
  out << std::filesystem::absolute(options.screenshot).string() << '\n';
  return quit ? kExitMapQuit : 0;
}

}  // namespace skimap
