// The per-line visibility check.
#include "camera/LineVisibilityChecker.h"

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/lines/Line.h"

namespace skimap {

// Sweeps the lines in an endless task, hiding those whose points all lie outside the camera's view
// and queueing the ones to redraw. New lines or regained focus restart the sweep at the first
// line; lost focus or destruction ends it. The redraw list belongs to the caller and must outlive
// its use here.
void LineVisibilityChecker::awake() {
  if (!mainCamera) mainCamera = engine().mainCamera();
}

void LineVisibilityChecker::onApplicationFocus(bool focus) {
  // Stopping first keeps a repeated focus event from leaving two sweeps running.
  StopChecking();
  if (focus) startChecking();
}

void LineVisibilityChecker::onDestroy() { StopChecking(); }

void LineVisibilityChecker::SetLinesNeedingRedraw(std::vector<LineRef>* needingRedraw) {
  allLinesNeedingRedraw = needingRedraw;
}

void LineVisibilityChecker::SetLines(const std::vector<LineRef>& lines) {
  StopChecking();
  allLines = lines;
  startChecking();
}

void LineVisibilityChecker::StopChecking() { stopTask(checkCoroutine); }

void LineVisibilityChecker::startChecking() { checkCoroutine = startTask(CheckLines(), "CheckLines"); }

bool LineVisibilityChecker::isBehindCamera(const engine::Vec3& position) const {
  const engine::Camera* camera = mainCamera.get();
  // Without a camera no point counts as out of view, so no line gets hidden.
  if (!camera) return false;
  const engine::Vec3 p = camera->worldToViewportPoint(position);
  return p.x < 0 || p.x > 1 || p.y < 0 || p.y > 1 || p.z < 0;
}

bool LineVisibilityChecker::isOffScreen(const engine::Line& line) const {
  // One point in view is enough to keep the line; a line without points counts as off screen.
  for (int i = 0; i < line.pointCount(); ++i)
    if (!isBehindCamera(line.worldPoint(i))) return false;
  return true;
}

bool LineVisibilityChecker::checkLine(engine::Line& line, bool moved) {
  if (moved && isOffScreen(line)) {
    line.setActive(false);
    return false;
  }
  if (!line.active()) {
    line.setActive(true);
  } else if (!moved) {
    // Already shown and the camera stood still: nothing to redraw.
    return false;
  }
  if (allLinesNeedingRedraw) allLinesNeedingRedraw->push_back(line);
  return true;
}

engine::Task LineVisibilityChecker::CheckLines() {
  for (;;) {
    std::int32_t count = 0;
    const bool moved = cameraDidMoveSinceLastUpdate;
    // Cleared before the sweep, so a move during one of its waits is kept for the next sweep.
    cameraDidMoveSinceLastUpdate = false;
    // By index: the list may be handed over anew while the sweep waits (the task is then
    // stopped, but an index never dangles).
    for (std::size_t i = 0; i < allLines.size(); ++i) {
      engine::Line* line = allLines[i].get();
      if (line && checkLine(*line, moved)) ++count;
      // Only queued lines count; with checkPerCall at 10, the pause comes after the 11th.
      if (count > checkPerCall) {
        count = 0;
        co_await engine::waitSeconds(checkInterval);
      }
    }
    // Suspends even when the list is empty; otherwise the endless loop would never give control
    // back.
    co_await engine::waitSeconds(checkInterval);
  }
}

}  // namespace skimap
