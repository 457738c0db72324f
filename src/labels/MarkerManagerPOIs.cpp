// Points of interest: their markers and name labels, the icons by type, the clustering of
// crowded markers into cluster icons, their placement, and the flight to a highlighted point.
#include "ar/AR_MNG.h"
#include "bridge/AppCommunicationService.h"
#include "camera/MyCameraController.h"
#include "content/Label.h"
#include "engine/core/Camera.h"
#include "engine/core/SceneObject.h"
#include "labels/MarkerManager.h"
#include "labels/MountainLabel.h"
#include "labels/POICluster.h"
#include "labels/POILabel.h"
#include "records/AreaRo.h"

#include <stdexcept>

namespace skimap {
namespace {

template <class Kind>
Kind& componentOf(const engine::SceneObject& object) {
  auto* kind = object.getComponent<Kind>();
  if (!kind) throw std::logic_error("template \"" + object.name() + "\" lacks its label component");
  return *kind;
}

// Gives null when the point has no living marker as well as when the marker is of another kind, so
// callers must test the result.
POILabel* markerOf(const POIRo& poi) { return dynamic_cast<POILabel*>(poi.marker.get()); }

}  // namespace

// ---- creation --------------------------------------------------------------------------

void MarkerManager::addPOIs(std::vector<POIRo>& pois, float /*showThreshold*/) {
  destroyLabelObjects(labelsPOIs);
  destroyLabelObjects(labelsPOInames);
  // Read once per build: a later change of the host's switch reaches the markers only when addPOIs
  // runs again. Without a bridge service the points count as enabled.
  const bool disabled = appCommunication && appCommunication->GetDisableAllPois();
  std::vector<std::shared_ptr<Label>> markers, names;
  for (POIRo& poi : pois) {
    // A point without a label gets neither a marker nor a name label, even if it has a nameLabel,
    // because the marker takes its position and object name from the label.
    if (!poi.label) continue;
    engine::SceneObject& object = instantiateOnCanvas(POIPrefab);
    poi.label->gameObject = &object;
    object.setName("POI: " + poi.label->name);
    auto& marker = componentOf<POILabel>(object);
    marker.SetType(poi.type);
    marker.SetID(poi.id);
    POIRo::addLoadedType(poi.type);
    marker.SetLocation(poi.label->position);
    marker.FakeFog(true);
    // Disabled points are all beyond a capping distance of 0: they never show.
    marker.WithinCapping(disabled ? 0 : DistanceForCapping);
    addToAllSet(marker);
    // Markers join the all set and this one but not the touch-hidden set, so they take no part in
    // the overlap test among name labels.
    visibilityCheckersPOIs.emplace_back(&marker);
    // markerOf reads this link. Clustering, zoomToPoi and StopLastPoiHL all reach the marker
    // through it.
    poi.marker = &marker;
    markers.push_back(poi.label);

    if (!poi.nameLabel) continue;
    engine::SceneObject& nameObject = instantiateOnCanvas(poiNamePrefab);
    nameObject.setName("POIname: " + poi.label->name);
    poi.nameLabel->gameObject = &nameObject;
    nameObject.setAsFirstSibling();
    auto& name = componentOf<PoiNameLabel>(nameObject);
    name.SetText(poi.nameLabel->name);
    name.SetLocation(poi.nameLabel->position);
    addToAllSet(name);
    visibilityCheckersDisableOnMouseDown.emplace_back(&name);
    nameObject.setActive(false);  // name labels appear only in the augmented-reality view
    names.push_back(poi.nameLabel);
  }
  labelsPOIs = std::move(markers);
  labelsPOInames = std::move(names);
}

// The comparison is exact and case-sensitive, so "Hut" or an empty type gets sprPOIOther.
const engine::Sprite* MarkerManager::GetSpriteForPOIType(const std::string& type) const {
  if (type == "toilet") return sprPOIToilet;
  if (type == "parking") return sprPOIParking;
  if (type == "hut" || type == "lodge") return sprPOIHut;
  if (type == "busstop") return sprPOIBus;
  if (type == "trainstop") return sprPOITrain;
  if (type == "webcam") return sprPOIWebcam;
  if (type == "more") return sprPOIMore;
  if (type == "school") return sprPOISchool;
  if (type == "rental") return sprPOIRental;
  if (type == "ticketoffice" || type == "ticketshop") return sprPOITicketoffice;
  return sprPOIOther;
}

// ---- clustering ------------------------------------------------------------------------

void MarkerManager::CheckAndClusterPOIs() {
  for (const engine::Ref<POICluster>& cluster : poiClusters)
    if (POICluster* c = cluster.get()) c->sceneObject().destroy();
  // Emptied before the early returns below, so with no points or no camera the list holds no
  // references to destroyed icons.
  poiClusters.clear();
  if (!POIRo::all || POIRo::all->empty()) return;
  const engine::Camera* camera = engine().mainCamera();
  if (!camera) return;

  // The visible markers, in the area's order, with their screen projections.
  std::vector<const POIRo*> visible;
  // Runs parallel to visible: the same index in both means the same point. The two must be filled
  // together.
  std::vector<engine::Vec3> onScreen;
  for (const POIRo& poi : *POIRo::all) {
    POILabel* marker = markerOf(poi);
    if (!marker) continue;
    // Reset before the tests below, so that hidden markers too lose their link to a cluster
    // destroyed above.
    marker->inCluster = nullptr;
    if (marker->forceHidden) continue;
    // isVisible is read right after this check, so the grouping doesn't rest on a result left from
    // an earlier pass.
    marker->DoVisibilityCheck();
    if (!marker->isVisible) continue;
    visible.push_back(&poi);
    onScreen.push_back(camera->worldToScreenPoint(poi.label->position));
    marker->FakeFog(true);
  }

  // Greedy chains: a point joins the group of the first earlier point it is chained to.
  std::vector<bool> taken(visible.size(), false);
  // Closeness is passed along the chain. With equal height and depth, points at x = 0, 50 and 100
  // form one group: each neighbour is 50 away, under 60, although the ends are 100 apart. A
  // distance of exactly 60 does not link.
  for (std::size_t i = 0; i < visible.size(); ++i) {
    if (taken[i]) continue;
    std::vector<std::size_t> group{i};
    // The group grows while it is walked, so the loop uses an index and reads size() anew each
    // time; push_back could invalidate iterators. From each member only later points are tried.
    for (std::size_t g = 0; g < group.size(); ++g)
      for (std::size_t j = group[g] + 1; j < visible.size(); ++j)
        if (!taken[j] && glm::distance(onScreen[group[g]], onScreen[j]) < kClusterDistance) {
          group.push_back(j);
          taken[j] = true;
        }
    // A point with no close neighbour keeps its own marker and gets no icon.
    if (group.size() < 2) continue;
    std::vector<const POIRo*> members;
    for (std::size_t index : group) {
      members.push_back(visible[index]);
      markerOf(*visible[index])->HideFast();
    }
    CreatePOICluster(members);
  }
}

// The icon sits at the mean of the positions, not at the middle of their box. For points at x = 0,
// 0 and 30 the mean is 10, while the box spans 30, and its diagonal becomes distanceBetweenPOIs.
void MarkerManager::CreatePOICluster(const std::vector<const POIRo*>& pois) {
  if (pois.empty()) return;
  const engine::Camera* camera = engine().mainCamera();
  if (!camera) return;
  engine::Vec3 sum{0};
  engine::Bounds box{pois.front()->label->position, engine::Vec3(0)};
  for (const POIRo* poi : pois) {
    sum += poi->label->position;
    box.encapsulate(poi->label->position);
  }
  const engine::Vec3 centre = sum / static_cast<float>(pois.size());
  const engine::Vec3 p = camera->worldToScreenPoint(centre);
  // Exactly (0, 0, 0) counts as having no place on screen, the same rule that placeOnScreen
  // follows. Testing before the icon is made means there is nothing to undo.
  if (p == engine::Vec3(0)) return;

  engine::SceneObject& object = instantiateOnCanvas(POIClusterPrefab);
  // The index is the number of checkers outside the touch-hidden set: with 50 checkers, 20 of them
  // touch-hidden, the icon goes to index 30.
  object.setSiblingIndex(static_cast<int>(visibilityCheckers.size() - visibilityCheckersDisableOnMouseDown.size()));
  object.transform().setPosition(p);
  auto& cluster = componentOf<POICluster>(object);
  cluster.SetLocation(centre);
  cluster.distanceBetweenPOIs = glm::length(box.size());
  cluster.SetPOIs(pois);
  poiClusters.emplace_back(&cluster);
  cluster.SetChildGraphics();
  cluster.FakeFog(true);
}

// ---- placement -------------------------------------------------------------------------

void MarkerManager::UpdatePositionOfPOIs() {
  const engine::Camera* camera = engine().mainCamera();
  if (!camera) return;
  for (const std::shared_ptr<Label>& label : labelsPOIs)
    if (engine::SceneObject* object = label->gameObject.get()) placeOnScreen(*object, label->position, *camera);
  // Name labels are created inactive and serve only this mode, so outside it the work of
  // projecting them is saved.
  if (!AR_MNG::ModeOn()) return;
  for (const std::shared_ptr<Label>& label : labelsPOInames)
    if (engine::SceneObject* object = label->gameObject.get()) placeOnScreen(*object, label->position, *camera);
}

// Only moves the icons to the new projection of their stored centres. Which points belong together
// changes only in CheckAndClusterPOIs.
void MarkerManager::UpdatePositionOfPOIClusters() {
  const engine::Camera* camera = engine().mainCamera();
  if (!camera) return;
  for (const engine::Ref<POICluster>& cluster : poiClusters)
    if (POICluster* c = cluster.get()) placeOnScreen(c->sceneObject(), c->location(), *camera);
}

void MarkerManager::SwitchPoiNameLabelsOnOff(bool OnOff) {
  for (const std::shared_ptr<Label>& label : labelsPOInames)
    if (engine::SceneObject* object = label->gameObject.get()) object->setActive(OnOff);
}

// ---- finding, flying, highlighting -----------------------------------------------------

POIRo* MarkerManager::GetPOIRoByID(const std::string& poiId) const {
  // The result points into the shared list, so it must not be kept across a reload of the points.
  if (!POIRo::all) return nullptr;
  for (POIRo& poi : *POIRo::all)
    if (poi.id == poiId) return &poi;
  return nullptr;
}

void MarkerManager::zoomToPoi(const std::string& poiId) {
  const POIRo* poi = GetPOIRoByID(poiId);
  POILabel* marker = poi ? markerOf(*poi) : nullptr;
  // A known point without a marker is treated like an unknown id: the camera stays and lastPoiHL
  // keeps its earlier value.
  if (!marker) return;
  lastPoiHL = poiId;
  marker->HighlightAnim();
  MyCameraController::FlyToPoint(marker->location(), kPoiFlightDistance);
}

void MarkerManager::StopLastPoiHL() {
  // The point is looked up again by id instead of through a kept pointer, so a reload in between
  // is harmless: a vanished id finds nothing. The id is not cleared here.
  if (lastPoiHL.empty()) return;
  if (const POIRo* poi = GetPOIRoByID(lastPoiHL))
    if (POILabel* marker = markerOf(*poi)) marker->StopHighlight();
}

}  // namespace skimap
