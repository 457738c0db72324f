// The window manager.
#include "ui/WindowMNG.h"

#include "engine/core/Engine.h"
#include "ui/Cluster_Popup.h"
#include "ui/Lift_Popup.h"
#include "ui/POI_Popup.h"

namespace skimap {

// Each Open call first closes the other popups and then opens its own, so the old popup is gone
// before the new one appears. CloseWinIfNotClicked can be held back by windowClicked here, which
// the popup controls set through the static setter, or by each popup's own check. The popup
// references may be unset, so they are tested before use.
WindowMNG::WindowMNG() {
  answer("CloseAllWindows", [this] { CloseAllWindows(); });
  answer("CloseWinIfNotClicked", [this] { CloseWinIfNotClicked(); });
}

void WindowMNG::awake() { Instance = this; }

void WindowMNG::onDestroy() {
  // Only the current instance clears the pointer, so destroying an older manager leaves a newer
  // one in place.
  if (Instance == this) Instance = nullptr;
}

// Closes every popup except one (none when keep is null).
void WindowMNG::closeAllBut(const PopupWindow* keep) {
  PopupWindow* popups[] = {clusterPopup.get(), poiPopup.get(), liftPopup.get()};
  for (PopupWindow* popup : popups)
    if (popup && popup != keep) popup->CloseWindow();
}

void WindowMNG::OpenPoiPopup(engine::SceneObject& clickedGo, const std::string& clickedID,
                             const std::string& clickedType, const engine::Sprite* clicked_iconImg) {
  POI_Popup* popup = poiPopup.get();
  // If the wanted popup is unset, keep is null and the others are closed all the same.
  closeAllBut(popup);
  if (popup) popup->OpenWindow(clickedGo, clickedID, clickedType, clicked_iconImg);
}

void WindowMNG::OpenClusterPopup(engine::SceneObject& clickedGo, std::vector<POIRo> pois) {
  Cluster_Popup* popup = clusterPopup.get();
  closeAllBut(popup);
  if (popup) popup->OpenWindow(clickedGo, std::move(pois));
}

void WindowMNG::OpenLiftPopup(engine::SceneObject& clickedGo, std::shared_ptr<const Lift> lift,
                              const engine::Sprite* iconImg, engine::Color stateCol) {
  Lift_Popup* popup = liftPopup.get();
  closeAllBut(popup);
  // A null lift opens nothing, though the other popups have been closed by then.
  if (popup && lift) popup->OpenWindow(clickedGo, *lift, iconImg, stateCol);
}

void WindowMNG::CloseAllWindows() { closeAllBut(nullptr); }

void WindowMNG::CloseWinIfNotClicked() {
  if (windowClicked) return;
  PopupWindow* popups[] = {poiPopup.get(), clusterPopup.get(), liftPopup.get()};
  for (PopupWindow* popup : popups)
    if (popup) popup->CloseWinIfNotClicked();
}

bool WindowMNG::IsAnyWindowOpen() const {
  const PopupWindow* popups[] = {poiPopup.get(), clusterPopup.get(), liftPopup.get()};
  for (const PopupWindow* popup : popups)
    if (popup && popup->IsWindowOpen()) return true;
  return false;
}

void WindowMNG::closeFriendsMenu() {
  if (engine::SceneObject* people = engine().find("FriendAndMeUpdater")) people->sendMessage("closeFriendsMenu");
}

}  // namespace skimap
