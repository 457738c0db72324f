// The texts of the compiled-in test data sources: the bundled test area, the people, the
// English strings and a command slot. Each data source derives from its own instance
// (CompiledTestTexts<Source>), so each has fields of its own, its command slot above all.
#pragma once

#include "bridge/BundledTestData.h"
#include "bridge/EnglishStrings.h"

#include <string>

namespace skimap {

/// Compiled-in test texts of the data source Source.
template <class Source>
struct CompiledTestTexts {
  static inline const std::string AREA_JSON{bundled::areaJson};                       ///< the area JSON
  static inline const std::string AREA_ID = "115d0c30-4baa-4ea9-a2b8-a7eaf3908c15";  ///< area id
  static inline const std::string AREA_JSON_HASH = "123";                             ///< area hash
  static inline const std::string LOCALIZED_STRINGS_JSON = englishStringsJson();     ///< English texts
  static inline const std::string LOCATION{bundled::ownLocationJson};                ///< own location JSON
  static inline const std::string FRIENDS_LOCATIONS{bundled::friendsLocationsJson};  ///< friends JSON (five friends)
  static inline const std::string USER_PICTURES_JSON{bundled::userPicturesJson};     ///< pictures JSON
  static inline std::string MAP_COMMAND;                                              ///< the command slot
};

}  // namespace skimap
