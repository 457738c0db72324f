// A second compiled-in test data source with the same texts as FakeDataSourceWebGL and no
// settings; kept for test set-ups that want the data without a bridge (nothing in the map reads it).
#pragma once

#include "bridge/BundledTestData.h"
#include "bridge/EnglishStrings.h"

#include <string>

namespace skimap {

/// Compiled-in test data without settings.
class FakeDataSource3V {
 public:
  static inline const std::string AREA_JSON{bundled::areaJson};                       ///< the area JSON
  static inline const std::string AREA_ID = "115d0c30-4baa-4ea9-a2b8-a7eaf3908c15";  ///< area id
  static inline const std::string AREA_JSON_HASH = "123";                             ///< area hash
  static inline const std::string LOCALIZED_STRINGS_JSON = englishStringsJson();     ///< English texts
  static inline const std::string LOCATION{bundled::ownLocationJson};                ///< own location JSON
  static inline const std::string FRIENDS_LOCATIONS{bundled::friendsLocationsJson};  ///< friends JSON
  static inline const std::string USER_PICTURES_JSON{bundled::userPicturesJson};     ///< pictures JSON
  static inline std::string MAP_COMMAND;                                              ///< the command slot
};

}  // namespace skimap
