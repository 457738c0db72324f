// The lift popup: opening, layout and closing.
#include "ui/Lift_Popup.h"

#include "bridge/LocalizedStringProvider.h"
#include "camera/MyCameraController.h"
#include "camera/SlopeAndLiftManager.h"
#include "content/Lift.h"
#include "terrain/CreateTerrain.h"
#include "ui/PopupLayout.h"
#include "ui/WindowMNG.h"

namespace skimap {

using namespace popup_layout;

namespace {

// Fills, shows and closes the popup for one lift at a time. awake records the designed size, name
// height and type position, and OpenWindow works from these, so the layout of one lift does not
// carry over to the next. An opening first closes whatever is shown. The camera, the map highlight
// and the window manager are reached through singletons, and a step whose singleton is absent is
// skipped.
SlopeAndLiftManager* highlighting() {
  CreateTerrain* hub = CreateTerrain::Instance;
  return hub ? hub->slopeAndLiftManager.get() : nullptr;
}

}  // namespace

Lift_Popup::Lift_Popup() {
  answer("CloseWindow", [this] { CloseWindow(); });
  answer<bool>("InformMobileApp", [this](const bool& toBooking) { InformMobileApp(toBooking); });
}

void Lift_Popup::awake() {
  Instance = this;
  if (const engine::RectTransform* rect = rectOf(BG)) origWinSize = rect->size();
  // Has to be read before the first OpenWindow replaces the designed text, because the preferred
  // height follows the current text.
  if (const engine::Text* name = textOf(LongNameGO)) origNameHeight = name->preferredHeight();
  origInfoPos = designedPlace(TypeGO);
}

void Lift_Popup::onDestroy() {
  // Another popup may have become the instance since; its pointer is then left alone.
  if (Instance == this) Instance = nullptr;
}

std::string Lift_Popup::GetLiftTypeTranslation(const std::string& type) const {
  // Without a string provider the raw type is shown.
  return stringProvider ? stringProvider->GetLiftTypeTranslation(type) : type;
}

// A lift without a name shows its short name alone (no empty name before grey parentheses),
// and one without either its type.
std::string Lift_Popup::NameLine(const Lift& lift) const {
  if (lift.name.empty()) return lift.shortName.empty() ? GetLiftTypeTranslation(lift.liftType) : lift.shortName;
  if (lift.shortName.empty()) return lift.name;
  return lift.name + "<color='#666666'> (" + lift.shortName + ")</color>";
}

void Lift_Popup::OpenWindow(engine::SceneObject& clickedGo, const Lift& lift, const engine::Sprite* iconSpr,
                            engine::Color stateCol) {
  // clicked_ID keeps its value after closing, so it counts only while the popup is open; otherwise
  // a lift whose popup was closed some other way would not reopen on the next tap.
  if (windowOpen) {
    const bool sameLift = clicked_ID == lift.id;
    CloseWindow();
    if (sameLift) return;
  }
  if (WindowMNG::Instance) WindowMNG::Instance->closeFriendsMenu();
  windowOpen = true;
  clicked_go = clickedGo;
  clicked_ID = lift.id;

  if (MyCameraController* camera = MyCameraController::Instance) camera->SetEnabled(false);
  if (SlopeAndLiftManager* manager = highlighting()) manager->hiliteLift(lift.id);
  if (CreateTerrain* hub = CreateTerrain::Instance) hub->HiliteEntryPointForLift(lift.id);

  if (engine::Image* icon = imageOf(Icon)) icon->setSprite(iconSpr);
  engine::Text* name = textOf(LongNameGO);
  if (name) name->setText(NameLine(lift));
  // The type word alone for a lift without a capacity (0 or -1).
  if (engine::Text* type = textOf(TypeGO); type && stringProvider)
    type->setText(stringProvider->LiftTypeAndCapacityLine(lift.liftType, lift.capacity));

  // A name on two lines pushes the type line down by a third of its extra height.
  const float h = name ? name->preferredHeight() : origNameHeight;
  // With a designed height of 18 and a name 36 high, the shift is (36 - 18) / 3 = 6. Without a
  // name text, h equals origNameHeight and the line stays in its designed place.
  placeBelow(TypeGO, origInfoPos, (h - origNameHeight) / 3);
  if (engine::Image* state = imageOf(StateGO)) state->setColor(stateCol);
  if (engine::RectTransform* background = rectOf(BG)) background->setSize(origWinSize);
  setActive(BG, true);

  startOpeningAnimation();
  if (Icon) Icon->sendMessage(lift.liftType == "HYBRID" ? "StartHybridIconAnim" : "StopHybridIconAnim");
}

void Lift_Popup::CloseWindow() {
  if (!windowOpen) return;
  // Cleared before the steps below, so that a CloseWindow reached again from one of them returns
  // at once.
  windowOpen = false;
  StopAnimation();
  if (SlopeAndLiftManager* manager = highlighting()) manager->finishHighlightAnimation();
  if (Icon) Icon->sendMessage("StopHybridIconAnim");
  setActive(BG, false);
  if (MyCameraController* camera = MyCameraController::Instance) camera->TryToEnable();
}

void Lift_Popup::InformMobileApp(bool /*toBooking*/) { CloseWindow(); }

}  // namespace skimap
