// The name label of a settlement: its name and an optional second line on white backing plates
// that shrink and pale with distance. It never fades: it appears and disappears at once, takes
// part in the overlap sorting, and vanishes while a finger is on the map.
#pragma once

#include "engine/core/Object.h"
#include "labels/VisibilityChecker.h"
#include "records/AreaValueSets.h"

#include <memory>
#include <string>

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace skimap {

struct Label;
struct SettlementArea;

/// A settlement's name label (see the file comment).
class CityLabel : public VisibilityChecker {
 public:
  /// Farthest distance at which a city label shows, world units.
  static constexpr float kMaxDistance = 500;

  CityLabel();

  engine::Ref<engine::Text> txtName;                ///< the name
  engine::Ref<engine::Text> txtSubName;             ///< the second line
  engine::Ref<engine::Image> imgBackingMaskName;    ///< plate behind the name: the overlap rectangle
  engine::Ref<engine::Image> imgBackingMaskSubName; ///< plate behind the second line
  std::shared_ptr<Label> label;    ///< the settlement's label record
  float fontSize = 15;             ///< font size of the name at full size
  float alpha = 1;                 ///< size and opacity factor, 0.5 to 0.8
  std::string subName;             ///< the second line shown
  RenderStrategy renderStrategy = RenderStrategy::Default;  ///< from the settlement area
  bool displayTxtName = false;     ///< the name shows
  bool displayTxtSubName = false;  ///< the second line shows

  /// Takes the settlement's label, strategy and texts, and its anchor.
  void SetArea(const SettlementArea& area);
  /// Shows the lines the strategy allows.
  void SetText(const std::string& newName, const std::string& newSubName);
  /// Font sizes, plate sizes and alpha for the current distance.
  void ResizeText();
  engine::Rect GetCanvasRect() const override;
  void DoVisibilityCheck() override;
  void SetVisible(bool shouldShow, bool alreadyOffScreen) override;
};

}  // namespace skimap
