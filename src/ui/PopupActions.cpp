// The actions of the popup buttons.
#include "ui/PopupActions.h"

#include "ui/WindowMNG.h"

namespace skimap {
namespace {

// An empty reference drops the message silently, so a button without a target in the scene does
// nothing.
void send(engine::Ref<engine::SceneObject>& target, const char* message, const engine::MessageArg& arg = {}) {
  if (engine::SceneObject* object = target.get()) object->sendMessage(message, arg);
}

}  // namespace

ButtonClose::ButtonClose() { answer("HitAction", [this] { HitAction(); }); }

void ButtonClose::HitAction() {
  WindowMNG::setWindowClicked(false);
  send(MyWindow, "CloseWindow");
}

ButtonSendInfo::ButtonSendInfo() { answer("HitAction", [this] { HitAction(); }); }

// The receiver's InformMobileApp gets bookable as toBooking; POI_Popup and POIClusterItem both
// answer this name, so the same button serves either.
void ButtonSendInfo::HitAction() { send(receiver, "InformMobileApp", bookable); }

ClusterScrollBtn::ClusterScrollBtn() { answer("HitAction", [this] { HitAction(); }); }

void ClusterScrollBtn::HitAction() {
  WindowMNG::setWindowClicked(false);
  send(MyWindow, "ScrollAction", direction);
}

}  // namespace skimap
