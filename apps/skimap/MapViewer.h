// One run of the map in the viewer: the engine with its UI, input and renderer, the map scene,
// the data credit, and the host events of the command line played at their frames. The same
// for the window and the headless run; only the clock and the render target differ.
#pragma once

#include "capi/Attribution.h"
#include "apps/skimap/ViewerOptions.h"
#include "engine/core/Engine.h"
#include "engine/gl/Renderer.h"
#include "engine/input/Input.h"
#include "engine/resources/ResourceStore.h"

#include <memory>

namespace skimap {

/// The engine, the map scene and the renderer of one viewer run.
class MapViewer {
 public:
  /// Builds the engine for the screen of the options, installs the UI and input systems and a
  /// renderer into the target, and loads the map scene on the options' data path.
  MapViewer(const ViewerOptions& options, engine::gl::RenderTarget& target, std::shared_ptr<engine::Clock> clock);

  /// Plays the host events due at the coming frame, then steps it (dt seconds), which renders.
  void stepFrame(double dt);

  /// The engine.
  engine::Engine& engine() { return engine_; }
  /// The input system (fed by the window's events).
  engine::Input& input() { return *input_; }
  /// The renderer.
  engine::gl::Renderer& renderer() { return *renderer_; }

 private:
  void playHostEvents(long frame);

  const ViewerOptions& options_;
  engine::ResourceStore resources_;  // outlives the engine: the scene holds its textures
  engine::Engine engine_;
  engine::Input* input_ = nullptr;
  engine::gl::Renderer* renderer_ = nullptr;
  Attribution attribution_;
};

}  // namespace skimap
