// The window manager.
#include "ui/WindowMNG.h"

#include "engine/core/Engine.h"
#include "ui/POI_Popup.h"

namespace skimap {

WindowMNG::WindowMNG() {
  answer("CloseAllWindows", [this] { CloseAllWindows(); });
  answer("CloseWinIfNotClicked", [this] { CloseWinIfNotClicked(); });
}

void WindowMNG::awake() { Instance = this; }

void WindowMNG::onDestroy() {
  if (Instance == this) Instance = nullptr;
}

void WindowMNG::closePoiPopup() {
  if (POI_Popup* popup = poiPopup.get()) popup->CloseWindow();
}

void WindowMNG::closeOther(engine::Ref<engine::SceneObject>& popup) {
  if (engine::SceneObject* object = popup.get()) object->sendMessage("CloseWindow");
}

void WindowMNG::OpenPoiPopup(engine::SceneObject& clickedGo, const std::string& clickedID,
                             const std::string& clickedType, const engine::Sprite* clicked_iconImg) {
  closeOther(clusterPopup);
  closeOther(liftPopup);
  if (POI_Popup* popup = poiPopup.get()) popup->OpenWindow(clickedGo, clickedID, clickedType, clicked_iconImg);
}

void WindowMNG::OpenClusterPopup(engine::SceneObject& clickedGo, std::vector<POIRo> pois) {
  closePoiPopup();
  closeOther(liftPopup);
  if (engine::SceneObject* popup = clusterPopup.get())
    popup->sendMessage("OpenWindow", ClusterPopupRequest{&clickedGo, std::move(pois)});
}

void WindowMNG::OpenLiftPopup(engine::SceneObject& clickedGo, std::shared_ptr<const Lift> lift,
                              const engine::Sprite* iconImg, engine::Color stateCol) {
  closeOther(clusterPopup);
  closePoiPopup();
  if (engine::SceneObject* popup = liftPopup.get())
    popup->sendMessage("OpenWindow", LiftPopupRequest{&clickedGo, std::move(lift), iconImg, stateCol});
}

void WindowMNG::CloseAllWindows() {
  closeOther(clusterPopup);
  closePoiPopup();
  closeOther(liftPopup);
}

void WindowMNG::CloseWinIfNotClicked() {
  if (windowClicked) return;
  if (POI_Popup* popup = poiPopup.get()) popup->CloseWinIfNotClicked();
  closeOther(clusterPopup);
  closeOther(liftPopup);
}

void WindowMNG::closeFriendsMenu() {
  if (engine::SceneObject* people = engine().find("FriendAndMeUpdater")) people->sendMessage("closeFriendsMenu");
}

}  // namespace skimap
