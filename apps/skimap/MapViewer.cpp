// The viewer run: engine set-up and the per-frame host script.
#include "apps/skimap/MapViewer.h"

#include "apps/skimap/MapScene.h"
#include "engine/ui/UiServices.h"

namespace skimap {

MapViewer::MapViewer(const ViewerOptions& options, engine::gl::RenderTarget& target,
                     std::shared_ptr<engine::Clock> clock)
    : options_(options),
      engine_({.screenWidth = options.width, .screenHeight = options.height, .dpi = options.dpi,
               .clock = std::move(clock)}),
      attribution_(Attribution::creditFor(options.dataPath)) {
  const engine::UiServices services = engine::installUi(engine_);
  input_ = &services.input;
  renderer_ = &engine_.addSystem<engine::gl::Renderer>(engine_, target);
  loadMapScene(engine_, resources_, options.dataPath);
}

void MapViewer::playHostEvents(long frame) {
  for (const ScheduledCommand& command : options_.commands)
    if (command.frame == frame) putHostCommand(command.json);
  for (const ScheduledMessage& message : options_.messages)
    if (message.frame == frame) deliverHostMessage(engine_, message.method, message.argument);
}

void MapViewer::stepFrame(double dt) {
  playHostEvents(long(engine_.time().frameCount) + 1);
  attribution_.ensureShown(engine_);
  engine_.step(dt);
}

}  // namespace skimap
