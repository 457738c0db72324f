// The cluster popup: the points of a cluster in a vertical list, grouped by type. The first
// entry of a group shows the type icon, with a dotted line running down beside the rest of the
// group. A list taller than the room on screen pages with an up and a down button, and covers
// over the list's edges show where more entries lie beyond. Off Android, an entry with details
// hands its point to the host app (details button or a tap on its name), which closes the popup.
//
// Layout (canvas units, y upwards): the entries are copies of the entry template under
// ScrollGroup, which moves inside the clipping ScrollMask; BG grows by the list's height.
//
//   Cluster_Popup.cpp           opening, grouping, the list's layout, closing, the report
//   Cluster_PopupScrolling.cpp  paging with its animation, the scroll buttons and covers
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Task.h"
#include "engine/math/MathTypes.h"
#include "records/AreaRo.h"
#include "ui/PopupWindow.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Canvas;
}

namespace skimap {

class AppCommunication;

/// The cluster popup (see the file comment).
class Cluster_Popup : public PopupWindow {
 public:
  /// The popup, set when the component is created.
  static inline Cluster_Popup* Instance = nullptr;
  /// Group of a type that is not in the group list.
  static constexpr int kOtherGroup = 12;

  engine::Ref<AppCommunication> comms;               ///< holder of the host bridge, set in the scene
  engine::Ref<engine::Canvas> topLevelItemCanvas;    ///< the canvas whose height limits the list
  engine::Vec2 origWinSize{0};                       ///< size of BG as designed
  float winDistance = 134;                           ///< screen room kept free beside the list, pixels
  float maxContentHeight = 0;                        ///< largest list height before it scrolls
  float lineDistance = 18;                           ///< space before an entry that starts a group
  float lineDistanceS = 14;                          ///< space before an entry of the same group

  engine::Ref<engine::SceneObject> BG;                     ///< background, active while shown
  engine::Template OrigPoi;                                ///< the entry template (a POIClusterItem)
  engine::Ref<engine::SceneObject> ScrollMask;             ///< the clipping area of the list
  engine::Ref<engine::SceneObject> ScrollGroup;            ///< the moving container of the entries
  engine::Ref<engine::SceneObject> ScrollBtn_Up;           ///< scrolls up (+1)
  engine::Ref<engine::SceneObject> ScrollBtn_Down;         ///< scrolls down (-1)
  engine::Ref<engine::SceneObject> ScrollAbdecker_Top;     ///< cover over the list's top edge
  engine::Ref<engine::SceneObject> ScrollAbdecker_Bottom;  ///< cover over the list's bottom edge
  std::vector<engine::Ref<engine::SceneObject>> PoiClones;  ///< the entry copies

  engine::Ref<engine::SceneObject> clicked_go;  ///< the cluster icon that opened the popup
  bool ScrollingNeeded = false;                 ///< the list is taller than maxContentHeight
  float ScrollValue = 0;                        ///< current scroll offset (y of ScrollGroup)
  float ScrollStartValue = 0;                   ///< offset at the start of a scroll animation
  float VisibleContentHeight = 0;               ///< height of the visible list; also the page size
  float MaxScrollValue = 0;                     ///< largest scroll offset
  float SpaceForScrollers = 25;                 ///< room for each scroll button above and below the list
  float ScrollAreaPadding = 12;                 ///< margin below an unscrolled list, off the mask's width
  engine::Vec2 origScollMaskPosition{0};        ///< anchored position of ScrollMask as designed
  bool scrollAnimationOn = false;               ///< a scroll animation runs
  std::int64_t ScrollAnimStartTime = 0;         ///< its start, wall-clock ticks of 100 ns
  float ScrollAnimDuration = 300;               ///< its duration, milliseconds

  /// Registers the named messages.
  Cluster_Popup();
  /// Becomes the instance and records the designed layout.
  void awake() override;
  /// Works out the largest list height the screen allows.
  void start() override;
  /// Stops being the instance.
  void onDestroy() override;

  /// Opens the list of a cluster's points.
  void OpenWindow(engine::SceneObject& clickedGo, std::vector<POIRo> pois);
  /// Closes the popup and removes the entries (harmless when closed).
  void CloseWindow() override;
  /// Destroys the entry copies, last first.
  void RemoveClones();
  /// Shows the scroll buttons and covers for the current offset.
  void UpdateScrollers();
  /// Pages the list: -1 down, +1 up.
  void ScrollAction(int direction);
  /// Hands a point to the host app and closes.
  void InformMobileApp(const std::string& idString, const std::string& typeString, bool toBooking);
  /// Stops the scroll animation where it is.
  void StopScrollAnimation();
  /// Ends the scroll animation at its target.
  void FinishScrollAnimation();

  /// The group of a point type in the list (0 to 11; kOtherGroup for an unlisted type).
  static int GroupOf(const std::string& type);
  /// The points in list order: by group, within a group in the given order.
  static std::vector<POIRo> InListOrder(std::vector<POIRo> pois);

 private:
  float layOutEntries(const std::vector<POIRo>& ordered);
  void setUpScrolling(float contentHeight);
  engine::Task ScrollAnimation();

  engine::TaskHandle scrollTask_;
};

}  // namespace skimap
