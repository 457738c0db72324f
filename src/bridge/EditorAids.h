// Two classes without behaviour that the desktop tools refer to: a marker component for the
// editor's canvas and a placeholder for contour maps.
#pragma once

#include "engine/core/Component.h"

namespace skimap {

/// Marks the editor's canvas; no behaviour.
class CanvasEditor : public engine::Component {};

/// A contour map; no behaviour.
class ContourMap {};

}  // namespace skimap
