// The window manager: keeps at most one of the map's popups open (point of interest, lift,
// cluster), closes them when the map is touched outside them, and knows whether a finger is
// down on a popup right now, so that the map's own touch-down work leaves it open.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/math/MathTypes.h"
#include "records/AreaRo.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
struct Sprite;
}

namespace skimap {

class Cluster_Popup;
class PopupWindow;
class Lift_Popup;
class POI_Popup;
struct Lift;

/// The map's window manager (see the file comment); one in the scene.
class WindowMNG : public engine::Component {
 public:
  /// The window manager, set when the component is created.
  static inline WindowMNG* Instance = nullptr;

  bool windowClicked = false;                     ///< a pointer is down on a popup or one of its buttons
  engine::Ref<POI_Popup> poiPopup;                ///< the point-of-interest popup, set in the scene
  engine::Ref<Lift_Popup> liftPopup;              ///< the lift popup, set in the scene
  engine::Ref<Cluster_Popup> clusterPopup;        ///< the cluster popup, set in the scene

  /// Registers the named messages.
  WindowMNG();
  /// Becomes the instance.
  void awake() override;
  /// Stops being the instance.
  void onDestroy() override;

  /// Closes the cluster and lift popups and opens the point's popup.
  void OpenPoiPopup(engine::SceneObject& clickedGo, const std::string& clickedID, const std::string& clickedType,
                    const engine::Sprite* clicked_iconImg);
  /// Closes the point and lift popups and opens the cluster's popup.
  void OpenClusterPopup(engine::SceneObject& clickedGo, std::vector<POIRo> pois);
  /// Closes the cluster and point popups and opens the lift's popup.
  void OpenLiftPopup(engine::SceneObject& clickedGo, std::shared_ptr<const Lift> lift,
                     const engine::Sprite* iconImg, engine::Color stateCol);
  /// Closes every popup (the app regained focus).
  void CloseAllWindows();
  /// Closes every popup unless a pointer is down on one (the map was touched).
  void CloseWinIfNotClicked();
  /// Sets whether a pointer is down on a popup control.
  void SetWindowClick(bool val) { windowClicked = val; }
  /// Asks the friends menu to close.
  void closeFriendsMenu();
  /// True while one of the popups is open.
  bool IsAnyWindowOpen() const;

  /// Sets the window-click flag of the instance, when there is one (for the controls).
  static void setWindowClicked(bool val) {
    if (Instance) Instance->SetWindowClick(val);
  }

 private:
  void closeAllBut(const PopupWindow* keep);
};

}  // namespace skimap
