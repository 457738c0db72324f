// Helpers shared by the name labels: a backing plate's overlap rectangle in screen pixels, and
// finding a label's parts by child name.
#pragma once

#include "engine/core/Object.h"
#include "engine/math/MathTypes.h"

#include <string_view>

namespace engine {
class Graphic;
class Image;
class RectTransform;
class SceneObject;
class Text;
}  // namespace engine

namespace skimap {

/// The rectangle a backing plate covers on screen: its size times its scale on screen, centred
/// on its position (screen pixels); the empty rectangle at (0, 0) without a plate.
engine::Rect backingPlateRect(const engine::Image* plate);

/// The image of the descendant with the name (inactive ones too), or null.
engine::Image* imageNamed(const engine::SceneObject& root, std::string_view name);

/// The rect transform of the descendant with the name (inactive ones too), or null.
engine::RectTransform* rectNamed(const engine::SceneObject& root, std::string_view name);

/// Sets the object of a graphic active or inactive (nothing for null).
void setGraphicActive(engine::Graphic* graphic, bool active);

/// Gives a text its preferred size plus margins on its plate.
void sizePlateToText(engine::Image* plate, const engine::Text& text, float marginX, float marginY);

/// Font size for a full size and a factor, cut to a whole number (at least 1).
int scaledFontSize(float fullSize, float factor);

}  // namespace skimap
