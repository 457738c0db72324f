// Clipping of a subtree to a rectangle (scrolling lists): graphics below the mask's object are
// drawn and hit only inside the mask's rectangle.
#pragma once

#include "engine/core/Component.h"

namespace engine {

/// Clips the graphics of its object's descendants to the object's rectangle on screen. The clip
/// is the screen-aligned bounding box of the rectangle's corners (masks are not meant to be
/// rotated); nested masks intersect.
class RectMask final : public Component {
 public:
  RectMask() = default;
};

}  // namespace engine
