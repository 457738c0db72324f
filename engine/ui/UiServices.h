// One call that gives an engine its UI layer, input, gestures and device services, in the
// order frame step 1 needs them: the input of the frame is applied, then the UI's pointer events
// are delivered, then gestures are recognised (each also makes sure the ones before it ran).
// Apps and tests call it once, before building a scene with canvases.
#pragma once

#include "engine/core/Engine.h"
#include "engine/device/Device.h"
#include "engine/input/Gestures.h"
#include "engine/input/Input.h"
#include "engine/ui/UiSystem.h"

namespace engine {

/// The systems installUi adds.
struct UiServices {
  Device& device;      ///< screen, platform, sensors, cameras, location
  Input& input;        ///< touches, mouse, keys
  UiSystem& ui;        ///< canvases, fonts, pointer events
  Gestures& gestures;  ///< press, release and transform gestures
};

/// Adds the systems (once; a second call returns the ones already there).
UiServices installUi(Engine& engine);

}  // namespace engine
