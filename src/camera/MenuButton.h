// One button of the layer menu: a slope rating, a point-of-interest type or a lift type that it
// switches on and off. A press toggles it.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/MathTypes.h"
#include "engine/ui/PointerEvents.h"

#include <cstdint>
#include <string>

namespace skimap {

/// A button of the layer menu (see the file comment).
class MenuButton : public engine::Component, public engine::PointerDownHandler {
 public:
  /// What the button switches.
  enum class Type { Lift = 0, Slope = 1, POI = 2 };

  Type buttonType = Type::Slope;  ///< what it switches
  std::int32_t rating = 0;        ///< the slope rating (slope buttons)
  std::string type;               ///< the lift or point-of-interest type
  bool isActive = false;          ///< its content is shown

  /// Shows (true) or fades and hides (false) the button's content, then refreshes the view.
  void SetActive(bool active);
  /// Marks a new button active (mark shown, icon in the rating colour) and leaves the content
  /// as the build drew it.
  void MarkActive();
  /// Logs the button and toggles it.
  void onPointerDown(const engine::PointerEvent& event) override;

 private:
  void setSlopesActive(bool active);
  void setPoisActive(bool active);
  void setLiftsActive(bool active);
  void showMark(bool active);
  void tintIcon(const engine::Color& colour);
  engine::Color slopeColour(bool active) const;
};

/// The name of a button type as the log shows it ("Lift", "Slope", "POI").
const char* toString(MenuButton::Type type);

}  // namespace skimap
