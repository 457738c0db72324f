// A test data source with everything compiled in: the bundled test area, the people and the
// English texts, plus the canned settings. Read by FakeWebGLAppCommunicationServiceImpl, for
// set-ups that have no data folder (a browser build).
#pragma once

#include "bridge/CompiledTestTexts.h"

#include <cstdint>

namespace skimap {

/// Compiled-in test data with settings.
class FakeDataSourceWebGL : public CompiledTestTexts<FakeDataSourceWebGL> {
 public:
  static inline std::int32_t DISTANCE_FOR_CAPPING = 460;       ///< capping distance
  static inline std::int32_t ENTRY_POINT_HILITE_RADIUS = 30;   ///< entry-point highlight radius, metres
  static inline std::int32_t REPLAY_ANIMATION_DURATION = 6;    ///< replay duration, seconds
  static inline bool SHOW_REPLAY_BUTTON = true;                ///< the replay button may show
  static inline bool DISABLE_LIFT_PLATES = false;              ///< lift markers switched off
  static inline bool DISABLE_ALL_POIS = false;                 ///< points of interest switched off
  static inline std::int32_t CUTOFF_DURATION_IN_MINUTES = 15;  ///< friends' position cut-off, minutes
};

}  // namespace skimap
