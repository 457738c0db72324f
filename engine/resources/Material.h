// A material: how a mesh is shaded. A main texture tinted by named colour properties, of which
// "_Color" is the tint that every material has (the highlight code pulses its alpha).
#pragma once

#include "engine/math/MathTypes.h"
#include "engine/resources/Texture.h"

#include <map>
#include <stdexcept>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

/// Shading of a mesh: main texture, colour properties and blending flags.
struct Material {
  /// Name of the tint property present in every material.
  static constexpr std::string_view kColor = "_Color";

  std::string name;                            ///< resource name ("Material/City", ...)
  std::shared_ptr<const Texture> mainTexture;  ///< multiplied with the tint; none draws the tint alone
  bool transparent = false;                    ///< blended by alpha, drawn after opaque geometry
  bool twoSided = false;                       ///< drawn from both sides (no back-face culling)
  std::map<std::string, Color, std::less<>> colors{{std::string(kColor), Color{}}};  ///< colour properties by name

  /// Sets a colour property, adding it when the material has none of that name.
  void setColor(std::string_view property, const Color& value) {
    auto found = colors.find(property);
    if (found == colors.end()) found = colors.emplace(std::string(property), value).first;
    found->second = value;
  }
  /// True when the material has the colour property.
  bool hasColor(std::string_view property) const { return colors.find(property) != colors.end(); }
  /// The value of a colour property; throws std::out_of_range for a property it does not have.
  const Color& getColor(std::string_view property) const {
    auto found = colors.find(property);
    if (found == colors.end()) {
      throw std::out_of_range("Material \"" + name + "\" has no colour property \"" + std::string(property) + "\"");
    }
    return found->second;
  }
  /// The tint, "_Color".
  const Color& color() const { return getColor(kColor); }
};

}  // namespace engine
