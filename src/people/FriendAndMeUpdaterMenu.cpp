// The people component's friends menu: a row of picture buttons (the user first while the own
// location is shown, then every listed friend) that slides out to the right of the menu
// button over a stretching strip. Tapping a picture flies to that person. When more people
// than fit across the screen are listed, two scroll buttons take the row's first and last
// slot and page it.
//
// Slots are counted from the menu button (slot 0) rightwards, OneButtonDistance pixels apart:
// one button width plus a seventh. A button outside the visible slots rests behind the menu
// button.
#include "people/FriendAndMeUpdater.h"

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "ar/AR_MNG.h"
#include "people/FriendButton.h"
#include "people/FriendMenuBG.h"
#include "people/FriendPlate.h"

#include <algorithm>
#include <set>

namespace skimap {
namespace {

// Slots kept free across the screen beside the row: the menu button's and the margins.
constexpr int kSlotsBesideTheRow = 4;
// The fewest slots the row counts on: with scroll buttons in the first and the last, one
// picture still shows between them.
constexpr int kFewestSlots = 3;
// Colours of a control's icon: enabled, and greyed.
constexpr engine::Color kEnabledTint{1, 1, 1, 1};
constexpr engine::Color kGreyedTint{1, 1, 1, 0.5f};

// The image that shows a control's state: its last image in hierarchy order (the icon drawn
// over its disc).
engine::Image* tintOf(const engine::Ref<engine::SceneObject>& control) {
  engine::SceneObject* object = livePlate(control);
  if (!object) return nullptr;
  const std::vector<engine::Image*> images = object->getComponentsInChildren<engine::Image>();
  return images.empty() ? nullptr : images.back();
}

void setTint(const engine::Ref<engine::SceneObject>& control, bool enabled) {
  if (engine::Image* image = tintOf(control)) image->setColor(enabled ? kEnabledTint : kGreyedTint);
}

// Width of a button in pixels: its rectangle's width times the menu layer's scale.
float buttonWidthPixels(const engine::SceneObject& button, const engine::SceneObject* layer) {
  const auto* rect = button.getComponent<engine::RectTransform>();
  const engine::Canvas* canvas = layer ? layer->getComponent<engine::Canvas>() : nullptr;
  return (rect ? rect->size().x : 0) * (canvas ? canvas->scaleFactor() : 1);
}

}  // namespace

// ---- enabled state -----------------------------------------------------------------------

void FriendAndMeUpdater::setMenuEnabled(bool enabled) {
  friendMenuEnabled = enabled;
  setTint(friendMenu, enabled);
}

FriendMenuBG* FriendAndMeUpdater::menuStrip() const {
  engine::SceneObject* strip = livePlate(GO_FriendMenuBG);
  return strip ? strip->getComponent<FriendMenuBG>() : nullptr;
}

FriendButton* FriendAndMeUpdater::friendButtonOf(const std::string& personKey) const {
  for (const auto& [key, button] : currentFriendButtons)
    if (key == personKey)
      if (engine::SceneObject* object = livePlate(button)) return object->getComponent<FriendButton>();
  return nullptr;
}

void FriendAndMeUpdater::deselectMenuButtons() {
  for (const auto& [key, button] : currentFriendButtons)
    if (FriendButton* b = friendButtonOf(key)) b->setSelected(false);
}

// ---- keeping the buttons in step with the people -----------------------------------------

void FriendAndMeUpdater::updateFriendButtons() {
  if (!lastFriendLocationsRo) return;
  const bool ownButton = friendButtonOf(KEY_USER_PIC) != nullptr;
  if (showingMyLocation != ownButton) return refreshFriendButtons();
  std::set<std::string> names;
  for (const FriendLocationRo& f : lastFriendLocationsRo->locations) {
    if (!friendButtonOf(f.name)) return refreshFriendButtons();
    names.insert(f.name);
  }
  if (currentFriendButtons.size() > names.size() + (ownButton ? 1 : 0)) refreshFriendButtons();
}

void FriendAndMeUpdater::refreshFriendButtons() {
  if (!lastFriendLocationsRo) return;
  menuOpen = false;
  if (FriendMenuBG* strip = menuStrip()) strip->MoveBGIn();
  HideScrollers();
  destroyMenuButtons();

  // A button is marked only for the person selected now (the last selected friend's name
  // outlives a deselection).
  const FriendPlate* selected = plateOf(selectedFriendPlate);
  int slot = 1;
  if (showingMyLocation) addMenuButton(slot++, KEY_USER_PIC, selected && selected->isMyOwn);
  for (const FriendLocationRo& f : lastFriendLocationsRo->locations)
    addMenuButton(slot++, f.name, selected && !selected->isMyOwn && f.name == selectedFriendName);

  if (currentFriendButtons.empty()) {
    setMenuEnabled(false);
    HideScrollers();
    return;
  }
  setMenuEnabled(true);
  MenuScrolling_Update();
}

void FriendAndMeUpdater::destroyMenuButtons() {
  for (const auto& [key, button] : currentFriendButtons) {
    if (engine::SceneObject* object = livePlate(button)) {
      object->setActive(false);  // gone from this frame's picture already
      object->destroy();
    }
  }
  currentFriendButtons.clear();
}

void FriendAndMeUpdater::addMenuButton(int index, const std::string& friendName, bool select) {
  engine::SceneObject& object = engine().instantiate(friendButtonTemplate, topLevelItemCanvasTransform.get());
  if (friendName == KEY_USER_PIC) {
    const std::vector<engine::Image*> images = object.getComponentsInChildren<engine::Image>();
    for (std::size_t i = 1; i < std::min<std::size_t>(images.size(), 3); ++i) images[i]->setColor(userRingColour);
  }
  if (auto* picture = object.getComponentInChildren<engine::RawImage>()) picture->setTexture(pictureOf(friendName));
  if (OneButtonDistance == 0) {
    const float w = buttonWidthPixels(object, topLevelItemCanvas.get());
    OneButtonDistance = w + w / 7;
  }
  auto* button = object.getComponent<FriendButton>();
  if (!button) throw std::logic_error("the friends menu button template has no FriendButton");
  const engine::Vec3 rest = object.transform().position();
  button->SetupButton(*this, friendName, rest, rest + engine::Vec3{static_cast<float>(index) * OneButtonDistance, 0, 0});
  if (select) button->setSelected(true);
  currentFriendButtons.emplace_back(friendName, object);
}

// ---- layout and paging -------------------------------------------------------------------

void FriendAndMeUpdater::MenuScrolling_Update() {
  const int n = static_cast<int>(currentFriendButtons.size());
  if (n == 0) return HideScrollers();
  if (MenuScrolling_maxVisible <= 0) {
    const engine::SceneObject* first = livePlate(currentFriendButtons.front().second);
    const float w = first ? buttonWidthPixels(*first, topLevelItemCanvas.get()) : 0;
    const int across = w > 0 ? static_cast<int>(static_cast<float>(engine().screen().width) / w) : 0;
    MenuScrolling_maxVisible = std::max(kFewestSlots, across - kSlotsBesideTheRow);
  }
  MenuScrolling_ON = false;
  int firstSlot = 1;
  int lastSlot = MenuScrolling_maxVisible;
  if (n > MenuScrolling_maxVisible) {
    ShowScrollers();
    firstSlot = 2;
    lastSlot = MenuScrolling_maxVisible - 1;
  } else {
    HideScrollers();
  }
  int slot = firstSlot;
  for (const auto& [key, object] : currentFriendButtons) {
    const int d = slot++ - MenuScrolling_val;
    if (FriendButton* button = friendButtonOf(key))
      button->UpdateOutPosition(d >= firstSlot && d <= lastSlot ? static_cast<float>(d) * OneButtonDistance : 0);
  }
}

void FriendAndMeUpdater::ShowScrollers() {
  if (!menuOpen) return;
  MenuScrolling_ON = true;
  const engine::SceneObject* menuButton = friendMenu.get();
  const engine::Vec3 origin = menuButton ? menuButton->transform().position() : engine::Vec3{0};
  const int n = static_cast<int>(currentFriendButtons.size());
  const std::pair<engine::Ref<engine::SceneObject>, float> scrollers[] = {
      {GOscrollerLeft, OneButtonDistance},
      {GOscrollerRight, static_cast<float>(MenuScrolling_maxVisible) * OneButtonDistance}};
  for (const auto& [scroller, x] : scrollers) {
    if (engine::SceneObject* object = scroller.get()) {
      object->setActive(true);
      object->transform().setPosition(origin + engine::Vec3{x, 0, 0});
    }
  }
  setTint(GOscrollerLeft, MenuScrolling_val != 0);
  setTint(GOscrollerRight, MenuScrolling_val != n - MenuScrolling_maxVisible + 2);
}

void FriendAndMeUpdater::HideScrollers() {
  MenuScrolling_ON = false;
  for (const engine::Ref<engine::SceneObject>& scroller : {GOscrollerLeft, GOscrollerRight})
    if (engine::SceneObject* object = scroller.get()) object->setActive(false);
}

// A page is one slot less than the visible ones, and at least one slot, so that a narrow
// screen still pages.
void FriendAndMeUpdater::Menu_ScrollLeft() {
  const int page = std::max(1, MenuScrolling_maxVisible - 3);
  MenuScrolling_val = std::max(0, MenuScrolling_val - page);
  MenuScrolling_Update();
}

void FriendAndMeUpdater::Menu_ScrollRight() {
  const int n = static_cast<int>(currentFriendButtons.size());
  const int page = std::max(1, MenuScrolling_maxVisible - 3);
  MenuScrolling_val = std::max(0, std::min(n + 2 - MenuScrolling_maxVisible, MenuScrolling_val + page));
  MenuScrolling_Update();
}

// ---- opening and closing -----------------------------------------------------------------

void FriendAndMeUpdater::FriendMenuClicked() {
  if (!friendMenuEnabled || AR_MNG::ModeOn()) return;
  if (menuOpen) {
    closeFriendsMenu();
  } else {
    openFriendsMenu();
  }
}

void FriendAndMeUpdater::openFriendsMenu() {
  if (menuOpen) return;
  menuOpen = true;
  MenuScrolling_val = 0;
  MenuScrolling_Update();
  const int n = static_cast<int>(currentFriendButtons.size());
  if (FriendMenuBG* strip = menuStrip()) strip->MoveBGOut(std::min(n, MenuScrolling_maxVisible));
  for (const auto& [key, object] : currentFriendButtons)
    if (FriendButton* button = friendButtonOf(key)) button->MoveButtonOut();
}

void FriendAndMeUpdater::closeFriendsMenu() {
  if (!menuOpen) return;
  menuOpen = false;
  if (FriendMenuBG* strip = menuStrip()) strip->MoveBGIn();
  for (const auto& [key, object] : currentFriendButtons)
    if (FriendButton* button = friendButtonOf(key)) button->MoveButtonIn();
  HideScrollers();
}

void FriendAndMeUpdater::DeactivateFriendsMenu() {
  if (menuOpen) closeFriendsMenu();
}

void FriendAndMeUpdater::ShowHideMenu(bool show) {
  if (engine::SceneObject* layer = topLevelItemCanvas.get()) layer->setActive(show);
}

bool FriendAndMeUpdater::pressOnMenuLayer() const {
  const engine::SceneObject* layer = topLevelItemCanvas.get();
  const engine::Input* input = engine().system<engine::Input>();
  const engine::UiSystem* ui = engine().system<engine::UiSystem>();
  if (!layer || !input || !ui || !input->primaryHeld()) return false;
  const engine::SceneObject* hit = ui->raycast(input->primaryPosition());
  return hit && hit->isDescendantOf(*layer);
}

}  // namespace skimap
