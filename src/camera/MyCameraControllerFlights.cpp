// The camera controller's flights: the end pose of a flight to a point, the north alignment,
// and the flight task that eases the camera from its start pose to the end pose. When a flight
// ends or is stopped, the label layer settles and re-sorts its labels. A new flight also stops
// the people component's flight to a person, so that two flights never fight over the camera.
#include "camera/FlightPath.h"
#include "camera/MyCameraController.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "labels/MarkerManager.h"
#include "people/FriendAndMeUpdater.h"
#include "terrain/CreateTerrain.h"

#include <algorithm>

namespace skimap {
namespace {

/// What is left of a flight's duration when it counts as over, seconds.
constexpr float kArrivedSeconds = 1e-4f;

}  // namespace

float MyCameraController::mrSmooth(float t) { return t * t * t * (t * (6 * t - 15) + 10); }

void MyCameraController::FlyToPoint(const engine::Vec3& exactPoint, float finalDistance) {
  stopZoomToPoint();
  MyCameraController* controller = Instance;
  const engine::Transform* camera = controller ? controller->cameraTransform() : nullptr;
  if (!camera) return;
  // Standing off on the downhill side looks up at the target, so that a slope or lift faces
  // the camera instead of dropping away behind a ridge. Without a hub the point is the base.
  const CreateTerrain* hub = CreateTerrain::Instance;
  engine::Vec3 base = hub ? hub->downHillPointFrom(exactPoint, downhillSearchOffset(finalDistance)) : exactPoint;
  base.y += basePointRaise(finalDistance);
  const engine::Vec3 end = standOffPosition(base, camera->position(), finalDistance);
  controller->flyDuration = flyDurationNormal;
  controller->startFlight(end, engine::lookRotation(exactPoint - end));
}

void MyCameraController::FlyToCameraPoint(const engine::Vec3& position, const engine::Quat& rotation,
                                          float duration) {
  stopZoomToPoint();
  flyDuration = duration;
  startFlight(position, rotation);
}

void MyCameraController::FlyToEntryPoint(const engine::Vec3& position, const engine::Quat& rotation) {
  FlyToCameraPoint(position, rotation, flyDurationEntryP);
}

void MyCameraController::RotateToNorth() {
  stopZoomToPoint();
  const engine::Transform* camera = cameraTransform();
  if (!camera) return;
  // The duration stays that of the most recent flight.
  startFlight(northViewPosition(camera->position()), northFacing(camera->rotation()));
}

void MyCameraController::stopZoomToPoint() {
  if (!zoomCoroutine.running()) return;
  zoomCoroutine.stop();
  flightEnded();
}

void MyCameraController::startFlight(const engine::Vec3& position, const engine::Quat& rotation) {
  // The flight to a person is a task of its own; one flight moves the camera at a time.
  if (const CreateTerrain* hub = CreateTerrain::Instance)
    if (FriendAndMeUpdater* people = hub->friendAndMeUpdater.get()) people->stopZoomToFriend();
  const engine::Transform* camera = cameraTransform();
  if (!camera) return;
  flyingFromPoint = camera->position();
  flyingFromRotation = camera->rotation();
  flyingToPoint = position;
  flyingToRotation = rotation;
  zoomCoroutine = startTask(Flight(), "zoomCoroutine");
}

engine::Task MyCameraController::Flight() {
  const engine::Pose from{flyingFromPoint, flyingFromRotation};
  const engine::Pose to{flyingToPoint, flyingToRotation};
  const float duration = flyDuration;
  float elapsed = 0;
  for (;;) {
    // A duration of 0 shows the end pose at once.
    const float s = duration > 0 ? mrSmooth(elapsed / duration) : 1;
    engine::Transform* camera = cameraTransform();
    if (!camera) break;
    const engine::Pose pose = flightPose(from, to, s);
    camera->setPosition(pose.position);
    camera->setRotation(pose.rotation);
    if (elapsed >= duration) break;
    elapsed = std::min(elapsed + engine().time().deltaTime, duration);
    // Frame durations added up in single precision fall a hair short of a round duration; a
    // remainder below a tenth of a millisecond counts as arrived, so that no extra frame is
    // spent on a step too small to see.
    if (duration - elapsed < kArrivedSeconds) elapsed = duration;
    co_await engine::nextFrame();
  }
  flightEnded();
}

void MyCameraController::flightEnded() {
  zoomCoroutine.reset();
  // The labels were placed for poses in passing; the layer settles and re-sorts them.
  if (const CreateTerrain* hub = CreateTerrain::Instance)
    if (MarkerManager* labels = hub->markerManager.get()) labels->UpdateLabels();
}

}  // namespace skimap
