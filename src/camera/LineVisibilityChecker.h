// Keeps the map's lines honest while the camera moves, in small batches spread over frames:
// after a camera move, a sweep over all lines hides every line whose drawn points all lie
// outside the view and queues every other line for a redraw; a sweep that starts while the
// camera rests shows the hidden lines again and queues them. The hub drains the queue in frames
// in which the camera stands still.
//
// The check is a stepped task that runs sweeps forever. It starts when an area build finishes
// (SetLines), stops while an area loads (StopChecking) and restarts when the app regains focus.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/math/MathTypes.h"

#include <cstdint>
#include <vector>

namespace engine {
class Camera;
class Line;
}  // namespace engine

namespace skimap {

/// The per-line visibility check (see the file comment).
class LineVisibilityChecker : public engine::Component {
 public:
  /// A line object of the map.
  using LineRef = engine::Ref<engine::Line>;

  /// A batch ends once more than this many lines have been queued (71 lines per batch).
  std::int32_t checkPerCall = 70;
  /// Seconds of scaled time to wait between batches and between sweeps.
  float checkInterval = 0.02f;
  /// Raised by the camera controller whenever the camera moved; consumed at each sweep's start.
  bool cameraDidMoveSinceLastUpdate = true;
  /// The camera tested against, the main camera when the component first becomes active.
  engine::Ref<engine::Camera> mainCamera;
  /// Output: lines that must be redrawn (owned by the hub); null until handed over.
  std::vector<LineRef>* allLinesNeedingRedraw = nullptr;
  /// The lines to check, as handed over by the hub at the end of a build.
  std::vector<LineRef> allLines;

  /// Stores the output list; called once by the hub when it is created.
  void SetLinesNeedingRedraw(std::vector<LineRef>* needingRedraw);
  /// Stops the running check, takes `lines` as the lines to check and starts a new check.
  void SetLines(const std::vector<LineRef>& lines);
  /// Stops the running check (an area starts loading).
  void StopChecking();
  /// True when a world position lies outside the view: viewport x or y outside [0, 1], or
  /// behind the camera.
  bool isBehindCamera(const engine::Vec3& position) const;
  /// True while a check runs.
  bool checking() const { return checkCoroutine.running(); }

  void awake() override;
  void onApplicationFocus(bool focus) override;
  void onDestroy() override;

 private:
  engine::TaskHandle checkCoroutine;

  void startChecking();
  engine::Task CheckLines();
  /// One line of a sweep; true when it was queued for a redraw.
  bool checkLine(engine::Line& line, bool moved);
  bool isOffScreen(const engine::Line& line) const;
};

}  // namespace skimap
