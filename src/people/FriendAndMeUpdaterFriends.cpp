// The people component's friends side: the friends text and its filter, the friend plates
// (create, update, remove, re-anchor after camera moves), the selection of one person, the
// flight to a person and the hiding of everyone while an area loads.
#include "people/FriendAndMeUpdater.h"

#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/io/JsonRecord.h"
#include "engine/math/Rotation.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "camera/FlightPath.h"
#include "camera/MyCameraController.h"
#include "labels/MarkerManager.h"
#include "labels/VisibilityChecker.h"
#include "people/FriendButton.h"
#include "people/FriendPlate.h"
#include "replay/Replay.h"

#include <cmath>
#include <set>
#include <stdexcept>

namespace skimap {
namespace {

// Ground distance, world units, around the person at which the flight looks for lower ground
// to stand on.
constexpr float kDownhillSearch = 50;
// Height of the flight's end above that ground, and its distance from the person, world units.
constexpr float kFlyHeight = 20;
constexpr float kFlyDistance = 60;
// The end of a flight that would not see the person climbs in steps of this many radians, up to
// the steepest elevation (about 80 degrees) above the raised target.
constexpr float kClimbStep = 0.05f;
constexpr float kSteepestElevation = 1.4f;
// Steps the end climbs on beyond the first one from which the person is in sight (while the
// sight stays clear), so that a small move of the camera does not hide them again.
constexpr int kClimbMarginSteps = 3;
// The least height of a flight's end above the terrain, and the height from which the terrain
// below it is probed, world units.
constexpr float kGroundClearance = 1;
constexpr float kGroundProbeHeight = 10000;

// The friends record of a text; nullopt for a text that is not one (null included).
std::optional<FriendLocationsRo> parseFriends(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  try {
    return engine::parseRecord<std::optional<FriendLocationsRo>>(*text);
  } catch (const engine::JsonError&) {
    return std::nullopt;
  }
}

// The first name listed twice, or nullopt.
std::optional<std::string> duplicateName(const FriendLocationsRo& friends) {
  std::set<std::string> seen;
  for (const FriendLocationRo& f : friends.locations)
    if (!seen.insert(f.name).second) return f.name;
  return std::nullopt;
}

const FriendLocationRo* findFriend(const std::optional<FriendLocationsRo>& friends, const std::string& name) {
  if (!friends) return nullptr;
  for (const FriendLocationRo& f : friends->locations)
    if (f.name == name) return &f;
  return nullptr;
}

}  // namespace

// ---- the friends text --------------------------------------------------------------------

void FriendAndMeUpdater::SetFriendsLocationsWithJSON(const std::optional<std::string>& locations) {
  if (locations == myFriendsLastLocations) return;  // an absent text equals an absent memory
  const CreateTerrain* hub = terrain.get();
  if (!hub || !hub->readyForAction()) return;
  // From here on the same text is not taken again, whatever it holds.
  myFriendsLastLocations = locations;
  const std::optional<FriendLocationsRo> parsed = parseFriends(locations);
  if (!parsed) return;
  std::optional<FriendLocationsRo> shown = filterOutOfAreaOrStaleFriends(*parsed);
  if (!shown) {
    engine::Log::warning("Friends' locations rejected: a lastSeen value is not a decimal integer");
    return;
  }
  // Names key every per-friend table: a list that shows one name twice is rejected whole.
  if (const std::optional<std::string> twice = duplicateName(*shown)) {
    engine::Log::warning("Friends' locations rejected: the name \"" + *twice + "\" is listed twice");
    return;
  }
  lastFriendLocationsRo = std::move(shown);
  updateFriendButtons();
  UpdateFriendPointers();
  updateFriendAccuracy();
  updateFriendAccuracyTiltFactor();
}

std::optional<FriendLocationsRo> FriendAndMeUpdater::filterOutOfAreaOrStaleFriends(
    const FriendLocationsRo& friendsLocationsRo) const {
  const CreateTerrain* hub = terrain.get();
  const double limit = staleLimitMillis();
  FriendLocationsRo passed;
  for (const FriendLocationRo& f : friendsLocationsRo.locations) {
    const std::optional<std::int64_t> lastSeen = parseLastSeen(f.lastSeen);
    if (!lastSeen) return std::nullopt;
    if (static_cast<double>(*lastSeen) > limit && hub && hub->pointInArea(f.lat, f.lon)) passed.locations.push_back(f);
  }
  return passed;
}

// ---- friend plates -----------------------------------------------------------------------

void FriendAndMeUpdater::UpdateFriendPointers() {
  friendsActive.clear();
  friendsPlatesToDelete.clear();
  if (lastFriendLocationsRo) {
    for (const FriendLocationRo& friendLocation : lastFriendLocationsRo->locations) {
      const auto existing = friendNamesToPlates.find(friendLocation.name);
      engine::SceneObject* object = existing == friendNamesToPlates.end() ? nullptr : livePlate(existing->second);
      const bool created = object == nullptr;
      if (created) object = &createFriendPlate(friendLocation);
      FriendPlate* plate = object->getComponent<FriendPlate>();
      if (!plate) throw std::logic_error("the friend plate template has no FriendPlate");
      setUpFriendPlate(*plate, friendLocation, created);
      // A plate seen for the first time is placed at once; a known one glides when it moved.
      MovePersonPointerToLocation(*object, friendLocation.lat, friendLocation.lon, !created);
      friendsActive[friendLocation.name] = object;
      if (friendLocation.name == selectedFriendName) selectedFriendLocationRo = friendLocation;
    }
  }
  removeFriendPlatesNotListed();
  // Every plate now stands at its own friend's point, grouped or not.
  if (!clusterHolder.empty()) groupingNotShown_ = true;
}

engine::SceneObject& FriendAndMeUpdater::createFriendPlate(const FriendLocationRo& friendLocation) {
  engine::SceneObject& object = engine().instantiate(friendPlateTemplate, itemCanvas.get());
  object.setAsLastSibling();  // drawn over the others
  friendNamesToPlates[friendLocation.name] = object;
  // The plate's visibility anchor is the friend's ground point; it is set once, here.
  if (VisibilityChecker* checker = object.getComponent<VisibilityChecker>())
    if (const CreateTerrain* hub = terrain.get())
      checker->SetLocation(hub->GetWorldPosFromLatLon(friendLocation.lat, friendLocation.lon, 0));
  return object;
}

void FriendAndMeUpdater::setUpFriendPlate(FriendPlate& plate, const FriendLocationRo& friendLocation, bool created) {
  plate.SetupUpdater(*this);
  plate.SetupPlateName(friendLocation.name);
  if (created) {
    engine::Image* ring = pictureRingOf(plate.sceneObject());
    plate.SetRingValues(ring, ring ? ring->color() : engine::Color{});  // the template's colour
  }
  if (const std::optional<std::int64_t> lastSeen = parseLastSeen(friendLocation.lastSeen))
    plate.SetupPlateLastSeen(convertToFriendlyDuration(*lastSeen));
  plate.setUpTrailButton(friendLocation.trail.size() > 1);
  plate.SetupPlateUserImage(pictureOf(friendLocation.name));
}

void FriendAndMeUpdater::removeFriendPlatesNotListed() {
  for (const auto& [name, plate] : friendNamesToPlates)
    if (!friendsActive.contains(name)) friendsPlatesToDelete.push_back(name);
  for (const std::string& name : friendsPlatesToDelete) {
    if (engine::SceneObject* object = livePlate(friendNamesToPlates[name])) object->destroy();
    friendNamesToPlates.erase(name);
  }
}

void FriendAndMeUpdater::MovePersonPointerToLocation(engine::SceneObject& personPointer, float lat, float lon,
                                                     bool DoAnim) {
  const CreateTerrain* hub = terrain.get();
  FriendPlate* plate = personPointer.getComponent<FriendPlate>();
  if (!hub || !plate) return;
  plate->SetNewLocation(hub->GetScreenPosFromLatLon(lat, lon, plateHeight), DoAnim);
}

// ---- per-frame repositioning -------------------------------------------------------------

void FriendAndMeUpdater::lateUpdate() { repositionAfterCameraMove(); }

void FriendAndMeUpdater::repositionAfterCameraMove() {
  const engine::Camera* camera = engine().mainCamera();
  const CreateTerrain* hub = terrain.get();
  if (!camera || !hub || hub->IsLoadingInProgress()) return;
  const engine::Transform& pose = camera->transform();
  // In still frames this comparison is all the work, unless a new grouping is to be shown.
  if (pose.position() == lastCameraPosition && pose.rotation() == lastCameraRotation && !groupingNotShown_) return;
  groupingNotShown_ = false;
  lastCameraPosition = pose.position();
  lastCameraRotation = pose.rotation();
  if (lastFriendLocationsRo) UpdateFriendPointersPositions();
  updateMyLocationPosition(false);
  updateMyAccuracyTiltFactor();
  updateFriendAccuracy();
  updateFriendAccuracyTiltFactor();
}

void FriendAndMeUpdater::UpdateFriendPointersPositions() {
  const CreateTerrain* hub = terrain.get();
  if (!lastFriendLocationsRo || !hub) return;
  for (const FriendLocationRo& friendLocation : lastFriendLocationsRo->locations) {
    const auto found = friendNamesToPlates.find(friendLocation.name);
    engine::SceneObject* plate = found == friendNamesToPlates.end() ? nullptr : livePlate(found->second);
    // The plate that a replay animates is moved by the replay.
    if (!plate || (Replay::Instance && Replay::Instance->IsGOanimating(plate))) continue;
    const auto cluster = clusterHolder.find(friendLocation.name);
    if (cluster == clusterHolder.end()) {
      MovePersonPointerToLocation(*plate, friendLocation.lat, friendLocation.lon, false);
      continue;
    }
    // A grouped friend sits on the group's staircase; the stored point stays the friend's own.
    const ClusterForPlate& entry = cluster->second;
    const engine::Vec3 S = hub->GetScreenPosFromLatLon(entry.lat, entry.lon, plateHeight);
    const float step = clusterHeightDelta * static_cast<float>(entry.position);
    plate->transform().setPosition({S.x + step, S.y + step, S.z});
    plate->setSiblingIndex(entry.memberCount - entry.position);
  }
}

// ---- the selected plate's accuracy ring ---------------------------------------------------

void FriendAndMeUpdater::updateFriendAccuracy() {
  const CreateTerrain* hub = terrain.get();
  const FriendPlate* plate = plateOf(selectedFriendPlate);
  if (!hub || !plate || plate->isMyOwn || !lastFriendLocationsRo || !selectedFriendLocationRo) return;
  // During a replay the ring follows the replayed trail points instead.
  if (Replay::Instance && Replay::Instance->IsGOanimating(livePlate(selectedFriendPlate))) return;
  const FriendLocationRo& f = *selectedFriendLocationRo;
  const engine::Vec3 S = hub->GetScreenPosFromLatLon(f.lat, f.lon, plateHeight);
  const float r = CalculateAccuracyRadius(f.accuracy, S, f.lat, f.lon);
  if (engine::SceneObject* ring = plate->accuracyRing())
    if (auto* rect = ring->getComponent<engine::RectTransform>()) rect->setSize({r, r});
}

void FriendAndMeUpdater::updateFriendAccuracyTiltFactor() {
  const FriendPlate* plate = plateOf(selectedFriendPlate);
  if (!plate || !lastFriendLocationsRo) return;
  if (engine::SceneObject* ring = plate->accuracyRing())
    ring->transform().setLocalScale({1, CalculateAccuracyTiltFactor(), 1});
}

// ---- selection ---------------------------------------------------------------------------

void FriendAndMeUpdater::SelectFriendByPlate(engine::SceneObject* plate) {
  engine::SceneObject* selected = livePlate(selectedFriendPlate);
  if (selected && selected != plate) DeselectFriend();
  FriendPlate* component = plate ? plate->getComponent<FriendPlate>() : nullptr;
  if (!component) return;
  selectedFriendPlate = plate;
  if (component->isMyOwn) {
    // The first button of the menu is the own one while the own location is shown.
    if (!currentFriendButtons.empty())
      if (FriendButton* button = friendButtonOf(currentFriendButtons.front().first)) button->setSelected(true);
    component->SetSelection(true);
    return;
  }
  selectedFriendName = "";
  for (const auto& [name, friendPlate] : friendNamesToPlates) {
    if (friendPlate.get() != plate) continue;
    selectedFriendName = name;
    break;
  }
  // A plate missing from the table is recorded as selected, without drawer or menu mark.
  if (selectedFriendName.empty()) return;
  if (FriendButton* button = friendButtonOf(selectedFriendName)) button->setSelected(true);
  const FriendLocationRo* listed = findFriend(lastFriendLocationsRo, selectedFriendName);
  selectedFriendLocationRo = listed ? std::optional<FriendLocationRo>(*listed) : std::nullopt;
  component->SetSelection(true);
}

void FriendAndMeUpdater::DeselectFriend() {
  engine::SceneObject* selected = livePlate(selectedFriendPlate);
  if (!selected) return;
  if (FriendPlate* component = selected->getComponent<FriendPlate>()) component->SetSelection(false);
  selectedFriendPlate = nullptr;
  selectedFriendLocationRo.reset();
  deselectMenuButtons();
}

bool FriendAndMeUpdater::passClicksToCluster(const std::string& name) {
  const auto entry = clusterHolder.find(name);
  if (entry == clusterHolder.end()) return false;
  const std::vector<std::string> names = entry->second.names;  // a click may change the tables
  bool dir = true;
  if (const FriendPlate* clicked = plateOf(friendNamesToPlates[name])) dir = !clicked->GetDrawerIn();
  for (const std::string& member : names)
    if (FriendPlate* plate = plateOf(friendNamesToPlates[member])) plate->handleClusterClick(dir);
  return true;
}

// ---- flight to a person ------------------------------------------------------------------

void FriendAndMeUpdater::zoomToFriend(const std::string& friendName) {
  const engine::Camera* camera = engine().mainCamera();
  engine::SceneObject* plate = nullptr;
  if (friendName == KEY_USER_PIC) {
    plate = livePlate(myLocationPlate);
  } else if (const auto found = friendNamesToPlates.find(friendName); found != friendNamesToPlates.end()) {
    plate = livePlate(found->second);
  }
  VisibilityChecker* checker = plate ? plate->getComponent<VisibilityChecker>() : nullptr;
  if (checker && camera) {
    checker->Show();
    flyToPoint(personAnchor(friendName).value_or(camera->screenToWorldPoint(plate->transform().position())),
               checker->location());
    SelectFriendByPlate(plate);
  }
  closeFriendsMenu();
}

std::optional<engine::Vec3> FriendAndMeUpdater::personAnchor(const std::string& personKey) const {
  const CreateTerrain* hub = terrain.get();
  if (!hub) return std::nullopt;
  // The person's own position, plateHeight above the terrain: the plate's screen point says the
  // same only once it is placed and while it is not gliding or stacked in a group.
  if (personKey == KEY_USER_PIC) {
    if (!lastLocationRo) return std::nullopt;
    return hub->GetWorldPosFromLatLon(lastLocationRo->lat, lastLocationRo->lon, plateHeight);
  }
  const FriendLocationRo* listed = findFriend(lastFriendLocationsRo, personKey);
  if (!listed) return std::nullopt;
  return hub->GetWorldPosFromLatLon(listed->lat, listed->lon, plateHeight);
}

void FriendAndMeUpdater::flyToPoint(const engine::Vec3& exactPoint, const engine::Vec3& sightPoint) {
  const CreateTerrain* hub = terrain.get();
  engine::Camera* camera = engine().mainCamera();
  if (!hub || !camera) return;
  const engine::Vec3 H = hub->downHillPointFrom(exactPoint, kDownhillSearch);
  stopZoomToFriend();
  MyCameraController::stopZoomToPoint();  // the camera controller's flight gives way to this one
  const engine::Transform& pose = camera->transform();
  flyingFromPoint = pose.position();
  const engine::Vec3 raised = H + engine::Vec3{0, kFlyHeight, 0};
  flyingToPoint = inSightOf(sightPoint, raised, standOffPosition(raised, flyingFromPoint, kFlyDistance));
  flyingFromRotation = pose.rotation();
  flyingToRotation = engine::lookRotation(exactPoint - flyingToPoint, {0, 1, 0});
  flyTask_ = startTask(FlyToFriend(), "FlyToFriend");
}

engine::Vec3 FriendAndMeUpdater::inSightOf(const engine::Vec3& sightPoint, const engine::Vec3& raised,
                                           const engine::Vec3& end) const {
  const CreateTerrain* hub = terrain.get();
  if (!hub) return end;
  engine::PhysicsWorld& physics = engine().physics();
  const auto seesPerson = [&](const engine::Vec3& from) {
    const engine::Vec3 toSight = sightPoint - from;
    const float distance = glm::length(toSight);
    if (distance <= 0) return true;
    const engine::Ray ray{from, toSight / distance};
    const std::optional<engine::RaycastHit> hit = physics.raycast(ray, distance, hub->heightLayerMask);
    // The same rule as the plate's visibility test: hidden when the terrain comes first.
    return !hit || !(glm::distance(from, hit->point) < distance);
  };
  const auto aboveGround = [&](const engine::Vec3& at) {
    const engine::Ray down{{at.x, at.y + kGroundProbeHeight, at.z}, {0, -1, 0}};
    const std::optional<engine::RaycastHit> hit = physics.raycast(down, kGroundProbeHeight, hub->heightLayerMask);
    return !hit || hit->point.y + kGroundClearance <= at.y;
  };
  if (aboveGround(end) && seesPerson(end)) return end;
  // A slope between the end and the person (or the end inside one) would show bare terrain:
  // the end climbs about the raised target, keeping its distance and its bearing, until the
  // person is in sight. The steepest try is used when none is clear.
  const engine::Vec3 arm = end - raised;
  const float radius = glm::length(arm);
  const engine::Vec2 flat{arm.x, arm.z};
  const float flatLength = glm::length(flat);
  if (radius <= 0 || flatLength <= 0) return end;
  const engine::Vec2 bearing = flat / flatLength;
  const float startElevation = std::atan2(arm.y, flatLength);
  const auto atElevation = [&](float elevation) {
    const float across = std::cos(elevation) * radius;
    return raised + engine::Vec3{bearing.x * across, std::sin(elevation) * radius, bearing.y * across};
  };
  float elevation = startElevation;
  while (elevation + kClimbStep <= kSteepestElevation) {
    elevation += kClimbStep;
    const engine::Vec3 candidate = atElevation(elevation);
    if (!aboveGround(candidate) || !seesPerson(candidate)) continue;
    // Where the sight just clears a crest, a small move of the camera hides the person again.
    for (int step = 0; step < kClimbMarginSteps && elevation + kClimbStep <= kSteepestElevation; ++step) {
      const engine::Vec3 higher = atElevation(elevation + kClimbStep);
      if (!aboveGround(higher) || !seesPerson(higher)) break;
      elevation += kClimbStep;
    }
    return atElevation(elevation);
  }
  return atElevation(elevation);
}

engine::Task FriendAndMeUpdater::FlyToFriend() {
  const engine::Pose from{flyingFromPoint, flyingFromRotation};
  const engine::Pose to{flyingToPoint, flyingToRotation};
  float elapsed = 0;
  while (elapsed < flyDuration) {
    const engine::Pose pose = flightPose(from, to, MyCameraController::mrSmooth(elapsed / flyDuration));
    if (engine::Camera* camera = engine().mainCamera()) {
      camera->transform().setPosition(pose.position);
      camera->transform().setRotation(pose.rotation);
    }
    co_await engine::nextFrame();
    elapsed += engine().time().deltaTime;
  }
  // The last step may fall short of the end by up to one frame's worth of the curve (much more
  // after a slow frame); the flight ends exactly at its end pose.
  if (engine::Camera* camera = engine().mainCamera()) {
    camera->transform().setPosition(to.position);
    camera->transform().setRotation(to.rotation);
  }
  stopZoomToFriend();
}

void FriendAndMeUpdater::stopZoomToFriend() {
  if (!flyTask_.running()) return;
  flyTask_.stop();
  flyTask_.reset();
  if (const CreateTerrain* hub = terrain.get())
    if (MarkerManager* labels = hub->markerManager.get()) labels->UpdateLabels();  // settle and re-sort
}

// ---- the map's loading state and the camera's moves --------------------------------------

void FriendAndMeUpdater::MapChangedEnabledState(bool enabled) {
  if (enabled) {
    CheckForMyLocationUpdate();
    CheckForFriendsLocationUpdate();
  }
  if (enabled && !currentFriendButtons.empty()) setMenuEnabled(true);
  for (const auto& [name, plate] : friendNamesToPlates)
    if (engine::SceneObject* object = livePlate(plate)) object->setActive(enabled);
  if (engine::SceneObject* own = livePlate(myLocationPlate)) own->setActive(enabled);
  for (const auto& [key, button] : currentFriendButtons)
    if (engine::SceneObject* object = livePlate(button)) object->setActive(enabled);
}

void FriendAndMeUpdater::UpdateAllVisibilityCheckers() {
  if (VisibilityChecker* own = checkerOf(myLocationPlate)) own->shouldCheck = true;
  if (!lastFriendLocationsRo) return;
  for (const FriendLocationRo& friendLocation : lastFriendLocationsRo->locations) {
    const auto found = friendNamesToPlates.find(friendLocation.name);
    if (found == friendNamesToPlates.end()) continue;
    if (VisibilityChecker* checker = checkerOf(found->second)) checker->shouldCheck = true;
  }
}

void FriendAndMeUpdater::StartReplay(const std::string& myName, engine::SceneObject* go) {
  if (!livePlate(selectedFriendPlate) || !lastFriendLocationsRo) return;
  const FriendLocationRo* listed = findFriend(lastFriendLocationsRo, myName);
  if (!listed || !go) return;
  if (Replay* replay = Replay::Instance) replay->TryToStartReplay(*listed, *go);
}

}  // namespace skimap
