// Sorting and overlap resolution of the name labels, the drawing order of the lift markers, and
// hiding the name labels while a finger is on the map.
#include "engine/core/SceneObject.h"
#include "labels/MarkerManager.h"
#include "labels/POICluster.h"
#include "labels/POILabel.h"
#include "labels/VisibilityChecker.h"
#include "records/AreaRo.h"

#include <algorithm>

namespace skimap {
namespace {

void computeDistances(const std::vector<MarkerManager::CheckerRef>& set) {
  for (const MarkerManager::CheckerRef& checker : set) checker->CalculateDistanceToCamera();
}

void sortNearestFirst(std::vector<MarkerManager::CheckerRef>& set) {
  std::sort(set.begin(), set.end(), [](const MarkerManager::CheckerRef& a, const MarkerManager::CheckerRef& b) {
    return MarkerManager::CompareLabels(*a, *b) < 0;
  });
}

}  // namespace

int MarkerManager::CompareLabels(const VisibilityChecker& a, const VisibilityChecker& b) {
  return a.distanceToCamera < b.distanceToCamera ? -1 : 1;
}

bool MarkerManager::isOverlappedByOther(std::size_t index) const {
  const VisibilityChecker* label = visibilityCheckersDisableOnMouseDown[index].get();
  if (!label) return false;
  for (std::size_t j = 0; j < index; ++j) {
    const VisibilityChecker* nearer = visibilityCheckersDisableOnMouseDown[j].get();
    if (nearer && !nearer->hiddenByMouseDown && nearer->Overlaps(*label)) return true;
  }
  return false;
}

namespace {

// isOverlappedByOther for every member at once, on rectangles taken once: the rectangles do not
// change while the marks are set, and the pairwise test is the sort's whole cost.
void markOverlapped(const std::vector<MarkerManager::CheckerRef>& names) {
  std::vector<OverlapRects> rects;
  rects.reserve(names.size());
  for (const MarkerManager::CheckerRef& name : names) rects.push_back(name->overlapRects());
  for (std::size_t k = 0; k < names.size(); ++k) {
    bool overlapped = false;
    for (std::size_t j = 0; j < k && !overlapped; ++j)
      overlapped = !names[j]->hiddenByMouseDown && OverlapRects::overlap(rects[j], rects[k]);
    names[k]->hiddenByMouseDown = overlapped;
    if (overlapped) names[k]->Hide();
  }
}

}  // namespace

void MarkerManager::SortAndCheckLabels() {
  if (!POIRo::all) return;
  dropRetiredCheckers();
  const int n = static_cast<int>(visibilityCheckers.size());
  const int pois = static_cast<int>(POIRo::all->size());

  std::vector<CheckerRef>& names = visibilityCheckersDisableOnMouseDown;
  computeDistances(names);
  sortNearestFirst(names);
  for (std::size_t k = 0; k < names.size(); ++k) {
    // The nearest label gets the highest index and is drawn above the farther ones.
    names[k]->sceneObject().setSiblingIndex(n + pois - 1 - static_cast<int>(k));
    names[k]->DoVisibilityCheck();
  }
  markOverlapped(names);

  computeDistances(visibilityCheckersLifts);
  sortNearestFirst(visibilityCheckersLifts);
  for (auto it = visibilityCheckersLifts.rbegin(); it != visibilityCheckersLifts.rend(); ++it)
    (*it)->sceneObject().setAsLastSibling();
}

void MarkerManager::HideAdditionalLabels() {
  for (const CheckerRef& checker : visibilityCheckersDisableOnMouseDown)
    if (VisibilityChecker* c = checker.get()) c->HideOnMouseDown();
  for (const engine::Ref<POILabel>& marker : visibilityCheckersPOIs)
    if (POILabel* m = marker.get()) m->Hide();
  for (const engine::Ref<POICluster>& cluster : poiClusters)
    if (POICluster* c = cluster.get()) c->Hide();
}

void MarkerManager::UnHideAdditionalLabels() {
  for (const CheckerRef& checker : visibilityCheckersDisableOnMouseDown)
    if (VisibilityChecker* c = checker.get()) c->UnhideOnMouseDown();
}

}  // namespace skimap
