// The cluster icon's tap target.
#include "ui/ButtonPOICluster.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "labels/POICluster.h"
#include "ui/WindowMNG.h"

namespace skimap {
namespace {

// The press chooses between list and flight and leaves the choice in DoZoom, with its position and
// time, for the release to act on. Both handlers look the cluster up afresh, walking from this
// object up through its parents, so the nearest one wins.
POICluster* clusterAbove(engine::SceneObject& object) {
  for (engine::SceneObject* at = &object; at; at = at->parent())
    if (auto* cluster = at->getComponent<POICluster>()) return cluster;
  return nullptr;
}

}  // namespace

void ButtonPOICluster::onPointerDown(const engine::PointerEvent& event) {
  POICluster* cluster = clusterAbove(sceneObject());
  if (!cluster) return;
  pos = event.position;
  timeDown = engine().time().unscaledTime;
  DoZoom = cluster->CalculateFlyToOrPopup();
  if (DoZoom) return;
  WindowMNG::setWindowClicked(true);
  if (engine::SceneObject* marker = sceneObject().parent()) marker->sendMessage("OpenClusterPopup", marker);
}

void ButtonPOICluster::onPointerUp(const engine::PointerEvent& event) {
  if (!DoZoom) {
    WindowMNG::setWindowClicked(false);
    return;
  }
  // Both limits are strict: a press of exactly 0.5 s, or a move of exactly 1 unit, no longer
  // flies.
  const bool shortTap = engine().time().unscaledTime - timeDown < kLongestTap;
  const bool still = glm::length(event.position - pos) < 1;
  if (shortTap && still) {
    if (POICluster* cluster = clusterAbove(sceneObject())) cluster->FlyTo();
  }
}

}  // namespace skimap
