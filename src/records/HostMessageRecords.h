// Records of the texts the host app pushes with named messages: lift states, the
// augmented-reality switch and the device camera's configuration.
#pragma once

#include "engine/io/JsonRecord.h"

#include <cstdint>
#include <string>
#include <vector>

namespace skimap {

/// The state of one lift.
struct LiftStateRo {
  std::string id;     ///< the lift's id
  std::string state;  ///< "OPEN", "CLOSED" or "PREPARING"; anything else shows no state
};
SKIMAP_RECORD(LiftStateRo, id, state)

/// A lift states message: one entry per lift that has a state.
struct LiftStatesRo {
  std::vector<LiftStateRo> states;  ///< the states
};
SKIMAP_RECORD(LiftStatesRo, states)

/// The augmented-reality switch.
struct AugmentedRealityRo {
  bool isOn = false;  ///< whether the map switches to the augmented-reality view
};
SKIMAP_RECORD(AugmentedRealityRo, isOn)

/// The device camera's configuration (its picture size, width and height, is not read and
/// therefore not declared, so no value there can make the parse fail).
struct VideoConfigurationRo {
  std::int32_t fieldOfView = 0;  ///< field of view of the device camera, degrees
  std::string name;              ///< name of the device camera to open
};
SKIMAP_RECORD(VideoConfigurationRo, fieldOfView, name)

}  // namespace skimap
