// The layer menu: one button per slope rating of the loaded areas (fading that rating's lines
// and hiding their plates) and one per point-of-interest type (hiding those markers). The
// buttons lie in rows of numberOfButtonsInRow, right-aligned under the menu's parent; the whole
// menu drops down and fades in, or rises and fades out, when toggled. The hub asks for a new set
// of buttons after each finished build; the previous set is removed first.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/math/MathTypes.h"

#include <cstdint>
#include <vector>

namespace engine {
class RectTransform;
struct Sprite;
}  // namespace engine

namespace skimap {

/// The layer menu (see the file comment).
class Menu : public engine::Component {
 public:
  /// The menu of the current scene; null when the scene has none.
  static inline Menu* Instance = nullptr;

  Menu();
  ~Menu() override;

  /// Icon of the slope buttons.
  const engine::Sprite* imgPiste = nullptr;
  /// Builds one button object under a parent: child 0 hidden on every created button, child 1
  /// the icon image, child 2 the active mark; the root carries a MenuButton.
  engine::Template preMenuItem;
  /// Parent of the buttons; its object carries the menu's group alpha.
  engine::Ref<engine::RectTransform> rtMenuParent;
  /// The buttons of the current set.
  std::vector<engine::Ref<engine::RectTransform>> rtBtns;
  /// Each button's layout index.
  std::vector<std::int32_t> indexBtns;
  /// The menu is shown.
  bool menuVisible = false;
  /// Buttons per row.
  std::int32_t numberOfButtonsInRow = 5;

  /// Builds a button per loaded slope rating and point-of-interest type.
  void CreateMenuItems();
  /// Where a button of a layout index sits, scaled vertically by amountY (0: all at the top).
  engine::Vec2 ButtonPosition(std::int32_t btnIndex, float amountY) const;
  /// Shows or hides the menu with its animation.
  void ToggleMenu();

  void awake() override;
  void onDestroy() override;

 private:
  engine::TaskHandle moveTask_;

  void removeMenuItems();
  engine::RectTransform& addButton(std::int32_t index);
  void placeButtons(float amountY, float alpha);
  engine::Task MoveMenu(bool show);
};

}  // namespace skimap
