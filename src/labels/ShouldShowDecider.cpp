// The slope and lift visibility rules.
#include "labels/ShouldShowDecider.h"

#include "content/Lift.h"
#include "content/Segment.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

#include <limits>
#include <utility>

namespace skimap {

// Decides whether slope and lift plates show, from how long their line looks on screen and, for
// slope names and lifts, how far away its middle is. bind supplies the engine and plate that the
// measuring helpers read; both are kept as plain pointers, so they must outlive their use here.
void ShouldShowDecider::bind(engine::Engine& engine, const engine::SceneObject& plate) {
  engine_ = &engine;
  plate_ = &plate;
}

// Measures straight between the two projected points, so a line that bends back on itself counts
// as short.
float ShouldShowDecider::screenLength(const engine::Vec3& from, const engine::Vec3& to) const {
  const engine::Camera* camera = engine_ ? engine_->mainCamera() : nullptr;
  if (!camera) return 0;
  return glm::distance(camera->worldToScreenPoint(from), camera->worldToScreenPoint(to));
}

float ShouldShowDecider::cameraDistance(const engine::Vec3& point) const {
  const engine::Camera* camera = engine_ ? engine_->mainCamera() : nullptr;
  // The largest float exceeds any practical limit, so without a camera the distance tests hide the
  // plate.
  if (!camera) return std::numeric_limits<float>::max();
  return glm::distance(camera->transform().position(), point);
}

float ShouldShowDecider::pixelsPerUnit() const { return plate_ ? plate_->transform().lossyScale().x : 1.0f; }

SlopeShouldShowDecider::SlopeShouldShowDecider(std::shared_ptr<const Segment> segment, float showThreshold,
                                               std::int32_t distanceForCapping)
    : segment(std::move(segment)), showThreshold(showThreshold), distanceForCapping(distanceForCapping) {}

bool SlopeShouldShowDecider::ShouldShow() {
  if (!segment || segment->points.empty()) return false;
  // The line must be strictly longer than the threshold, so the length 0 reported without a camera
  // never passes a threshold of 0 or more.
  return screenLength(segment->points.front(), segment->points.back()) > showThreshold;
}

SlopeNameShouldShowDecider::SlopeNameShouldShowDecider(std::shared_ptr<const Segment> segment, float labelWidth,
                                                       std::int32_t distanceForCapping)
    : segment(std::move(segment)), labelWidth(labelWidth), distanceForCapping(distanceForCapping) {}

bool SlopeNameShouldShowDecider::ShouldShow() {
  if (!segment || segment->points.empty()) return false;
  if (cameraDistance(segment->middle) > kMaxDistance) return false;
  // The plate's scale converts the label width to screen pixels: width 60 at scale 2 needs more
  // than 120 pixels within the usable share of the line.
  return screenLength(segment->points.front(), segment->points.back()) * kFitShare > labelWidth * pixelsPerUnit();
}

LiftShouldShowDecider::LiftShouldShowDecider(std::shared_ptr<const Lift> lift, std::int32_t distanceForCapping)
    : lift(std::move(lift)), distanceForCapping(distanceForCapping) {}

bool LiftShouldShowDecider::ShouldShow() {
  if (!lift || lift->points.empty()) return false;
  if (cameraDistance(lift->middle) > static_cast<float>(distanceForCapping)) return false;
  // Reached only when the lift has points and is near enough; after an earlier return LabelOnOff
  // keeps its previous value.
  LabelOnOff = screenLength(lift->points.front(), lift->points.back()) > labelWidth * pixelsPerUnit();
  return LabelOnOff;
}

}  // namespace skimap
