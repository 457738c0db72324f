// The people component's own side: the own location text, the own plate with its placement,
// and the accuracy ring formulas that the friend plates share.
#include "people/FriendAndMeUpdater.h"

#include "ar/AR_MNG.h"
#include "bridge/LocalizedStringProvider.h"
#include "engine/core/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/io/JsonRecord.h"
#include "engine/math/Rotation.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "labels/VisibilityChecker.h"
#include "people/FriendPlate.h"

#include <cmath>
#include <numbers>

namespace skimap {
namespace {

// Height above the ground of the own position as the augmented-reality view stands on it, metres.
constexpr float kEyeHeightMetres = 1.5f;

// The own location record of a text; nullopt for a text that is not one (null included).
std::optional<LocationRo> parseOwnLocation(const std::string& text) {
  try {
    return engine::parseRecord<std::optional<LocationRo>>(text);
  } catch (const engine::JsonError&) {
    return std::nullopt;
  }
}

void setRingSize(engine::SceneObject* ring, float r) {
  if (!ring) return;
  if (auto* rect = ring->getComponent<engine::RectTransform>()) rect->setSize({r, r});
}

}  // namespace

engine::Image* pictureRingOf(const engine::SceneObject& plate) {
  const std::vector<engine::Image*> images = plate.getComponentsInChildren<engine::Image>();
  return images.size() >= 2 ? images[images.size() - 2] : nullptr;
}

// ---- the own location text ---------------------------------------------------------------

void FriendAndMeUpdater::SetMyLocationWithJSON(const std::optional<std::string>& location) {
  // Nothing is remembered here, so the next poll offers the text again.
  if (!location || location->empty() || location == myLastLocation) return;
  const CreateTerrain* hub = terrain.get();
  if (!hub || !hub->readyForAction()) return;
  std::optional<LocationRo> parsed = parseOwnLocation(*location);
  if (!parsed) return;
  lastLocationRo = *parsed;
  myLastLocation = *location;
  UpdateMyLocation();
}

float FriendAndMeUpdater::GetMyAccuracy() const { return lastLocationRo ? lastLocationRo->accuracy : 0; }

// ---- the own plate -----------------------------------------------------------------------

void FriendAndMeUpdater::UpdateMyLocation() {
  CreateTerrain* hub = terrain.get();
  if (!myLastLocation || myLastLocation->empty() || !lastLocationRo || !hub) return;
  const bool arOn = arModeOn();
  const LocationRo& own = *lastLocationRo;
  const engine::Vec3 W = hub->GetWorldPosFromLatLon(own.lat, own.lon, kEyeHeightMetres * hub->GetOneHeightMeter());
  showingMyLocation = hub->pointInArea(own.lat, own.lon);
  if (AR_MNG* ar = AR_MNG::Instance) ar->NewLocation(showingMyLocation, W);

  // The new plate takes over the old one's screen spot and selection, and glides from there.
  std::optional<engine::Vec3> oldScreenPosition;
  bool wasSelected = false;
  if (engine::SceneObject* old = livePlate(myLocationPlate)) {
    oldScreenPosition = old->transform().position();
    wasSelected = livePlate(selectedFriendPlate) == old;
    old->destroy();
    myLocationPlate = nullptr;
  }
  if (showingMyLocation && !arOn) buildOwnPlate(wasSelected, oldScreenPosition);

  if (FriendPlate* plate = plateOf(myLocationPlate)) {
    if (VisibilityChecker* checker = checkerOf(myLocationPlate)) checker->SetLocation(W);
    updateMyLocationPosition(oldScreenPosition.has_value());
    if (allUserTextureStrings.contains(KEY_USER_PIC)) plate->SetupPlateUserImage(pictureOf(KEY_USER_PIC));
  }
  updateFriendButtons();
}

void FriendAndMeUpdater::buildOwnPlate(bool selected, const std::optional<engine::Vec3>& oldScreenPosition) {
  engine::SceneObject& object = engine().instantiate(myLocationPlateTemplate, itemCanvas.get());
  myLocationPlate = object;
  FriendPlate* plate = object.getComponent<FriendPlate>();
  if (!plate) throw std::logic_error("the own plate template has no FriendPlate");
  plate->SetMyOwn();
  if (oldScreenPosition) {
    object.transform().setPosition(*oldScreenPosition);
    plate->StoreCurrLocation(*oldScreenPosition);
  }
  engine::Image* ring = pictureRingOf(object);
  if (ring) ring->setColor(userRingColour);
  plate->SetRingValues(ring, userRingColour);
  plate->SetupUpdater(*this);
  const LocalizedStringProvider* strings = stringProvider.get();
  plate->SetupPlateName(strings ? strings->myself() : std::string());
  plate->SetupPlateLastSeen(convertToFriendlyDuration(lastLocationRo->timeNanos));
  if (selected) {
    plate->ShowSelection();  // opens at once when it first becomes active
    selectedFriendPlate = object;
  }
}

void FriendAndMeUpdater::updateMyLocationPosition(bool DoAnim) {
  const CreateTerrain* hub = terrain.get();
  FriendPlate* plate = plateOf(myLocationPlate);
  if (!lastLocationRo || !plate || !showingMyLocation || !hub) return;
  float lat = lastLocationRo->lat;
  float lon = lastLocationRo->lon;
  engine::Vec3 P;
  if (clusteredUserLoc != engine::Vec3{0}) {
    // Grouped with friends: one step left and one step up of the group's anchor.
    lat = clusteredUserLoc.x;
    lon = clusteredUserLoc.y;
    const engine::Vec3 S = hub->GetScreenPosFromLatLon(lat, lon, plateHeight);
    P = {S.x - clusterHeightDelta, S.y + clusterHeightDelta, S.z};
  } else {
    P = hub->GetScreenPosFromLatLon(lat, lon, plateHeight);
  }
  plate->SetNewLocation(P, DoAnim);
  updateMyAccuracy(P, lat, lon);
  plate->sceneObject().setAsFirstSibling();  // friend plates are drawn over the own plate
  updateMyAccuracyTiltFactor();
}

void FriendAndMeUpdater::updateMyAccuracy(const engine::Vec3& screenPnt, float currLat, float currLon) {
  if (const FriendPlate* plate = plateOf(myLocationPlate))
    setRingSize(plate->accuracyRing(), CalculateAccuracyRadius(GetMyAccuracy(), screenPnt, currLat, currLon));
}

void FriendAndMeUpdater::updateMyAccuracyTiltFactor() {
  const FriendPlate* plate = plateOf(myLocationPlate);
  if (!lastLocationRo || !plate) return;
  if (engine::SceneObject* ring = plate->accuracyRing())
    ring->transform().setLocalScale({1, CalculateAccuracyTiltFactor(), 1});
}

// ---- accuracy ring formulas --------------------------------------------------------------

float FriendAndMeUpdater::CalculateAccuracyRadius(float accuracy, const engine::Vec3& screenPnt, float lat,
                                                  float lon) const {
  const CreateTerrain* hub = terrain.get();
  const engine::Camera* camera = engine().mainCamera();
  if (!hub || !camera) return 0;
  const engine::Vec3 W = hub->GetWorldPosFromLatLon(lat, lon, plateHeight);
  const engine::Vec3 W2 = W + camera->transform().right() * (hub->GetOneHeightMeter() * accuracy);
  const engine::Vec3 S2 = camera->worldToScreenPoint(W2);
  return 0.5f * glm::length(engine::Vec2{S2.x - screenPnt.x, S2.y - screenPnt.y});
}

float FriendAndMeUpdater::CalculateAccuracyTiltFactor() const {
  const engine::Camera* camera = engine().mainCamera();
  if (!camera) return 1;
  const float alpha = engine::angleBetween(camera->transform().forward(), engine::Vec3{0, 1, 0});
  return (std::cos(std::numbers::pi_v<float> * (alpha - 180) / 90) + 1) * 0.5f;
}

}  // namespace skimap
