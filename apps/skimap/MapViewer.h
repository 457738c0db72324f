// One run of the map in the viewer: a map made through the C interface (skimap.h), as a host app
// makes it, with the data credit of the data folder, and the host events of the command line
// played at their frames. The same for the window and the headless run; only the clock and the
// target differ. The project's own C++ tools (benchmarks, picture tests) reach the engine behind
// it through embedded().
#pragma once

#include "apps/skimap/ViewerOptions.h"
#include "capi/EmbeddedMap.h"
#include "skimap/skimap.h"

namespace skimap {

/// The map of one viewer run.
class MapViewer {
 public:
  /// Creates the map for the screen of the options on their data path, drawing headless (into a
  /// target with `samples` per pixel, with a manual clock) or with the current GL context (into
  /// its default framebuffer, with the system clock). Throws std::runtime_error with the C
  /// interface's error text.
  MapViewer(const ViewerOptions& options, skimap_target target, int samples = 1);
  /// A map drawing into a target of the caller (in its current context) with its clock, for
  /// C++ tools that read the target themselves; the target must outlive the viewer.
  MapViewer(const ViewerOptions& options, engine::gl::RenderTarget& target, std::shared_ptr<engine::Clock> clock);
  ~MapViewer();
  MapViewer(const MapViewer&) = delete;
  MapViewer& operator=(const MapViewer&) = delete;

  /// Plays the host events due at the coming frame, then steps it (dt seconds), which draws.
  /// The first frame that draws the shown area logs how long after the process start its
  /// picture was finished ("first picture of the area after N ms").
  void stepFrame(double dt);

  /// The map's handle for the C interface.
  skimap_map* map() const { return map_; }
  /// The map's state.
  skimap_state state() const;

  /// The embedded map behind the handle (engine, renderer, targets), for C++ tools.
  capi::EmbeddedMap& embedded() const;
  /// The engine.
  engine::Engine& engine() const { return embedded().engine(); }
  /// The input system.
  engine::Input& input() const { return embedded().input(); }
  /// The renderer.
  engine::gl::Renderer& renderer() const { return embedded().renderer(); }

 private:
  void playHostEvents(long frame);
  void simulateSensors();
  static skimap_config configFor(const ViewerOptions& options, const std::string& dataPath, const std::string& credit);

  void logFirstPicture(bool areaShownBefore);

  const ViewerOptions& options_;
  skimap_map* map_ = nullptr;
  bool firstPictureLogged_ = false;
};

/// Throws std::runtime_error with the C interface's last error unless the result is SKIMAP_OK.
void check(skimap_result result);

}  // namespace skimap
