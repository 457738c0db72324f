// Puts the camera controller into a scene: the controller on an object tagged "Draggable" (where
// the hub hands it the terrain), the seven gestures it listens to, and the drag plane on the
// layer "DraggableSurface". The scene builder calls addCameraController once.
#pragma once

#include "engine/core/Engine.h"

namespace skimap {

class MyCameraController;

/// Builds the controller's objects under a parent (nullptr: roots) and wires the gestures and
/// the drag plane into it; the main camera is found at run time.
MyCameraController& addCameraController(engine::Engine& engine, engine::SceneObject* parent = nullptr);

}  // namespace skimap
