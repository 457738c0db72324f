// The cluster popup: opening, grouping, the list's layout, closing and the report.
#include "ui/Cluster_Popup.h"

#include "bridge/AppCommunication.h"
#include "camera/MyCameraController.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "ui/POIClusterItem.h"
#include "ui/PopupLayout.h"
#include "ui/WindowMNG.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace skimap {

using namespace popup_layout;

namespace {

// The list's type order; "lodge" shares the group of "rental", "ticketshop" that of
// "ticketoffice".
constexpr std::array<std::string_view, 12> kTypeOrder = {"school",     "rental",  "lodge",  "hut",
                                                         "ticketoffice", "ticketshop", "parking", "toilet",
                                                         "busstop",    "trainstop", "webcam", "more"};
// Smallest list room, and what is kept free below the list beside winDistance, canvas units.
constexpr float kSmallestContentHeight = 90;
constexpr float kBottomMargin = 13;

}  // namespace

Cluster_Popup::Cluster_Popup() {
  answer("CloseWindow", [this] { CloseWindow(); });
  answer<int>("ScrollAction", [this](const int& direction) { ScrollAction(direction); });
}

void Cluster_Popup::awake() {
  Instance = this;
  if (const engine::RectTransform* rect = rectOf(BG)) origWinSize = rect->size();
  PoiClones.clear();
  if (const engine::RectTransform* mask = rectOf(ScrollMask)) origScollMaskPosition = mask->anchoredPosition();
}

void Cluster_Popup::start() {
  const engine::Canvas* canvas = topLevelItemCanvas.get();
  const engine::RectTransform* rect = canvas ? engine::RectTransform::of(canvas->sceneObject()) : nullptr;
  if (!rect) {
    maxContentHeight = kSmallestContentHeight;
    return;
  }
  maxContentHeight =
      std::max(kSmallestContentHeight, rect->size().y - winDistance / canvas->scaleFactor() - kBottomMargin);
}

void Cluster_Popup::onDestroy() {
  if (Instance == this) Instance = nullptr;
}

int Cluster_Popup::GroupOf(const std::string& type) {
  const auto found = std::find(kTypeOrder.begin(), kTypeOrder.end(), type);
  if (found == kTypeOrder.end()) return kOtherGroup;
  const auto index = static_cast<int>(found - kTypeOrder.begin());
  return type == "lodge" || type == "ticketshop" ? index - 1 : index;
}

// Ordered by group number and, within a group, in the cluster's order. Points of "more" and of
// unlisted types come last, in that order of groups.
std::vector<POIRo> Cluster_Popup::InListOrder(std::vector<POIRo> pois) {
  std::stable_sort(pois.begin(), pois.end(),
                   [](const POIRo& a, const POIRo& b) { return GroupOf(a.type) < GroupOf(b.type); });
  return pois;
}

void Cluster_Popup::OpenWindow(engine::SceneObject& clickedGo, std::vector<POIRo> pois) {
  if (windowOpen) CloseWindow();
  if (pois.empty()) {
    engine::Log::warning("Cluster_Popup: the cluster has no points to list");
    return;
  }
  if (WindowMNG::Instance) WindowMNG::Instance->closeFriendsMenu();
  clicked_go = clickedGo;
  windowOpen = true;
  if (MyCameraController* camera = MyCameraController::Instance) camera->SetEnabled(false);
  clickedGo.broadcastMessage("Highlight");

  RemoveClones();
  const float contentHeight = layOutEntries(InListOrder(std::move(pois)));
  setUpScrolling(contentHeight);
  startOpeningAnimation();
}

// Copies the entry template for every point and lays the copies out from the top; returns the
// list's height beyond one designed entry.
float Cluster_Popup::layOutEntries(const std::vector<POIRo>& ordered) {
  float y = 0;
  int groups = 0;
  POIClusterItem* head = nullptr;
  float a = 0;
  float since = 0;
  std::string previousType;
  bool first = true;
  for (const POIRo& poi : ordered) {
    engine::SceneObject& copy = engine().instantiate(OrigPoi, ScrollGroup.get());
    PoiClones.emplace_back(&copy);
    copy.setActive(true);
    auto* entry = copy.getComponent<POIClusterItem>();
    // The first point always heads a group, whatever its type.
    const bool newGroup = first || poi.type != previousType;
    first = false;
    if (newGroup) {
      ++groups;
      y += lineDistance;
      if (since > 0 && head) head->showDottedLine(since, a);
      head = entry;
      since = 0;
    } else {
      y += lineDistanceS;
    }
    const float extra = entry ? entry->SetLabelReference(poi, y - lineDistance, newGroup) : 0;
    y += extra;
    previousType = poi.type;
    if (newGroup) {
      a = extra * 0.5f;
    } else {
      since += extra + lineDistanceS;
    }
  }
  if (groups >= 2 && head) head->showDottedLine(since, a);
  y -= lineDistance;
  // A list of one group shows no dotted line.
  if (groups == 1 && head) head->showDottedLine(0, 0);
  return y;
}

void Cluster_Popup::setUpScrolling(float contentHeight) {
  ScrollValue = 0;
  ScrollingNeeded = contentHeight > maxContentHeight;
  VisibleContentHeight = contentHeight;
  setActive(ScrollBtn_Up, ScrollingNeeded);
  setActive(ScrollBtn_Down, ScrollingNeeded);
  engine::RectTransform* mask = rectOf(ScrollMask);
  float c = 0;
  if (ScrollingNeeded) {
    VisibleContentHeight = maxContentHeight - 2 * SpaceForScrollers;
    MaxScrollValue = contentHeight - VisibleContentHeight;
    if (mask) mask->setAnchoredPosition({origScollMaskPosition.x, -SpaceForScrollers});
    UpdateScrollers();
    c = maxContentHeight;
  } else {
    MaxScrollValue = 0;
    if (mask) mask->setAnchoredPosition(origScollMaskPosition);
    setActive(ScrollAbdecker_Top, false);
    setActive(ScrollAbdecker_Bottom, false);
    c = contentHeight + ScrollAreaPadding;
  }
  if (engine::RectTransform* group = rectOf(ScrollGroup)) group->setAnchoredPosition({0, 0});
  if (engine::RectTransform* background = rectOf(BG)) background->setSize({origWinSize.x, origWinSize.y + c});
  if (mask) mask->setSize({origWinSize.x - ScrollAreaPadding, origWinSize.y + VisibleContentHeight});
  setActive(BG, true);
}

void Cluster_Popup::CloseWindow() {
  if (!windowOpen) return;
  windowOpen = false;
  StopAnimation();
  StopScrollAnimation();
  setActive(BG, false);
  RemoveClones();
  // The cluster icon may be gone already: clusters are rebuilt when the points regroup.
  if (engine::SceneObject* cluster = clicked_go.get()) cluster->broadcastMessage("StopHighlight");
  if (MyCameraController* camera = MyCameraController::Instance) camera->TryToEnable();
}

void Cluster_Popup::RemoveClones() {
  while (!PoiClones.empty()) {
    if (engine::SceneObject* copy = PoiClones.back().get()) copy->destroy();
    PoiClones.pop_back();
  }
}

void Cluster_Popup::InformMobileApp(const std::string& idString, const std::string& typeString, bool toBooking) {
  if (comms) comms->getAppCommunicationService()->kelmoToMobileApp(idString, typeString, toBooking);
  CloseWindow();
}

}  // namespace skimap
