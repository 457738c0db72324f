// Cluster icons: their points, count text, tap decision, flight and highlight.
#include "labels/POICluster.h"

#include "camera/MyCameraController.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "labels/POILabel.h"
#include "ui/WindowMNG.h"

#include <string>

namespace skimap {
namespace {

// Final camera distances of a flight to a cluster, and the distance that picks the nearer one.
constexpr float kCloseFlightDistance = 12;
constexpr float kFlightDistance = 16;
constexpr float kCloseBelow = 35;

}  // namespace

POICluster::POICluster() : VisibilityChecker(SetupOnCreate::None) {
  answer("Highlight", [this] { Highlight(); });
  answer("StopHighlight", [this] { StopHighlight(); });
  // The message carries the tapped object; a null one is ignored because OpenClusterPopup takes a
  // reference.
  answer<engine::SceneObject*>("OpenClusterPopup", [this](engine::SceneObject* const& clickedGo) {
    if (clickedGo) OpenClusterPopup(*clickedGo);
  });
}

void POICluster::SetLocation(const engine::Vec3& location) {
  myBounds = {location, {0.5f, 0.5f, 0.5f}};
  mapPosition = location;
}

std::string POICluster::CountText(int count) {
  return count > kMostPointsListed ? "9<size=8>+</size>" : std::to_string(count);
}

void POICluster::SetPOIs(const std::vector<const POIRo*>& pois) {
  myPois.clear();
  for (const POIRo* poi : pois) {
    // The back reference lets a marker's highlight task flash this icon in its place. A point
    // whose marker is absent or of another type still counts towards the cluster.
    if (auto* marker = dynamic_cast<POILabel*>(poi->marker.get())) marker->inCluster = this;
    myPois.push_back(*poi);
  }
  // Comes after the loop because GetPoiCnt reads the size of myPois.
  if (auto* count = sceneObject().getComponentInChildren<engine::Text>()) count->setText(CountText(GetPoiCnt()));
}

bool POICluster::CalculateFlyToOrPopup() {
  // Small clusters list their points at any distance, so the distance is not refreshed for them.
  // With 10 points, a tap from 60 units flies, and one from exactly 50 lists.
  if (GetPoiCnt() <= kMostPointsListed) return false;
  CalculateDistanceToCamera();
  return distanceToCamera > kNearestFlight;
}

void POICluster::FlyTo() {
  CalculateDistanceToCamera();
  // The comparison is strict: from 34 units the flight ends at 12, from 35 it ends at 16.
  MyCameraController::FlyToPoint(location(), distanceToCamera < kCloseBelow ? kCloseFlightDistance : kFlightDistance);
}

void POICluster::OpenClusterPopup(engine::SceneObject& clickedGo) {
  if (WindowMNG* windows = WindowMNG::Instance) windows->OpenClusterPopup(clickedGo, myPois);
}

void POICluster::ShowHighlightImageForType(const std::string& /*type*/, bool show) {
  // The two images are switched in opposite directions so that one replaces the other; each is
  // skipped if it is missing.
  if (engine::SceneObject* normal = clusterPOI.get()) normal->setActive(!show);
  if (engine::SceneObject* flash = clusterFlashOverlay.get()) flash->setActive(show);
}

}  // namespace skimap
