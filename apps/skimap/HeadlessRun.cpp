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
  for (long frame = 0; frame < options.frames; ++frame) viewer.stepFrame(1.0 / 60);

  if (!viewer.renderer().stats().drewFrame) {
    engine::Log::warning("the last frame drew nothing (no main camera); the screenshot shows the frame before");
  }
  const engine::gl::FramePixels frame = target.readPixels();
  engine::writePng(options.screenshot, frame.width, frame.height, frame.rgba, true);
  out << std::filesystem::absolute(options.screenshot).string() << '\n';
  return 0;
}

}  // namespace skimap
