// The layer menu: its buttons and its move animation.
#include "camera/Menu.h"

#include "camera/MenuButton.h"
#include "content/Slope.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "labels/MarkerManager.h"
#include "records/AreaRo.h"
#include "terrain/CreateTerrain.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace skimap {
namespace {

// Speed of the move animation: it lasts 1 / 1.3 s.
constexpr float kMoveSpeed = 1.3f;
// Spacing of the buttons, canvas units.
constexpr float kButtonSpacing = 100;
// Scale of a point-of-interest icon within its button.
constexpr float kPoiIconScale = 0.7f;

// Eases the showing move: two parabolas that meet at y = 0.5, so the speed is zero at both ends.
// For example 0.25 gives 0.125 and 0.75 gives 0.875; 0 and 1 map to themselves.
float quadraticInOut(float y) { return y < 0.5f ? 2 * y * y : 1 - 2 * (1 - y) * (1 - y); }

// Eases the hiding move along half a cosine wave, a little flatter in the middle than the
// parabolas: 0.25 gives about 0.146.
float sinusoidalInOut(float y) { return (1 - std::cos(std::numbers::pi_v<float> * y)) / 2; }

// The child count is tested before child 1 is taken, so a template without an icon child yields
// null, as does a child that has no Image.
engine::Image* iconOf(engine::SceneObject& button) {
  return button.childCount() > 1 ? button.child(1).getComponent<engine::Image>() : nullptr;
}

// The sprite may be null: CreateMenuItems passes null when there is no marker manager. The icon
// object is switched on in that case too.
void showIcon(engine::SceneObject& button, const engine::Sprite* sprite, float scale) {
  if (engine::Image* icon = iconOf(button)) {
    icon->setSprite(sprite);
    icon->sceneObject().setActive(true);
    icon->transform().setLocalScale(engine::Vec3(scale, scale, 1));
  }
}

void hidePlaceholder(engine::SceneObject& button) {
  if (button.childCount() > 0) button.child(0).setActive(false);
}

}  // namespace

Menu::Menu() = default;

Menu::~Menu() {
  if (Instance == this) Instance = nullptr;
}

void Menu::awake() { Instance = this; }

void Menu::onDestroy() {
  if (Instance == this) Instance = nullptr;
}

// Index 0 is the leftmost place of the first row. With 5 per row, index 0 gives column 4 and row
// 1, so (-400, -100) at amountY 1; index 7 gives column 2 and row 2, so (-200, -200). Only y is
// scaled: at amountY 0 the buttons keep their columns. The lower limit of 1 on n prevents a
// division by zero.
engine::Vec2 Menu::ButtonPosition(std::int32_t btnIndex, float amountY) const {
  const std::int32_t n = std::max(1, numberOfButtonsInRow);
  const float column = float(n - 1 - btnIndex % n);
  const float row = float(btnIndex / n + 1);
  return {-kButtonSpacing * column, -kButtonSpacing * row * amountY};
}

void Menu::removeMenuItems() {
  // A new build makes a new set; the old buttons would lie invisibly under the new ones.
  for (const engine::Ref<engine::RectTransform>& button : rtBtns)
    if (engine::RectTransform* rect = button.get()) rect->sceneObject().destroy();
  // Both lists are emptied together because placeButtons pairs them by position.
  rtBtns.clear();
  indexBtns.clear();
}

engine::RectTransform& Menu::addButton(std::int32_t index) {
  engine::RectTransform* parent = rtMenuParent.get();
  engine::SceneObject& object = engine().instantiate(preMenuItem, parent ? &parent->sceneObject() : nullptr);
  auto* rect = engine::RectTransform::of(object);
  if (!rect) rect = &object.addComponent<engine::RectTransform>();
  // CreateMenuItems dereferences the MenuButton without a null test, so one has to exist here even
  // if the template brings none.
  if (!object.getComponent<MenuButton>()) object.addComponent<MenuButton>();
  // The button takes the end position of the menu's current state, so a set built while the menu
  // is open appears in place without a move.
  rect->setAnchoredPosition(ButtonPosition(index, menuVisible ? 1.0f : 0.0f));
  hidePlaceholder(object);
  rtBtns.emplace_back(*rect);
  indexBtns.push_back(index);
  return *rect;
}

