// A test data source with everything compiled in: the bundled test area, the people and the
// English texts, plus the canned settings. Read by FakeWebGLAppCommunicationServiceImpl, for
// set-ups that have no data folder (a browser build).
#pragma once

#include "bridge/BundledTestData.h"
#include "bridge/EnglishStrings.h"

#include <cstdint>
#include <string>

namespace skimap {

/// Compiled-in test data with settings.
class FakeDataSourceWebGL {
 public:
  static inline const std::string AREA_JSON{bundled::areaJson};                          ///< the area JSON
  static inline const std::string AREA_ID = "115d0c30-4baa-4ea9-a2b8-a7eaf3908c15";     ///< area id
  static inline const std::string AREA_JSON_HASH = "123";                                ///< area hash
  static inline const std::string LOCALIZED_STRINGS_JSON = englishStringsJson();        ///< English texts
  static inline const std::string LOCATION{bundled::ownLocationJson};                   ///< own location JSON
  static inline const std::string FRIENDS_LOCATIONS{bundled::friendsLocationsJson};     ///< friends JSON
  static inline const std::string USER_PICTURES_JSON{bundled::userPicturesJson};        ///< pictures JSON
  static inline std::string MAP_COMMAND;                                                 ///< the command slot
  static inline std::int32_t DISTANCE_FOR_CAPPING = 460;       ///< capping distance
  static inline std::int32_t ENTRY_POINT_HILITE_RADIUS = 30;   ///< entry-point highlight radius, metres
  static inline std::int32_t REPLAY_ANIMATION_DURATION = 6;    ///< replay duration, seconds
  static inline bool SHOW_REPLAY_BUTTON = true;                ///< the replay button may show
  static inline bool DISABLE_LIFT_PLATES = false;              ///< lift markers switched off
  static inline bool DISABLE_ALL_POIS = false;                 ///< points of interest switched off
  static inline std::int32_t CUTOFF_DURATION_IN_MINUTES = 15;  ///< friends' position cut-off, minutes
};

}  // namespace skimap
