// The on-screen back control of the map scene: a round button with a back arrow in the upper
// left corner of the on-map controls canvas. A tap reports the back key to the host app, as the
// device's back key does; on an iPhone the control hides itself.
//
// Objects:
//   "MapControlsCanvas"   the on-map controls canvas (see NavigationScene.h)
//     "BackButton"        a dark disc ("ui/disc_shadowed") with a button that sends
//                         "OnBackClick" to it, UIHandler and BackButtonEnable
//       "Arrow"           the white back arrow ("icons/button/back"), taking no taps
#pragma once

#include "engine/core/Engine.h"

namespace engine {
class ResourceStore;
}

namespace skimap {

class AppCommunication;

/// Adds the back control to a map scene whose on-map controls canvas exists.
void addBackControl(engine::Engine& engine, AppCommunication& comms, engine::ResourceStore* resources);

}  // namespace skimap