void Menu::CreateMenuItems() {
  // Tested before the old set is removed, so a missing template leaves the existing buttons alone.
  if (!preMenuItem) throw std::logic_error("Menu needs its button template (preMenuItem)");
  removeMenuItems();
  const std::int32_t n = std::max(1, numberOfButtonsInRow);
  const auto& ratings = Slope::loadedRatings;
  const auto& types = POIRo::loadedTypes;
  const auto ratingCount = std::int32_t(ratings.size());
  const auto typeCount = std::int32_t(types.size());
  rtBtns.reserve(std::size_t(ratingCount + typeCount));
  indexBtns.reserve(std::size_t(ratingCount + typeCount));

  // A short row of ratings is pushed to the right edge: 3 ratings in rows of 5 start at index 2
  // and fill 2, 3 and 4, the last at x = 0. With n ratings or more the first index is 0.
  std::int32_t k = ratingCount < n ? n - ratingCount : 0;
  for (const std::int32_t rating : ratings) {
    engine::SceneObject& object = addButton(k).sceneObject();
    showIcon(object, imgPiste, 1);
    auto& button = *object.getComponent<MenuButton>();
    button.buttonType = MenuButton::Type::Slope;
    button.rating = rating;
    // Type and rating must be set first, since MarkActive reads both to pick the icon's tint.
    button.MarkActive();
    ++k;
  }

  // The point-of-interest buttons start the next row, right-aligned.
  std::int32_t a = (k - 1) / n + n;
  if (typeCount < n) a += n - typeCount;
  const MarkerManager* markers = CreateTerrain::Instance ? CreateTerrain::Instance->markerManager.get() : nullptr;
  for (std::int32_t j = 0; j < typeCount; ++j) {
    const std::string& type = types[std::size_t(j)];
    engine::SceneObject& object = addButton(a + j).sceneObject();
    auto& button = *object.getComponent<MenuButton>();
    button.buttonType = MenuButton::Type::POI;
    button.type = type;
    button.MarkActive();
    showIcon(object, markers ? markers->GetSpriteForPOIType(type) : nullptr, kPoiIconScale);
  }
  engine::Log::info("Buttons: " + std::to_string(rtBtns.size()));
}

void Menu::ToggleMenu() {
  menuVisible = !menuVisible;
  // The earlier move is stopped first; otherwise two tasks would write positions and alpha in the
  // same frames.
  stopTask(moveTask_);
  moveTask_ = startTask(MoveMenu(menuVisible), "MoveMenu");
}

// Entry i of rtBtns belongs to entry i of indexBtns. Buttons whose object is gone are skipped, and
// the alpha is set once on the parent's group, not per button.
void Menu::placeButtons(float amountY, float alpha) {
  for (std::size_t i = 0; i < rtBtns.size(); ++i)
    if (engine::RectTransform* rect = rtBtns[i].get()) rect->setAnchoredPosition(ButtonPosition(indexBtns[i], amountY));
  if (engine::RectTransform* parent = rtMenuParent.get())
    if (auto* group = parent->sceneObject().getComponent<engine::CanvasGroup>()) group->setAlpha(alpha);
}

engine::Task Menu::MoveMenu(bool show) {
  // A hidden menu takes no taps, also while it fades out.
  if (engine::RectTransform* parent = rtMenuParent.get())
    if (auto* group = parent->sceneObject().getComponent<engine::CanvasGroup>()) group->setBlocksRaycasts(show);
  float y = 0;
  for (;;) {
    // One value drives both height and alpha. It runs from 0 to 1 when showing and from 1 to 0
    // when hiding.
    const float v = show ? quadraticInOut(y) : 1 - sinusoidalInOut(y);
    placeButtons(v, v);
    // The end is tested after placing, and the step below is capped at 1, so the last frame lands
    // exactly on the final pose. At 0.02 s per frame y grows by 0.026, which takes 39 steps.
    if (y >= 1) co_return;
    y = std::min(y + engine().time().deltaTime * kMoveSpeed, 1.0f);
    co_await engine::nextFrame();
  }
}

}  // namespace skimap
