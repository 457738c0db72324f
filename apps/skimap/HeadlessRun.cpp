// The headless run: EGL context, offscreen target, manual clock, screenshot.
#include "apps/skimap/MapViewer.h"
#include "apps/skimap/Runs.h"
#include "engine/core/Log.h"
#include "engine/gl/HeadlessContext.h"
#include "engine/gl/OffscreenTarget.h"
#include "engine/io/ImageCodec.h"

#include <filesystem>
#include <ostream>

namespace skimap {

int runHeadless(const ViewerOptions& options, std::ostream& out) {
  engine::gl::HeadlessContext context;
  engine::Log::info("headless rendering with " + engine::gl::contextDescription());
  engine::gl::OffscreenTarget target(options.width, options.height);
  MapViewer viewer(options, target, std::make_shared<engine::ManualClock>());
  // Only the last frame is kept, so only the last frame is drawn (software rendering of a
  // multisampled full frame takes a good part of a second).
  viewer.renderer().options().drawing = false;
  for (long frame = 1; frame <= options.frames; ++frame) {
    if (frame == options.frames) viewer.renderer().options().drawing = true;
    viewer.stepFrame(1.0 / 60);
  }

  if (!viewer.renderer().stats().drewFrame) {
    engine::Log::warning("the last frame drew nothing (no main camera); the screenshot shows the frame before");
  }
  const engine::gl::FramePixels frame = target.readPixels();
  engine::writePng(options.screenshot, frame.width, frame.height, frame.rgba, true);
  out << std::filesystem::absolute(options.screenshot).string() << '\n';
  return 0;
}

}  // namespace skimap
