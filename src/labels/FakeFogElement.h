// Distance tinting of one graphic of a plate or marker: the farther the plate, the more its
// colour moves towards white (or, for dark-on-light parts, towards black or white), as if seen
// through haze. The checker of the plate asks every element to tint when it decides visibility.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/MathTypes.h"

#include <string>

namespace skimap {

/// The distance-fog tint of one graphic (see the file comment).
class FakeFogElement : public engine::Component {
 public:
  /// Distance up to which nothing changes, world units.
  static constexpr float kFogStart = 150;
  /// Distance over which the tint grows from none to full, world units.
  static constexpr float kFogRange = 350;

  /// The tint rule: "lighten", "TextLighten", "darkenWhite", "lightenBlack", "TextBlack2White";
  /// any other value tints nothing.
  std::string Type;
  /// Start from ownColor instead of the checker's standard colour.
  bool useOwnColor = false;
  /// Base colour given by the code (rating colour of a slope plate, state colour of a lift).
  engine::Color ownColor{1, 1, 1, 1};

  /// Sets the own base colour and switches it on.
  void SetOwnColor(const engine::Color& col);
  /// Applies the tint rule for a plate at the given distance from the camera.
  void DoFakeFog(const engine::Color& standardColor, float distanceToCamera);

  /// Fog amount for a distance: 0 up to 150 units, 1 from 500 units on.
  static float FogAmount(float distanceToCamera);
  /// Writes the colour a rule gives for a base colour and a fog amount; false when the rule
  /// tints nothing.
  static bool TintFor(const std::string& type, const engine::Color& base, float t, engine::Color& out);
};

}  // namespace skimap
