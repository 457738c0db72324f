// The label layer's creation, its frame step and its answers to view and map changes.
//
// The frame step runs after all per-frame updates: touch-down work (hide the name labels while
// a finger is down), touch-up work (show, cluster and sort them when it lifts), then placement
// of every plate at its anchor's screen projection, in frames in which the camera moved or the
// settle counter runs.
#include "labels/MarkerManager.h"

#include "ar/AR_MNG.h"
#include "bridge/AppCommunication.h"
#include "camera/MyCameraController.h"
#include "content/Label.h"
#include "content/Lift.h"
#include "content/Slope.h"
#include "engine/core/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "labels/POILabel.h"
#include "labels/VisibilityChecker.h"
#include "records/AreaRo.h"
#include "ui/WindowMNG.h"

#include <cmath>
#include <stdexcept>

namespace skimap {

MarkerManager::MarkerManager() : Component(kLateUpdate) {
  answer("SortAndCheckLabels", [this] { SortAndCheckLabels(); });
}

MarkerManager::~MarkerManager() = default;

void MarkerManager::awake() {
  if (!comms) throw std::logic_error("MarkerManager needs its AppCommunication (comms)");
  appCommunication = comms->getAppCommunicationService();
  if (CreateTerrain* hub = terrain.get()) {
    hub->AddMapListener(this);
    registeredWith_ = hub;
  }
}

void MarkerManager::onDestroy() {
  if (CreateTerrain* hub = terrain.get(); hub && hub == registeredWith_) hub->RemoveMapListener(this);
  registeredWith_ = nullptr;
}

void MarkerManager::SetCappingDistance(std::int32_t dist) { DistanceForCapping = dist; }

// ---- shared helpers of the plate makers ------------------------------------------------

engine::SceneObject& MarkerManager::instantiateOnCanvas(const engine::Template& prefab) {
  engine::SceneObject* parent = canvas.get();
  if (!parent) throw std::logic_error("MarkerManager has no label canvas");
  if (!prefab) throw std::logic_error("MarkerManager is missing a plate template");
  // The template is built under the canvas, keeping its local layout (not its world position).
  return engine().instantiate(prefab, parent);
}

void MarkerManager::addToAllSet(VisibilityChecker& checker) { visibilityCheckers.emplace_back(&checker); }

void MarkerManager::destroyAll(std::vector<engine::Ref<engine::SceneObject>>& objects) {
  for (const engine::Ref<engine::SceneObject>& object : objects)
    if (engine::SceneObject* o = object.get()) o->destroy();
  objects.clear();
  dropRetiredCheckers();
}

void MarkerManager::destroyLabelObjects(const std::vector<std::shared_ptr<Label>>& labels) {
  for (const std::shared_ptr<Label>& label : labels)
    if (engine::SceneObject* object = label->gameObject.get()) object->destroy();
  dropRetiredCheckers();
}

namespace {

// True for a checker that is gone or whose plate is being destroyed.
template <class Checker>
bool retired(const engine::Ref<Checker>& checker) {
  return !checker || checker->sceneObject().destroyed();
}

}  // namespace

void MarkerManager::dropRetiredCheckers() {
  // A destroyed plate lives on until the end of the frame (or of the next frame, when a
  // rebuild runs between frames); the sets forget it at once, so that no sort, overlap test or
  // placement meets a plate whose parts are already gone.
  for (auto* set : {&visibilityCheckers, &visibilityCheckersDisableOnMouseDown, &visibilityCheckersLifts})
    std::erase_if(*set, retired<VisibilityChecker>);
  std::erase_if(visibilityCheckersPOIs, retired<POILabel>);
}

float MarkerManager::pixelsPerCanvasUnit() const {
  const engine::SceneObject* c = canvas.get();
  return c ? c->transform().lossyScale().x : 1.0f;
}

// ---- view changes ----------------------------------------------------------------------

void MarkerManager::UpdateAllVisibilityCheckers() {
  for (const CheckerRef& checker : visibilityCheckers)
    if (VisibilityChecker* c = checker.get()) c->shouldCheck = true;
}

void MarkerManager::UpdateLabels() { settleCam = 3; }

void MarkerManager::MapChangedEnabledState(bool enabled) {
  for (const auto* map : {&pisteEntityMap, &liftEntityMap})
    for (const auto& [id, object] : *map)
      if (engine::SceneObject* o = object.get()) o->setActive(enabled);
  if (enabled) settleCam = kSettleFrames;
  invoke("SortAndCheckLabels", kSortDelayAfterMapChange);
}

// ---- frame step ------------------------------------------------------------------------

bool MarkerManager::controllerEnabled() const {
  const MyCameraController* controller = MyCameraController::Instance;
  return controller == nullptr || controller->GetEnabled();
}

// Touch-down work; false when the frame step ends here.
bool MarkerManager::touchDownWork() {
  if (WindowMNG::Instance) WindowMNG::Instance->CloseWinIfNotClicked();
  if (!controllerEnabled()) return false;
  HideAdditionalLabels();
  if (engine::SceneObject* people = engine().find("FriendAndMeUpdater")) people->sendMessage("closeFriendsMenu");
  return true;
}

// Touch-up work; false when the frame step ends here.
bool MarkerManager::touchUpWork() {
  if (!controllerEnabled() && !AR_MNG::ModeOn()) return false;
  UnHideAdditionalLabels();
  CheckAndClusterPOIs();
  SortAndCheckLabels();
  return true;
}

// Keys of a device with a keyboard: 1, 2 and 3 fly to the area's first three points of
// interest; 9 and 0 are taken. True when a key ends the frame step.
bool MarkerManager::keyWork() {
  const engine::Input* input = engine().system<engine::Input>();
  if (!input) return false;
  const engine::Key pointKeys[] = {engine::Key::Digit1, engine::Key::Digit2, engine::Key::Digit3};
  for (std::size_t i = 0; i < std::size(pointKeys); ++i) {
    if (!input->keyDown(pointKeys[i])) continue;
    if (POIRo::all && POIRo::all->size() > i) {
      zoomToPoi((*POIRo::all)[i].id);
      return true;
    }
  }
  return input->keyDown(engine::Key::Digit9) || input->keyDown(engine::Key::Digit0);
}

void MarkerManager::lateUpdate() {
  const engine::Camera* camera = engine().mainCamera();
  if (!camera) return;
  if (keyWork()) return;
  const engine::Input* input = engine().system<engine::Input>();
  const bool wentDown = input && input->primaryWentDown();
  const bool wentUp = input && input->primaryWentUp();
  if ((wentDown || settleCam >= kSettleFrames) && !touchDownWork()) return;
  if ((wentUp || settleCam == 1 || AR_MNG::ModeOn()) && !touchUpWork()) return;
  if (const CreateTerrain* hub = terrain.get(); hub && hub->IsLoadingInProgress()) return;
  if (settleCam > 0) {
    --settleCam;
  } else {
    const MyCameraController* controller = MyCameraController::Instance;
    if (!controller || !controller->didMoveSinceLastFrame) return;
  }
  placeAll(*camera);
}

// ---- placement -------------------------------------------------------------------------

void placeOnScreen(engine::SceneObject& object, const engine::Vec3& anchor, const engine::Camera& camera) {
  const engine::Vec3 p = camera.worldToScreenPoint(anchor);
  if (p == engine::Vec3(0)) {
    object.setActive(false);
    return;
  }
  object.setActive(true);
  object.transform().setPosition(p);
}

void MarkerManager::placeAll(const engine::Camera& camera) {
  placeSlopePlates(camera);
  for (const std::shared_ptr<Lift>& lift : lifts) {
    const auto found = liftEntityMap.find(lift->id);
    if (found == liftEntityMap.end()) continue;
    if (engine::SceneObject* marker = found->second.get()) placeOnScreen(*marker, lift->middle, camera);
  }
  for (const auto* labels : {&labelsSettlementAreas, &labelsPeaks})
    for (const std::shared_ptr<Label>& label : *labels)
      if (engine::SceneObject* object = label->gameObject.get()) placeOnScreen(*object, label->position, camera);
  UpdatePositionOfPOIs();
  UpdatePositionOfPOIClusters();
}

void MarkerManager::placeSlopePlates(const engine::Camera& camera) {
  for (const std::shared_ptr<Slope>& slope : slopes) {
    if (slope->isConnector) continue;
    const bool longName = slope->shortName.empty();
    for (const Segment& segment : slope->segments) {
      const auto found = pisteEntityMap.find(segment.id);
      if (found == pisteEntityMap.end()) continue;
      engine::SceneObject* plate = found->second.get();
      if (!plate) continue;
      placeOnScreen(*plate, segment.middle, camera);
      if (longName) turnLongNamePlate(*plate, segment, camera);
    }
  }
}

// Turns a long-name plate so that its text runs along its segment on screen, never upside down.
void MarkerManager::turnLongNamePlate(engine::SceneObject& plate, const Segment& segment,
                                      const engine::Camera& camera) const {
  const engine::Vec3 s = camera.worldToScreenPoint(segment.middleStart);
  const engine::Vec3 e = camera.worldToScreenPoint(segment.middleEnd);
  const engine::Vec3 d{e.x - s.x, e.y - s.y, 0};
  if (d == engine::Vec3(0)) return;  // no direction on screen: keep the last turn
  engine::Quat q = engine::fromToRotation({0, 1, 0}, d) * deg90Rotate;
  engine::Vec3 euler = engine::toEuler(q);
  if (euler.y == 180) {
    q = engine::fromEuler(euler.x, 0, euler.z);
    euler = engine::toEuler(q);
  }
  if (euler.z > 90 && euler.z < 270) q = q * deg180Rotate;
  plate.transform().setRotation(q);
}

}  // namespace skimap
