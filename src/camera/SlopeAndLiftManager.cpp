// The highlighting component's requests and lookups: which slope or lift to highlight, where
// to fly, which lines, name label and entry point patch take part. The blinking itself and
// the restoring are in SlopeAndLiftManagerBlinking.cpp.
#include "camera/SlopeAndLiftManager.h"

#include "camera/MyCameraController.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/lines/Line.h"
#include "labels/MarkerManager.h"
#include "terrain/CreateTerrain.h"

namespace skimap {
namespace {

/// Distance from which the camera looks at a highlighted slope or lift, world units.
constexpr float kHighlightViewDistance = 100;
/// Half-phases an entry point's highlight blinks longer than the others.
constexpr float kEntryPointExtraHalfPhases = 4;
/// Screen dots per inch per pixel of highlight width.
constexpr float kDpiPerHighlightPixel = 23;
/// Density assumed when the device reports none.
constexpr float kFallbackDpi = 160;
/// The group of the entry point patches that the content build makes.
constexpr std::string_view kEntryPointAreas = "EntryPointAreas";

}  // namespace

SlopeAndLiftManager::SlopeAndLiftManager() {
  answer<std::string>("zoomToSlope", [this](const std::string& slopeId) { zoomToSlope(slopeId); });
}

void SlopeAndLiftManager::awake() {
  // Like the lines themselves, a screen that reports no density counts as 160 dpi, so that the
  // highlight keeps a width.
  const float dpi = engine().screen().dpi;
  highlightWidth = (dpi > 0 ? dpi : kFallbackDpi) / kDpiPerHighlightPixel;
}

void SlopeAndLiftManager::setLiftsAndSlopes(std::vector<std::shared_ptr<Lift>> newLifts,
                                           std::vector<std::shared_ptr<Slope>> newSlopes) {
  lifts = std::move(newLifts);
  slopes = std::move(newSlopes);
}

// ---- requests --------------------------------------------------------------------------------

void SlopeAndLiftManager::zoomToSlope(const std::string& slopeId) {
  if (!lastHL.empty() && lastHL != slopeId) finishHighlightAnimation();
  const Slope* slope = findSlope(slopeId);
  if (!slope || lastHL == slopeId || slope->lines.empty()) return;
  lastHL = slopeId;
  if (!slope->segments.empty()) {
    MyCameraController::FlyToPoint(slope->segments[slope->segments.size() / 2].middle, kHighlightViewDistance);
  }
  HL_line = {};
  HL_LiftLabel = {};
  HL_EntryPoint = {};
  currHighlightFlashCount = highlightFlashCount;
  HL_lines = slope->lines;
  takeOriginalLook(slope->lines.front().get());
  HLCoroutine = startTask(BlinkSequence({slopeId, slope->lines, {}, {}}), "HLCoroutine");
}

void SlopeAndLiftManager::zoomToLift(const std::string& liftId) { blinkHiliteLift(liftId, ""); }

void SlopeAndLiftManager::blinkHiliteLift(const std::string& liftId, const std::string& entryPointId) {
  const Lift* lift = findLift(liftId);
  if (!lift || lastHL == liftId) return;
  if (!lastHL.empty()) finishHighlightAnimation();
  currHighlightFlashCount = highlightFlashCount;
  lastHL = liftId;
  // From an entry point the caller flies to the entry point's own view.
  if (entryPointId.empty()) {
    MyCameraController::FlyToPoint(lift->middle, kHighlightViewDistance);
  } else {
    currHighlightFlashCount = highlightFlashCount + kEntryPointExtraHalfPhases;
  }
  startLiftHighlight(*lift);
  HL_EntryPoint = {};
  if (const engine::SceneObject* marker = liftMarker(liftId)) {
    if (!entryPointId.empty()) HL_EntryPoint = entryPointPatch(entryPointId);
    HL_LiftLabel = MarkerManager::liftNameLabelOf(*marker);
  }
  HLCoroutine = startTask(BlinkSequence({liftId, {lift->line}, HL_LiftLabel, HL_EntryPoint}), "HLCoroutine");
}

void SlopeAndLiftManager::hiliteLift(const std::string& liftId) {
  const Lift* lift = findLift(liftId);
  if (!lift || lastHL == liftId) return;
  if (!lastHL.empty()) finishHighlightAnimation();
  lastHL = liftId;
  startLiftHighlight(*lift);
  if (engine::Line* line = HL_line.get()) {
    line->setColor(highlightColor);
    line->setWidth(highlightWidth);
    line->draw3D();
  }
  if (const engine::SceneObject* marker = liftMarker(liftId)) {
    HL_LiftLabel = MarkerManager::liftNameLabelOf(*marker);
    if (engine::SceneObject* label = HL_LiftLabel.get()) label->setActive(true);
  }
}

void SlopeAndLiftManager::hiliteEntryPoint(const std::string& entryPointId) {
  engine::SceneObject* patch = entryPointPatch(entryPointId);
  if (!patch) return;
  HL_EntryPoint = patch;
  patch->setActive(true);
  setPatchAlpha(*patch, 1);
}

void SlopeAndLiftManager::StopLastHL() { finishHighlightAnimation(); }

void SlopeAndLiftManager::startLiftHighlight(const Lift& lift) {
  HL_line = lift.line;
  HL_lines.clear();
  HL_LiftLabel = {};
  takeOriginalLook(lift.line.get());
}

void SlopeAndLiftManager::takeOriginalLook(const engine::Line* line) {
  if (!line) return;
  HL_OrigWidth = line->width(0);
  // Opaque on purpose: a line drawn see-through before comes back fully opaque.
  HL_OrigColor = line->color(0).withAlpha(1);
}

// ---- lookups ---------------------------------------------------------------------------------

const Lift* SlopeAndLiftManager::findLift(const std::string& liftId) const {
  for (const auto& lift : lifts)
    if (lift && lift->id == liftId) return lift.get();
  return nullptr;
}

const Slope* SlopeAndLiftManager::findSlope(const std::string& slopeId) const {
  for (const auto& slope : slopes)
    if (slope && slope->id == slopeId) return slope.get();
  return nullptr;
}

engine::SceneObject* SlopeAndLiftManager::liftMarker(const std::string& liftId) const {
  CreateTerrain* hub = terrain.get();
  return hub ? hub->GetLiftLabelGoByID(liftId) : nullptr;
}

engine::SceneObject* SlopeAndLiftManager::entryPointPatch(const std::string& entryPointId) const {
  const engine::SceneObject* group = engine().find(kEntryPointAreas);
  if (!group) return nullptr;
  // Compared by exact name, not as a path: an id may hold any character.
  for (const auto& child : group->children())
    if (child->name() == entryPointId && !child->destroyed()) return child.get();
  return nullptr;
}

engine::Vec3 SlopeAndLiftManager::getLiftCenter(const std::string& liftId) const {
  const Lift* lift = findLift(liftId);
  return lift ? lift->middle : engine::Vec3(0);
}

engine::Vec3 SlopeAndLiftManager::getLiftBottom(const std::string& liftId) const {
  const Lift* lift = findLift(liftId);
  if (!lift || lift->points.empty()) return engine::Vec3(0);
  const engine::Vec3& first = lift->points.front();
  const engine::Vec3& last = lift->points.back();
  return last.y < first.y ? last : first;
}

}  // namespace skimap
