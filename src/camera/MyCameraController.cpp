// The camera controller: gesture handlers, the bounds clamp and the per-frame moved test.
// The flights are in MyCameraControllerFlights.cpp.
#include "camera/MyCameraController.h"

#include "ar/AR_MNG.h"
#include "camera/CameraMoves.h"
#include "camera/Compass.h"
#include "camera/LineVisibilityChecker.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/input/PressGesture.h"
#include "engine/input/ReleaseGesture.h"
#include "engine/input/TransformGesture.h"
#include "engine/math/Rotation.h"
#include "engine/terrain/TerrainData.h"
#include "labels/MarkerManager.h"
#include "people/FriendAndMeUpdater.h"
#include "terrain/CreateTerrain.h"

#include <algorithm>
#include <utility>

namespace skimap {
namespace {

/// Side of the drag plane's mesh before scaling, world units.
constexpr float kDragPlaneSide = 10;

}  // namespace

MyCameraController::MyCameraController() : Component(kUpdate) {
  answer("RotateToNorth", [this] { RotateToNorth(); });
}

MyCameraController::~MyCameraController() {
  // Cleared only if it still points here, so that a controller which has taken over the role keeps
  // it.
  if (Instance == this) Instance = nullptr;
}

void MyCameraController::awake() {
  Instance = this;
  engine::LayerRegistry& layers = engine().layers();
  // A raycast mask has one bit per layer, so a layer numbered 3 becomes the mask 8.
  touchLayerMask = 1u << layers.define("DraggableSurface");
  heightLayerMask = 1u << layers.define("LayerWithHeight");
}

void MyCameraController::onEnable() {
  // Control may have been switched off while the component was disabled; enabling the component
  // must not bring the gestures back then.
  if (cameraControlEnabled) subscribeHandlers();
}

void MyCameraController::onDisable() { unsubscribeHandlers(); }

void MyCameraController::onDestroy() {
  // The handlers capture this object, so they must be disconnected before it goes away.
  unsubscribeHandlers();
  if (Instance == this) Instance = nullptr;
}

// ---- terrain and enabling --------------------------------------------------------------------

void MyCameraController::SetTerrain(std::shared_ptr<const engine::TerrainData> terrain, float stretch) {
  terrainData = std::move(terrain);
  stretchFactor = stretch;
  // A null terrain is stored as well. Panning, one-finger zoom and the bounds clamp then do
  // nothing until a terrain is set.
  if (!terrainData) return;
  // The heightmap is square, so both extents come from the same resolution: 513 samples at a
  // stretch of 2 give 1026 world units.
  terrainMapHeightStretched = static_cast<float>(terrainData->heightmapResolution()) * stretchFactor;
  terrainMapWidthStretched = static_cast<float>(terrainData->heightmapResolution()) * stretchFactor;
  placeDragPlane(0);
  if (dragHelper) {
    const engine::Vec3 size = terrainData->size();
    // The scale is relative to the mesh's side of 10 units, so a terrain 1000 units wide needs a
    // scale of 100.
    dragHelper->transform().setLocalScale({size.x / kDragPlaneSide, 1, size.z / kDragPlaneSide});
  }
}

// The plane is positioned by its centre, hence half the terrain's size in x and z. Only the height
// differs between calls.
void MyCameraController::placeDragPlane(float height) {
  if (!dragHelper || !terrainData) return;
  const engine::Vec3 size = terrainData->size();
  dragHelper->transform().setPosition({size.x / 2, height, size.z / 2});
}

// The wish is recorded even while the component is inactive; onEnable then subscribes according to
// it. Asking for the current state does nothing.
void MyCameraController::SetEnabled(bool OnOff) {
  if (OnOff == cameraControlEnabled) return;
  cameraControlEnabled = OnOff;
  if (!OnOff) {
    unsubscribeHandlers();
  } else if (isActiveAndEnabled()) {
    subscribeHandlers();
  }
}

void MyCameraController::TryToEnable() {
  // While AR_MNG::ModeOn() is true the gestures stay off, whoever asks for them.
  if (AR_MNG::ModeOn() || cameraControlEnabled) return;
  SetEnabled(true);
}

void MyCameraController::subscribeHandlers() {
  // Both onEnable and SetEnabled can lead here; the flag keeps a gesture step from being handled
  // twice.
  if (subscribed_) return;
  subscribed_ = true;
  // Every handler reads its step from the gesture it is given; a gesture the scene did not wire
  // leaves its connection empty.
  const auto transformed = [this](const engine::Ref<engine::TransformGesture>& gesture,
                                  void (MyCameraController::*handler)(const engine::TransformGesture&)) {
    if (!gesture) return engine::Connection();
    return gesture->onTransformed([this, handler](const engine::TransformGesture& g) { (this->*handler)(g); });
  };
  connections_ = {
      pressGesture ? pressGesture->onPressed([this](const engine::PressGesture& g) { pressGestureHandler(g); })
                   : engine::Connection(),
      releaseGesture
          ? releaseGesture->onReleased([this](const engine::ReleaseGesture& g) { releaseGestureHandler(g); })
          : engine::Connection(),
      transformed(ManipulationGesture, &MyCameraController::manipulationTransformedHandler),
      transformed(TwoFingerPanGesture, &MyCameraController::twoFingerUpDownHandler),
      transformed(TwoFingerRotateGesture, &MyCameraController::twoFingerRotateHandler),
      transformed(ZoomGesture, &MyCameraController::zoomHandler),
      transformed(UpAndDownGesture, &MyCameraController::upAndDownHandler),
  };
}

// May run repeatedly, for example from onDisable and then onDestroy. Clearing the flag lets a
// later subscribeHandlers connect again.
void MyCameraController::unsubscribeHandlers() {
  subscribed_ = false;
  for (engine::Connection& connection : connections_) connection.disconnect();
}

// ---- helpers ---------------------------------------------------------------------------------

engine::Transform* MyCameraController::cameraTransform() const {
  engine::Camera* camera = engine().mainCamera();
  return camera ? &camera->transform() : nullptr;
}

// The mask decides what the ray can hit: the ground through heightLayerMask or the drag plane
// through touchLayerMask. The result is empty without a main camera or without a hit within
// kGestureRayLength.
std::optional<engine::RaycastHit> MyCameraController::raycastUnder(engine::Vec2 screenPoint,
                                                                   std::uint32_t layerMask) const {
  const engine::Camera* camera = engine().mainCamera();
  if (!camera) return std::nullopt;
  return engine().physics().raycast(camera->screenPointToRay(screenPoint), kGestureRayLength, layerMask);
}

// ---- touch down and up -----------------------------------------------------------------------

void MyCameraController::pressGestureHandler(const engine::PressGesture& gesture) {
  const float now = static_cast<float>(engine().time().time);
  // Compared with the previous touch before that is overwritten below. As each touch is stored, a
  // third tap is measured against the second.
  if (isDoubleTap(now - lastPress, lastTouch, gesture.screenPosition())) pokemonZoomMode = true;
  lastTouch = gesture.screenPosition();
  lastPress = now;
}

void MyCameraController::releaseGestureHandler(const engine::ReleaseGesture&) {
  pokemonZoomMode = false;
  // Zero means "not chosen", so the next pinch looks for a new centre.
  standardZoomCentre = engine::Vec3{0};
}

// ---- one finger ------------------------------------------------------------------------------

void MyCameraController::manipulationTransformedHandler(const engine::TransformGesture& gesture) {
  engine::Transform* camera = cameraTransform();
  if (!camera || !terrainData) return;
  if (pokemonZoomMode) {
    // The minus sign makes a positive y step move the camera backward: 10 pixels at a speed of 0.2
    // give 2 units against the view direction.
    camera->translate(camera->forward() * -(gesture.deltaPosition().y * ZoomPokemonSpeed));
  } else {
    pan(*camera, gesture);
  }
  // Both branches move the camera freely, so the limits are applied once afterwards.
  KeepWithinBoundsAndAboveTerrain();
}

void MyCameraController::pan(engine::Transform& camera, const engine::TransformGesture& gesture) {
  // The drag plane goes to the height of the ground under the finger's previous position, so
  // that the ground point grabbed there follows the finger.
  const auto ground = raycastUnder(gesture.previousScreenPosition(), heightLayerMask);
  // With no ground under the finger the plane falls back to height 0.
  placeDragPlane(ground ? ground->point.y : 0);
  // The starting point is cast again, now onto the moved plane, instead of reusing the ground hit.
  // Both points then lie on the same horizontal plane, so their difference has no vertical part
  // and panning keeps the camera's height.
  const auto from = raycastUnder(gesture.previousScreenPosition(), touchLayerMask);
  const auto to = raycastUnder(gesture.screenPosition(), touchLayerMask);
  // The camera moves against the finger: if the touched point goes from x = 100 to x = 103, the
  // camera shifts by -3 and the ground seems to follow.
  if (from && to) camera.translate(-(to->point - from->point));
}

// ---- two fingers -----------------------------------------------------------------------------

void MyCameraController::twoFingerUpDownHandler(const engine::TransformGesture& gesture) {
  // A second finger ends the one-finger zoom, so a finger that remains on the screen pans again.
  // The other two-finger handlers and the lift do the same.
  pokemonZoomMode = false;
  engine::Transform* camera = cameraTransform();
  if (!camera) return;
  engine::Vec3 euler = camera->eulerAngles();
  // Only the pitch is replaced; heading and roll are written back as read. The position does not
  // change, so no bounds clamp is needed afterwards.
  euler.x = tiltedPitch(euler.x, gesture.deltaPosition().y, UpDownSpeed);
  camera->setEulerAngles(euler);
}

void MyCameraController::twoFingerRotateHandler(const engine::TransformGesture& gesture) {
  pokemonZoomMode = false;
  engine::Transform* camera = cameraTransform();
  if (!camera) return;
  const auto ground = raycastUnder(gesture.screenPosition(), heightLayerMask);
  // Without ground under the fingers the camera turns about the vertical axis through the world
  // origin.
  const engine::Vec3 pivot = ground ? ground->point : engine::Vec3{0};
  camera->rotateAround(pivot, {0, 1, 0}, gesture.deltaRotation());
  // Turning about a distant pivot carries the camera along an arc, which can leave the terrain or
  // meet higher ground.
  KeepWithinBoundsAndAboveTerrain();
}

void MyCameraController::zoomHandler(const engine::TransformGesture& gesture) {
  pokemonZoomMode = false;
  engine::Transform* camera = cameraTransform();
  if (!camera) return;
  // If the ray finds no ground, the centre stays zero and the next step of the same pinch tries
  // again.
  if (standardZoomCentre == engine::Vec3{0}) {
    // The centre of the two touches is the rotate gesture's position; the pinch keeps the centre
    // it found first until the fingers lift. Over the sky it stays at the world origin.
    const engine::Vec2 centre = TwoFingerRotateGesture ? TwoFingerRotateGesture->screenPosition()
                                                       : gesture.screenPosition();
    if (const auto ground = raycastUnder(centre, heightLayerMask)) standardZoomCentre = ground->point;
  }
  const float distance = glm::distance(camera->position(), standardZoomCentre);
  // A scale change of 1 means no movement. A step of 1.1 gives 0.1 x 90 = 9 units before the
  // slow-down factor, and a step below 1 gives a negative amount.
  const float amount = zoomSlowDown(distance) * (gesture.deltaScale() - 1) * ZoomSpeed;
  camera->setPosition(moveToward(camera->position(), standardZoomCentre, amount));
  KeepWithinBoundsAndAboveTerrain();
}

void MyCameraController::upAndDownHandler(const engine::TransformGesture& gesture) {
  pokemonZoomMode = false;
  engine::Transform* camera = cameraTransform();
  if (!camera) return;
  // Dragging by a positive y lowers the camera: 30 pixels at 0.1 give -3 units.
  camera->translate({0, -gesture.deltaPosition().y * PanSpeed, 0});
  KeepWithinBoundsAndAboveTerrain();
}

// ---- bounds ----------------------------------------------------------------------------------

void MyCameraController::KeepWithinBoundsAndAboveTerrain() {
  engine::Transform* camera = cameraTransform();
  if (!camera || !terrainData) return;
  const engine::Vec3 position = camera->position();
  // The ground under the camera before it is moved in, at the nearest heightmap sample.
  const float ground = terrainData->height(nearestSampleIndex(position.x, stretchFactor),
                                                   nearestSampleIndex(position.z, stretchFactor));
  // The limits are measured from the terrain's corner at the origin. With an extent of 1026 and a
  // margin of 50, x and z stay between 50 and 976. The extent must exceed twice the margin, or the
  // lower limit would lie above the upper one.
  const CameraBox box{edgeDistance, terrainMapHeightStretched - edgeDistance,
                      edgeDistance, terrainMapWidthStretched - edgeDistance,
                      minHeightOffset, maxHeight};
  camera->setPosition(keepInside(position, ground, box));
}

// ---- the moved test --------------------------------------------------------------------------

void MyCameraController::update() {
  const engine::Transform* camera = cameraTransform();
  if (!camera) return;
  const engine::Vec3 position = camera->position();
  const engine::Quat rotation = camera->rotation();
  // The comparison is exact and looks at the pose itself, so it notices gestures, flights and any
  // other code that moves the camera.
  if (position != lastPosition || rotation != lastRotation) {
    UpdateView();
    lastPosition = position;
    lastRotation = rotation;
  } else {
    // This also lowers a flag that UpdateView or the UpdateUI task raised in an earlier frame, so
    // those last only until the next update at rest.
    didMoveSinceLastFrame = false;
  }
}

// Also called from outside when the content changes, as MenuButton does after a switch. The hub
// and each of its parts are tested because a scene can lack them.
void MyCameraController::UpdateView() {
  didMoveSinceLastFrame = true;
  if (CreateTerrain* hub = CreateTerrain::Instance) {
    if (MarkerManager* labels = hub->markerManager.get()) labels->UpdateAllVisibilityCheckers();
    if (FriendAndMeUpdater* people = hub->friendAndMeUpdater.get()) people->UpdateAllVisibilityCheckers();
    // Labels are updated at once, but lines only get a flag, which their checker consumes when its
    // next sweep starts.
    if (LineVisibilityChecker* lines = hub->lineVisibilityChecker.get()) lines->cameraDidMoveSinceLastUpdate = true;
  }
  if (Compass* compass = Compass::Instance) compass->UpdateCompass();
}

void MyCameraController::UpdateUI(float seconds) {
  // A new request replaces the running one, even a longer one: a call with 1 second during a 5
  // second run ends the refresh 1 second from now.
  stopTask(updateUiTask_);
  updateUiTask_ = startTask(RaiseMovedFlagFor(seconds), "UpdateUI");
}

engine::Task MyCameraController::RaiseMovedFlagFor(double seconds) {
  // Runs in the task stage of each frame: after the per-frame update that may have lowered the
  // flag, before the late updates that read it. Real time, so a time scale of 0 does not stop it.
  const double until = engine().time().realtimeSinceStartup + seconds;
  while (engine().time().realtimeSinceStartup < until) {
    // Only the flag is raised; UpdateView is not called, so the label checkers and the line sweep
    // are not triggered from here. When the time is up the flag is left for update to lower. A
    // duration of zero or less raises nothing.
    didMoveSinceLastFrame = true;
    co_await engine::nextFrame();
  }
}

}  // namespace skimap
